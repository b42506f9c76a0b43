#pragma once

#include <QApplication>

// The application object: the program runs while at least one window (Form) is
// loaded. Whether any is left is asked only once the running handler has returned,
// so a handler may unload one window and show another without the program ending.
class Program : public QApplication
{
    Q_OBJECT

public:
    Program(int &argc, char **argv);
    ~Program() override;

    // Called whenever a window is unloaded: once the running handler has returned,
    // the program ends if no window is loaded.
    void ScheduleEndCheck();
    static bool AnyWindowLoaded();

signals:
    // The last window has gone; the event loop is told to return.
    void Ended();

private:
    void endIfNoWindowLoaded();

    // One check answers every unload of the running handler.
    bool endCheckPending_ = false;
};
