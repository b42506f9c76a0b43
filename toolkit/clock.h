#pragma once

#include <QDateTime>

// The current local date and time, behind an interface so that tests can set it.
//
// Points are wall-clock readings: the local calendar date and time of day, marked as
// UTC so that the distance between two of them is the distance a person reads off
// the clock. A daylight-saving jump or a clock set by hand therefore shows
// in that distance, and no time-zone rule is ever applied to it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
};

// The machine's own clock.
class SystemClock final : public Clock
{
public:
    QDateTime Now() const override;
};
