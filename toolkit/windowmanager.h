#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPointer>

#include <optional>

class QWindow;

// What the X window manager says of the frames it puts around top-level windows, by
// the conventions that window managers share (EWMH). Off X11 (offscreen, Wayland) it
// knows of no window manager and no frame.
namespace WindowManager {

// A window manager that follows the conventions runs: its supporting window names
// itself. With none, a window may have no frame at all.
bool Running(const QWindow *window);

// Asks the running window manager for the frame it will put around `window`, which is
// not mapped yet, and waits a moment for the answer; none where it gives none.
std::optional<QMargins> RequestFrame(const QWindow *window);

// The frame that the window manager says `window` has; none while it has said nothing.
std::optional<QMargins> Frame(const QWindow *window);

} // namespace WindowManager

// Raises FrameChanged when the window manager tells a new frame for the window: some
// do that only after the window is shown and active, and with no move of the window.
class FrameWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit FrameWatch(QWindow *window);
    ~FrameWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void FrameChanged();

private:
    QPointer<QWindow> window_;
    quint32 frameExtents_ = 0;
};
