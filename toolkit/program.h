#pragma once

#include "toolkit/keyrepeatmarker.h"

#include <QApplication>
#include <QPointer>

#include <vector>

// The application object: the program runs while at least one window is loaded.
// Whether any is left is asked only once the running handler has returned, so a
// handler may unload one window and show another without the program ending.
//
// The windows tell the program when they are loaded and unloaded. When it ends, the
// program deletes those of them still there: unloaded windows whose deferred delete
// never came, and any window still loaded.
//
// Every key event passes its KeyRepeatMarker on the way to a window, before any filter
// can take it: the repeats of a held key reach the controls marked as repeats.
class Program : public QApplication
{
    Q_OBJECT

public:
    Program(int &argc, char **argv);
    ~Program() override;

    void WindowLoaded(QWidget *window);
    // Once the running handler has returned, the program ends if no window is loaded.
    void WindowUnloaded(QWidget *window);
    bool AnyWindowLoaded() const;

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    // The last window has gone; the event loop is told to return.
    void Ended();

private:
    // Drops `window` and every deleted window from both lists.
    void forget(const QWidget *window);
    void scheduleEndCheck();
    void endIfNoWindowLoaded();

    std::vector<QPointer<QWidget>> loaded_;
    std::vector<QPointer<QWidget>> unloaded_;
    KeyRepeatMarker keyRepeats_;
    // One check answers every unload of the running handler.
    bool endCheckPending_ = false;
};
