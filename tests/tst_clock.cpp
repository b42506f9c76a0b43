// The working-time clock: the label shows the distance from the start instant as
// hh:mm:ss, and a failed check re-bases the start so that the clock runs on from
// what the label showed. Time comes from a clock the test sets; nothing here waits
// but for the real timer's first tick, in two tests.

#include "board/pazzel.h"
#include "testsupport.h"
#include "toolkit/label.h"
#include "toolkit/pushbutton.h"
#include "toolkit/timercontrol.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {

QDateTime wallClock(int year, int month, int day, int hour, int minute, int second)
{
    // Clock points are wall-clock readings (see toolkit/clock.h).
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// A clock set by hand that tells the test when the board reads it.
class ObservedClock final : public Clock
{
public:
    std::function<void()> onRead;
    ManualClock time;
    QDateTime Now() const override
    {
        if (onRead)
            onRead();
        return time.Now();
    }
};

} // namespace

class ClockTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clock_ = std::make_shared<ManualClock>();
        board_ = new Pazzel(clock_);
    }

    void cleanup()
    {
        delete board_;
    }

    void labelShowsTheDistanceFromTheStart_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("label");

        const QDateTime nine = wallClock(2026, 3, 1, 9, 0, 0);
        QTest::newRow("65 seconds") << nine << nine.addSecs(65) << "00:01:05";
        // Whole seconds to the nearest: a tick a little early still shows the second it means.
        QTest::newRow("999 ms") << nine << nine.addMSecs(999) << "00:00:01";
        QTest::newRow("1000 ms") << nine << nine.addMSecs(1000) << "00:00:01";
        QTest::newRow("1499 ms") << nine << nine.addMSecs(1499) << "00:00:01";
        QTest::newRow("1500 ms") << nine << nine.addMSecs(1500) << "00:00:02";
        QTest::newRow("3999 ms") << nine << nine.addMSecs(3999) << "00:00:04";
        QTest::newRow("23:59:59.4") << nine << nine.addMSecs(86399400) << "23:59:59";
        QTest::newRow("23:59:59.6 comes to a full day and wraps") << nine << nine.addMSecs(86399600) << "00:00:00";
        QTest::newRow("clock set back 1.5 s before the start") << nine << nine.addMSecs(-1500) << "00:00:02";
        QTest::newRow("a second short of a day") << nine << nine.addSecs(23 * 3600 + 59 * 60 + 59) << "23:59:59";
        QTest::newRow("a day and five seconds drops the day") << nine << nine.addSecs(24 * 3600 + 5) << "00:00:05";
        QTest::newRow("across midnight")
            << wallClock(2026, 3, 1, 23, 59, 50) << wallClock(2026, 3, 2, 0, 0, 10) << "00:00:20";
        QTest::newRow("current time before the start has no sign")
            << nine << wallClock(2026, 3, 1, 8, 58, 30) << "00:01:30";
        // Twenty real seconds across the spring change: the wall clock skips 03:00 to 04:00.
        QTest::newRow("wall clock jumping forward an hour")
            << wallClock(2026, 3, 29, 2, 59, 50) << wallClock(2026, 3, 29, 4, 0, 10) << "01:00:20";
    }

    void labelShowsTheDistanceFromTheStart()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        QFETCH(QString, label);

        clock_->Set(start);
        board_->Show();
        clock_->Set(now);
        board_->TickClock();
        QCOMPARE(board_->lbTimer->Caption(), label);
    }

    // Nothing but the timer's tick moves the label, and the tick reads the clock
    // afresh. The test counts the board's readings of the clock and times nothing,
    // so a slow machine cannot make it pass or fail.
    void labelStaysAtZeroUntilTheFirstTick()
    {
        delete board_;
        auto clock = std::make_shared<ObservedClock>();
        board_ = new Pazzel(clock);
        int reads = 0;
        clock->onRead = [&reads] { ++reads; };
        int readsAtFirstTick = -1;
        QString labelAtFirstTick;
        connect(board_->Timer1, &TimerControl::Timer, this, [&] {
            if (readsAtFirstTick < 0) {
                readsAtFirstTick = reads;
                labelAtFirstTick = board_->lbTimer->Caption();
            }
        });

        board_->Show();
        QVERIFY(board_->Timer1->Enabled());
        QCOMPARE(board_->lbTimer->Caption(), QString("00:00:00"));
        QCOMPARE(reads, 1); // the start instant

        clock->time.Advance(5);
        QTRY_VERIFY_WITH_TIMEOUT(readsAtFirstTick >= 0, 10000);
        // The board read the clock at the start and next at the first tick: nothing
        // counted the five seconds before the tick did.
        QCOMPARE(readsAtFirstTick, 2);
        QCOMPARE(labelAtFirstTick, QString("00:00:05"));
    }

    // The real timer and the machine's clock: the first tick comes a second after
    // the timer starts, neither before it nor later than a busy machine explains, and
    // shows that second. The stopwatch starts before Show(), which starts the timer,
    // so a slow machine can make the tick look late but never early; a beat every
    // 10 ms measures how long the event loop went without running, which is the
    // most that the machine can have held the tick back.
    void firstRealTickShowsOneSecond()
    {
        delete board_;
        board_ = new Pazzel(std::make_shared<SystemClock>());
        QElapsedTimer stopwatch;
        qint64 firstTickAt = -1;
        QString shown;
        connect(board_->Timer1, &TimerControl::Timer, this, [&] {
            if (firstTickAt < 0) {
                firstTickAt = stopwatch.elapsed();
                shown = board_->lbTimer->Caption();
            }
        });
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(10);
        qint64 lastBeat = 0;
        qint64 longestStall = 0;
        connect(&beat, &QTimer::timeout, this, [&] {
            longestStall = std::max(longestStall, stopwatch.elapsed() - lastBeat);
            lastBeat = stopwatch.elapsed();
        });
        stopwatch.start();
        beat.start();
        board_->Show();
        const qint64 showTook = stopwatch.elapsed();

        QTRY_VERIFY_WITH_TIMEOUT(firstTickAt >= 0, 10000);
        QTest::qWait(30); // the beat after any stall that held the tick back
        const QByteArray times = QStringLiteral("first tick at %1 ms, Show() took %2 ms, the event loop stalled %3 ms at most")
                                     .arg(firstTickAt)
                                     .arg(showTook)
                                     .arg(longestStall)
                                     .toLatin1();
        QVERIFY2(firstTickAt >= 990, times.constData());
        QVERIFY2(firstTickAt <= 1000 + longestStall + 100, times.constData());

        // The label counts from the start instant, read after the timer started and
        // before Show() returned, to the tick's own reading: between 1000 - showTook
        // and firstTickAt. Where that span is not all within 0.5 s to 1.5 s, the second
        // the label should show cannot be told.
        if (showTook > 450 || firstTickAt > 1450)
            QSKIP(times.constData());
        QCOMPARE(shown, QString("00:00:01"));
    }

    // Local date and time as the wall clock shows them, in a zone far from UTC so
    // that a clock read in UTC, or counting from some start, is told apart.
    void systemClockReadsTheLocalWallClock()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "XST-5:45");
        tzset();
        const QDateTime read = SystemClock().Now();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();

        QCOMPARE(local.tm_gmtoff, long(5 * 3600 + 45 * 60));
        const QDateTime wall(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                             QTime(local.tm_hour, local.tm_min, local.tm_sec), QTimeZone::utc());
        QVERIFY2(qAbs(read.secsTo(wall)) <= 2, qPrintable(read.toString(Qt::ISODate) + " " + wall.toString(Qt::ISODate)));
    }

    void startIsTakenOnceTheBoardIsShownAndTimed()
    {
        delete board_;
        auto clock = std::make_shared<ObservedClock>();
        auto *board = new Pazzel(clock);
        board_ = board;
        int reads = 0;
        bool shownAndTimed = false;
        clock->onRead = [&] {
            ++reads;
            shownAndTimed = board->isVisible() && board->Timer1->Enabled();
        };

        board->Show();
        QCOMPARE(reads, 1);
        QVERIFY(shownAndTimed);
    }

    // Each failed check re-bases the clock on the label as the warning box leaves it.
    void failedCheckRunsOnFromTheShownTime_data()
    {
        QTest::addColumn<int>("workedBeforeCheck");
        QTest::addColumn<bool>("tickBeforeCheck");
        QTest::addColumn<int>("boxOpenFor");
        QTest::addColumn<bool>("tickWhileOpen");
        QTest::addColumn<QString>("labelAtClose");
        QTest::addColumn<int>("afterClose");
        QTest::addColumn<QString>("labelAfter");

        QTest::newRow("label 00:03:17 goes on to 00:03:18, not the time since the load")
            << 197 << true << 30 << false << "00:03:17" << 1 << "00:03:18";
        QTest::newRow("label still 00:00:00 counts from zero again")
            << 50 << false << 30 << false << "00:00:00" << 2 << "00:00:02";
        QTest::newRow("after 25 hours the day stays lost")
            << 25 * 3600 << true << 30 << false << "01:00:00" << 1 << "01:00:01";
        QTest::newRow("a tick under the box counts the time it was open")
            << 197 << true << 30 << true << "00:03:47" << 1 << "00:03:48";
    }

    void failedCheckRunsOnFromTheShownTime()
    {
        QFETCH(int, workedBeforeCheck);
        QFETCH(bool, tickBeforeCheck);
        QFETCH(int, boxOpenFor);
        QFETCH(bool, tickWhileOpen);
        QFETCH(QString, labelAtClose);
        QFETCH(int, afterClose);
        QFETCH(QString, labelAfter);

        board_->Show();
        // Ticks come only where the row says.
        board_->Timer1->SetEnabled(false);

        clock_->Advance(workedBeforeCheck);
        if (tickBeforeCheck)
            board_->TickClock();

        ShownMessage seen;
        QString labelUnderBox;
        AnswerNextMessageBox(&seen, [&] {
            clock_->Advance(boxOpenFor);
            if (tickWhileOpen)
                board_->TickClock();
            labelUnderBox = board_->lbTimer->Caption();
        });
        QTest::mouseClick(board_->End, Qt::LeftButton); // every slot is empty: the check fails
        QVERIFY(seen.shown);
        QCOMPARE(seen.icon, int(QMessageBox::Warning));
        QCOMPARE(labelUnderBox, labelAtClose);
        QCOMPARE(board_->lbTimer->Caption(), labelAtClose);

        clock_->Advance(afterClose);
        board_->TickClock();
        QCOMPARE(board_->lbTimer->Caption(), labelAfter);
    }

private:
    std::shared_ptr<ManualClock> clock_;
    QPointer<Pazzel> board_;
};

VESTRANE_TEST_MAIN(ClockTest)
#include "tst_clock.moc"
