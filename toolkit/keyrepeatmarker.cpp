/*
 * Holds back each unmarked release from the keyboard until the next key event or the timer, then
 * sends it on, marked as a repeat when a press with the same scan code and timestamp follows. Take
 * sees every key event; held_ and heldFor_ keep at most one release, and sending_ lets the
 * marker's own copies pass through Take unheld.
 */
#include "toolkit/keyrepeatmarker.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <utility>

KeyRepeatMarker::KeyRepeatMarker()
{
    holdBack_.setSingleShot(true);
    holdBack_.setInterval(HoldBackMs);
    connect(&holdBack_, &QTimer::timeout, this, [this] { sendHeldRelease(false); });
}

KeyRepeatMarker::~KeyRepeatMarker() = default;

namespace {

// An event of the window system's keyboard, with the moment X stamped it and the key's
// code: only such events come in repeat pairs. Events that programs make up (Qt Test's,
// for one) carry neither.
bool fromKeyboard(const QKeyEvent &event)
{
    return event.timestamp() != 0 && event.nativeScanCode() != 0;
}

} // namespace

bool KeyRepeatMarker::Take(QWindow *window, const QKeyEvent &event)
{
    // The marker's own copy comes back through Take by way of sendEvent; without this it would be
    // held again.
    if (&event == sending_ || !fromKeyboard(event))
        return false;
    if (held_) {
        const bool repeat = event.type() == QEvent::KeyPress && !event.isAutoRepeat()
                            && event.nativeScanCode() == held_->nativeScanCode()
                            && event.timestamp() == held_->timestamp();
        // Any keyboard event first flushes the held release, so that release never reaches the
        // window after a later key.
        sendHeldRelease(repeat);
        if (repeat) {
            send(window, event, true);
            return true;
        }
    }
    if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat()) {
        held_.reset(event.clone());
        heldFor_ = window;
        holdBack_.start();
        return true;
    }
    return false;
}

void KeyRepeatMarker::sendHeldRelease(bool repeat)
{
    holdBack_.stop();
    // Taken out before sending, so a Take re-entered during the send finds nothing held.
    const std::unique_ptr<QKeyEvent> release = std::move(held_);
    const QPointer<QWindow> window = std::exchange(heldFor_, nullptr);
    if (release && window)
        send(window, *release, repeat);
}

void KeyRepeatMarker::send(QWindow *window, const QKeyEvent &event, bool repeat)
{
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.nativeScanCode(), event.nativeVirtualKey(),
                   event.nativeModifiers(), event.text(), repeat, event.count(), event.device());
    copy.setTimestamp(event.timestamp());
    // Saved and restored, because a handler may cause a nested send.
    const QKeyEvent *outer = std::exchange(sending_, &copy);
    QCoreApplication::sendEvent(window, &copy);
    sending_ = outer;
}
