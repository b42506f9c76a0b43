#include "toolkit/mouselosswatch.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

MouseLossWatch::MouseLossWatch(QWidget *control)
    : QObject(control)
    , control_(control)
{
}

void MouseLossWatch::Start()
{
    if (window_)
        return;
    window_ = control_->window();
    // On the application: a move with the button up goes to whichever control Qt
    // picks, and to a control that does not track the mouse only through the
    // application's filters.
    qApp->installEventFilter(this);
    applicationLeft_ = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            lose();
    });
}

void MouseLossWatch::Stop()
{
    if (window_)
        qApp->removeEventFilter(this);
    window_ = nullptr;
    disconnect(applicationLeft_);
}

bool MouseLossWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (!(static_cast<const QMouseEvent *>(event)->buttons() & Qt::LeftButton))
            lose();
        break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        if (watched == window_)
            lose();
        break;
    case QEvent::WindowStateChange:
        if (watched == window_ && window_->isMinimized())
            lose();
        break;
    default:
        break;
    }
    return false;
}

void MouseLossWatch::lose()
{
    const QPointer<QWidget> window = window_;
    Stop();
    emit Lost();
    if (!window || !window->windowHandle())
        return;
    // Sent to the window, the release reaches the control that Qt believes pressed,
    // which has let go already, and ends Qt's own record of the press.
    QWindow *handle = window->windowHandle();
    const QPointF global = QCursor::pos();
    const QPointF local = handle->mapFromGlobal(global);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(handle, &release);
}
