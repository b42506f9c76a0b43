#include "toolkit/mouselosswatch.h"

#include <QGuiApplication>
#include <QWidget>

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
    window_->installEventFilter(this);
    applicationLeft_ = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            lose();
    });
}

void MouseLossWatch::Stop()
{
    if (window_)
        window_->removeEventFilter(this);
    window_ = nullptr;
    disconnect(applicationLeft_);
}

bool MouseLossWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            lose();
            break;
        case QEvent::WindowStateChange:
            if (window_->isMinimized())
                lose();
            break;
        default:
            break;
        }
    }
    return false;
}

void MouseLossWatch::lose()
{
    Stop();
    emit Lost();
}
