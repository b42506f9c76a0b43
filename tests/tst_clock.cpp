// The working-time clock: the label shows the distance from the start instant as
// hh:mm:ss, and a failed check re-bases the start so that the clock runs on from
// what the label showed. Time comes from a ManualClock; nothing here sleeps except
// the one test that waits for the real timer's first tick.

#include "board/pazzel.h"
#include "testsupport.h"
#include "toolkit/label.h"
#include "toolkit/pushbutton.h"
#include "toolkit/timercontrol.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>

#include <ctime>
#include <functional>
#include <memory>

namespace {

QDateTime wallClock(int year, int month, int day, int hour, int minute, int second)
{
    // Clock points are wall-clock readings (see toolkit/clock.h).
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// A clock that tells the test when the board reads it.
class ObservedClock final : public Clock
{
public:
    std::function<void()> onRead;
    QDateTime Now() const override
    {
        if (onRead)
            onRead();
        return wallClock(2026, 3, 1, 9, 0, 0);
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

    void labelStaysAtZeroUntilTheFirstTick()
    {
        QElapsedTimer sinceShow;
        sinceShow.start();
        board_->Show();
        QVERIFY(board_->Timer1->Enabled());
        QCOMPARE(board_->Timer1->Interval(), 1000);
        QCOMPARE(board_->lbTimer->Caption(), QString("00:00:00"));

        clock_->Advance(5);
        QTest::qWait(500);
        QCOMPARE(board_->lbTimer->Caption(), QString("00:00:00"));

        // The real timer's first tick reads the clock afresh.
        QTRY_COMPARE_WITH_TIMEOUT(board_->lbTimer->Caption(), QString("00:00:05"), 3000);
        QVERIFY2(sinceShow.elapsed() >= 900, qPrintable(QString::number(sinceShow.elapsed())));
    }

    // The real timer and the machine's clock: the first tick comes a second after
    // the start, not before it, and shows that second.
    void firstRealTickShowsOneSecond()
    {
        delete board_;
        board_ = new Pazzel(std::make_shared<SystemClock>());
        QElapsedTimer sinceStart;
        qint64 firstTickAt = -1;
        QString shown;
        connect(board_->Timer1, &TimerControl::Timer, this, [&] {
            if (firstTickAt < 0) {
                firstTickAt = sinceStart.elapsed();
                shown = board_->lbTimer->Caption();
            }
        });
        board_->Show();
        sinceStart.start();

        QTRY_VERIFY_WITH_TIMEOUT(firstTickAt >= 0, 3000);
        QVERIFY2(firstTickAt >= 990, qPrintable(QString::number(firstTickAt)));
        if (firstTickAt >= 1450)
            QSKIP("the first tick came too late to tell the second it shows");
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
