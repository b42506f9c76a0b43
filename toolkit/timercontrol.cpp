#include "toolkit/timercontrol.h"

TimerControl::TimerControl(QObject *window)
    : QObject(window)
{
    connect(&timer_, &QTimer::timeout, this, &TimerControl::Timer);
}

void TimerControl::SetEnabled(bool enabled)
{
    if (enabled == timer_.isActive())
        return;
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}
