/*
 * Returns the local wall-clock reading with its zone relabelled as UTC.
 */
#include "toolkit/clock.h"

#include <QTimeZone>

QDateTime SystemClock::Now() const
{
    const QDateTime local = QDateTime::currentDateTime();
    // Date and time are kept as read; only the zone changes, with no conversion.
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}
