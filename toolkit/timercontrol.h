#pragma once

#include <QObject>
#include <QTimer>

// A timer that belongs to a window: Timer comes about every Interval milliseconds
// while it is enabled. Unloading its window disables it.
class TimerControl : public QObject
{
    Q_OBJECT

public:
    explicit TimerControl(QObject *window);

    int Interval() const { return timer_.interval(); }
    void SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool enabled);

signals:
    void Timer();

private:
    QTimer timer_;
};
