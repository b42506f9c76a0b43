#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QKeyEvent;
class QWindow;

// Marks as repeats the key events by which the window system repeats a held key, where
// Qt left them unmarked, so that a held key clicks a button once: on its first press
// (Enter) or on its last release (Space), and never in between.
//
// X repeats a held key as a release and a press that carry one timestamp. Qt marks the
// pair as a repeat only when the press has reached it by the time it handles the
// release, which a busy machine often prevents. So an unmarked release waits a moment:
// a press of the same key with the same stamp makes both a repeat; any other key event,
// or the moment passing, sends it on as the real release it was.
class KeyRepeatMarker : public QObject
{
    Q_OBJECT

public:
    // How long an unmarked release waits for the press of its repeat: the press comes
    // within a few milliseconds, 20 at most on a loaded machine.
    static constexpr int HoldBackMs = 100;

    KeyRepeatMarker();
    ~KeyRepeatMarker() override;

    // Takes a key event on its way to `window`. True where the marker has dealt with
    // it: holds it back, or has sent a marked copy in its stead.
    bool Take(QWindow *window, const QKeyEvent &event);

private:
    void sendHeldRelease(bool repeat);
    void send(QWindow *window, const QKeyEvent &event, bool repeat);

    std::unique_ptr<QKeyEvent> held_;
    QPointer<QWindow> heldFor_;
    QTimer holdBack_;
    // The copy on its way, which Take lets through.
    const QKeyEvent *sending_ = nullptr;
};
