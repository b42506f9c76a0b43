// The answer check: red marks while the warning is open, wrong strips back to the
// end of the pool, the closing message and the end of the program.

#include "board/pazzel.h"
#include "testsupport.h"
#include "toolkit/label.h"
#include "toolkit/line.h"
#include "toolkit/picturebox.h"
#include "toolkit/pushbutton.h"
#include "toolkit/scrollbar.h"
#include "toolkit/timercontrol.h"

#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

using Placements = QList<QPair<int, int>>; // slot, strip

// Each test starts from a freshly shown board in init() that reads time from a ManualClock the
// test advances by hand, so no check depends on real time passing; cleanup() deletes whatever
// board is left.
class CheckTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clock_ = std::make_shared<ManualClock>();
        // The board shares the clock with the test, so clock_->Advance() changes what the board
        // reads at its next tick.
        board_ = new Pazzel(clock_);
        board_->Show();
    }

    void cleanup()
    {
        // board_ is a QPointer, so after a board that closed itself has been deleted this is a
        // delete of null and does nothing.
        delete board_;
    }

    void checkOnAnEmptyBoardMarksEverySlotAndReturnsNothing()
    {
        ShownMessage seen;
        QList<int> marked;
        // The red marks exist only while the warning is open, so they are read inside the callback
        // that runs while the box is up, not after the click returns.
        AnswerNextMessageBox(&seen, [&] { marked = SnapshotOf(*board_).redLines; });
        QTest::mouseClick(board_->End, Qt::LeftButton);

        QVERIFY(seen.shown);
        QCOMPARE(seen.text, WrongAnswersWarning);
        QCOMPARE(seen.icon, int(QMessageBox::Warning));
        QCOMPARE(seen.title, QString());
        // An empty board has nothing right in any of its 16 slots, so all 16 are marked.
        QCOMPARE(marked.size(), 16);

        // All 16 strips stay in the pool in order 0 to 15, so the scroll range is 0 to 15.
        QCOMPARE(SnapshotOf(*board_).ToString(),
                 QString("slots - | pool 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | value 0 max 15 | shown 0 visible 0"));
        QVERIFY(!board_->State().firstTry); // only empty slots were wrong
        VERIFY_BOARD_RULES(*board_);
    }

    void fullMatchShowsTheClosingMessageAndEndsTheProgram_data()
    {
        QTest::addColumn<Placements>("earlier");  // the board as it stands at the earlier checks
        QTest::addColumn<int>("failedChecks");
        QTest::addColumn<int>("secondsWorked");
        QTest::addColumn<QString>("text");

        Placements none;
        Placements swapped; // every slot filled, slots 0 and 1 swapped
        Placements allButOne;
        for (int s = 0; s < 16; ++s) {
            // The ternary swaps the strips of slots 0 and 1: slot 0 takes RightStrip[1], slot 1
            // takes RightStrip[0], and every other slot takes its own.
            swapped << qMakePair(s, RightStrip[s == 0 ? 1 : s == 1 ? 0 : s]);
            if (s != 5)
                allButOne << qMakePair(s, RightStrip[s]);
        }

        // 12 * 60 + 5 is 725 seconds, which the label shows as 00:12:05; the next row's 12 * 3600
        // + 34 * 60 + 56 is 45296 seconds, or 12:34:56.
        QTest::newRow("at the first check") << none << 0 << 12 * 60 + 5 << ClosingMessage(true, "00:12:05");
        QTest::newRow("after a check that found wrong strips")
            << swapped << 1 << 12 * 3600 + 34 * 60 + 56 << ClosingMessage(false, "12:34:56");
        QTest::newRow("after a check that found only an empty slot")
            << allButOne << 1 << 0 << ClosingMessage(false, "00:00:00");
        QTest::newRow("after three failed checks") << swapped << 3 << 59 << ClosingMessage(false, "00:00:59");
    }

    void fullMatchShowsTheClosingMessageAndEndsTheProgram()
    {
        QFETCH(Placements, earlier);
        QFETCH(int, failedChecks);
        QFETCH(int, secondsWorked);
        QFETCH(QString, text);

        for (const auto &[slot, strip] : earlier)
            QVERIFY(fill(slot, strip));
        // Each failed check empties the wrong slots and returns their strips to the pool, which is
        // why the loop below can find those slots by the tag "0".
        for (int i = 0; i < failedChecks; ++i) {
            ShownMessage seen;
            AnswerNextMessageBox(&seen);
            board_->End->click();
            QCOMPARE(seen.text, WrongAnswersWarning);
        }
        QCOMPARE(board_->State().firstTry, failedChecks == 0);
        for (int s = 0; s < 16; ++s) {
            // A tag of "0" marks an empty slot; a filled slot's tag is its strip number plus one,
            // as fill() checks.
            if (board_->Title(s).Tag() == QLatin1String("0"))
                QVERIFY(fill(s, RightStrip[s]));
        }

        // The tick after the advance makes the label show secondsWorked, the time that the closing
        // message quotes.
        clock_->Advance(secondsWorked);
        board_->TickClock();

        QSignalSpy ended(qobject_cast<Program *>(qApp), &Program::Ended);
        ShownMessage seen;
        // Starting from {-1} rather than empty makes the comparison with an empty list prove that
        // the callback ran and saw no red lines.
        QList<int> marked{-1};
        bool boardOpenUnderBox = false;
        AnswerNextMessageBox(&seen, [&] {
            marked = SnapshotOf(*board_).redLines;
            boardOpenUnderBox = board_->isVisible();
        });
        QTest::mouseClick(board_->End, Qt::LeftButton);

        QVERIFY(seen.shown);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.icon, int(QMessageBox::Information));
        QCOMPARE(seen.title, QString());
        QCOMPARE(marked, QList<int>());
        QVERIFY(boardOpenUnderBox);

        // The board closes at once; the end comes from the event loop.
        QVERIFY(board_);
        QVERIFY(!board_->Loaded());
        QVERIFY(!board_->isVisible());
        QVERIFY(!board_->Timer1->Enabled());
        for (int s = 0; s < 16; ++s)
            QCOMPARE(board_->Title(s).Tag(), QString::number(RightStrip[s] + 1));
        QCOMPARE(ended.count(), 0);
        // The first check shows that Ended is not emitted during the click; QTRY then waits for
        // the event loop to emit it and to delete the board, which nulls the QPointer.
        QTRY_COMPARE(ended.count(), 1);
        QTRY_VERIFY(board_.isNull());
        QTest::qWait(50);
        // After a further 50 ms wait the count is still 1, so the end is signalled only once.
        QCOMPARE(ended.count(), 1);
    }

    // Wrong strips go back in slot order behind the pool; the strip at the scroll
    // position stays shown, and the pool still pages one strip at a time.
    void failedCheckReturnsWrongStripsToTheEndOfThePool_data()
    {
        QTest::addColumn<Placements>("placements");
        QTest::addColumn<int>("scrollTo");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QList<int>>("poolAfter");
        QTest::addColumn<int>("shownAfter");
        QTest::addColumn<QList<int>>("emptied");

        // Slots 0, 5, 8, 12 and 15 empty (strips 7, 8, 5, 4 and 2 in the pool);
        // slots 3 and 11 hold each other's strips.
        Placements fivePooled;
        for (int s : {1, 2, 4, 6, 7, 9, 10, 13, 14})
            fivePooled << qMakePair(s, RightStrip[s]);
        // Slot 3 takes strip 11 and slot 11 takes strip 10.
        fivePooled << qMakePair(3, 11) << qMakePair(11, 10);
        QTest::newRow("five in the pool, wrong slots 3 and 11")
            << fivePooled << 2 << QList<int>{0, 3, 5, 8, 11, 12, 15} << QList<int>{2, 4, 5, 7, 8, 11, 10} << 5
            << QList<int>{3, 11};

        // Every slot filled; slots 4, 9 and 13 hold strips 13, 9 and 12.
        Placements full;
        for (int s = 0; s < 16; ++s)
            full << qMakePair(s, s == 4 ? 13 : s == 9 ? 9 : s == 13 ? 12 : RightStrip[s]);
        QTest::newRow("empty pool, wrong slots 4, 9 and 13")
            << full << 0 << QList<int>{4, 9, 13} << QList<int>{13, 9, 12} << 13 << QList<int>{4, 9, 13};

        // Three strips in the pool, the last one shown; slot 15 holds a strip that belongs in slot 2.
        Placements lastShown;
        for (int s = 0; s < 16; ++s) {
            if (s != 2 && s != 14 && s != 15 && s != 10)
                lastShown << qMakePair(s, RightStrip[s]);
        }
        lastShown << qMakePair(15, RightStrip[2]);
        QTest::newRow("the last pool strip shown, one wrong slot")
            << lastShown << 2 << QList<int>{2, 10, 14, 15} << QList<int>{2, 3, 6, RightStrip[2]} << 6
            << QList<int>{15};
    }

    void failedCheckReturnsWrongStripsToTheEndOfThePool()
    {
        QFETCH(Placements, placements);
        QFETCH(int, scrollTo);
        QFETCH(QList<int>, marked);
        QFETCH(QList<int>, poolAfter);
        QFETCH(int, shownAfter);
        QFETCH(QList<int>, emptied);

        for (const auto &[slot, strip] : placements)
            QVERIFY(fill(slot, strip));
        // The scroll position is set before the check so that the test can show the check leaves
        // it where it was.
        board_->HScroll->setValue(scrollTo);
        VERIFY_BOARD_RULES(*board_);
        // The expected tags are the tags from before the check, except that each slot in emptied
        // becomes "0".
        QStringList tagsAfter = SnapshotOf(*board_).slotTags;
        for (int s : emptied)
            tagsAfter[s] = QStringLiteral("0");

        ShownMessage seen;
        QList<int> markedSeen;
        AnswerNextMessageBox(&seen, [&] { markedSeen = SnapshotOf(*board_).redLines; });
        QTest::mouseClick(board_->End, Qt::LeftButton);

        QCOMPARE(seen.text, WrongAnswersWarning);
        QCOMPARE(seen.icon, int(QMessageBox::Warning));
        QCOMPARE(seen.title, QString());
        QCOMPARE(markedSeen, marked);
        const BoardSnapshot after = SnapshotOf(*board_);
        QCOMPARE(after.pool, poolAfter);
        // The scroll range follows the pool: seven strips in the first row give a maximum of 6.
        QCOMPARE(after.max, int(poolAfter.size()) - 1);
        QCOMPARE(after.value, scrollTo);
        QCOMPARE(after.shownStrip, shownAfter);
        QCOMPARE(after.slotTags, tagsAfter);
        QVERIFY(!board_->State().firstTry);
        VERIFY_BOARD_RULES(*board_);

        // One step of the scroll bar shows the next strip, and only that one.
        QTest::keyClick(board_->HScroll, Qt::Key_Right);
        // One Right key step moves the value by exactly one, to the next pool strip.
        QCOMPARE(board_->HScroll->Value(), scrollTo + 1);
        QCOMPARE(SnapshotOf(*board_).visiblePoolStrips, QList<int>{poolAfter.at(scrollTo + 1)});
        VERIFY_BOARD_RULES(*board_);
    }

    void correctSlotKeepsItsStripThroughFailedChecks()
    {
        QVERIFY(fill(7, RightStrip[7]));
        // Slot 0 gets the strip that belongs in slot 1, so the first check marks it wrong and
        // empties it.
        QVERIFY(fill(0, RightStrip[1]));
        const QPixmap expected = board_->FullTitle(RightStrip[7]).Picture();

        for (int check = 0; check < 3; ++check) {
            ShownMessage seen;
            QList<int> marked;
            AnswerNextMessageBox(&seen, [&] { marked = SnapshotOf(*board_).redLines; });
            QTest::mouseClick(board_->End, Qt::LeftButton);
            QCOMPARE(seen.text, WrongAnswersWarning);
            // Sixteen slots less the correct slot 7 leaves 15 marks on every check, because slot 0
            // is empty after the first check.
            QCOMPARE(marked.size(), 15);
            QVERIFY(!marked.contains(7));
            // Tag "1" is strip 0 plus one, so the strip that belongs in slot 7 is strip 0.
            QCOMPARE(board_->Title(7).Tag(), QString("1"));
            QVERIFY(SamePicture(board_->Title(7).Picture(), expected));
            QCOMPARE(board_->Title(0).Tag(), QString("0"));
            VERIFY_BOARD_RULES(*board_);
        }
        // A maximum of 14 means 15 strips in the pool: the strip returned from slot 0 went back
        // once and was not added again by the two later checks.
        QCOMPARE(board_->HScroll->Max(), 14);
    }

private:
    // The learner pages to strip j and drops it on slot s.
    bool fill(int s, int j)
    {
        // Placing a strip takes two steps: page the scroll bar to the strip's place in the pool,
        // then drop it on the slot.
        const QList<int> inPool = SnapshotOf(*board_).pool;
        const auto p = inPool.indexOf(j);
        // A strip that is not in the pool, or a slot that already holds a strip, makes fill()
        // return false without touching the board.
        if (p < 0 || board_->Title(s).Tag() != QLatin1String("0"))
            return false;
        board_->HScroll->setValue(int(p));
        // The strip must be the one the scroll position shows before it can be dropped.
        if (!board_->FullTitle(j).isVisible())
            return false;
        board_->PlaceStrip(s, &board_->FullTitle(j));
        // The placement counts only if the slot's tag then reads j + 1.
        return board_->Title(s).Tag() == QString::number(j + 1);
    }

    std::shared_ptr<ManualClock> clock_;
    QPointer<Pazzel> board_;
};

VESTRANE_TEST_MAIN(CheckTest)
#include "tst_check.moc"
