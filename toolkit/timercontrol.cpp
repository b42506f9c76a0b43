#include "toolkit/timercontrol.h"

TimerControl::TimerControl(QObject *window)
    : QObject(window)
{
    // Qt's default coarse timer may fire up to 5 % early; a one-second clock
    // ticking at 950 ms would show the second before the one it means.
    timer_.setTimerType(Qt::PreciseTimer);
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
