#include "toolkit/clock.h"

QDateTime SystemClock::Now() const
{
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}
