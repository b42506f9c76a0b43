// Paging through the pool and placing strips, driven through the real widgets: drags
// are window-level mouse events that follow the pointer grab, and the pool is paged
// with clicks and keys on the real scroll bar.

#include "board/pazzel.h"
#include "testsupport.h"
#include "toolkit/label.h"
#include "toolkit/line.h"
#include "toolkit/picturebox.h"
#include "toolkit/pushbutton.h"
#include "toolkit/scrollbar.h"

#include <QAbstractButton>
#include <QMetaEnum>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <memory>

// Each test slot runs on its own board: init builds and shows a fresh Pazzel, cleanup deletes it,
// and the helpers turn names such as "slot 5" or "pool" into window points. Those points are fed
// to mouse and key events, and the result is read back through describe() or SnapshotOf.
class PlacingTest : public QObject
{
    Q_OBJECT

private:
    // A QPointer goes null if the board is deleted elsewhere, so cleanup's delete stays a no-op
    // rather than a double delete.
    QPointer<Pazzel> board;

    QWindow *window() const { return board->windowHandle(); }

    // The board is the top-level widget that owns the window, so board coordinates double as the
    // window coordinates that the QTest mouse calls take.
    QPoint centreOf(const QWidget *control) const { return control->mapTo(board, control->rect().center()); }

    // A part of the scroll bar (arrow, track, thumb), in window coordinates.
    QRect scrollPart(QStyle::SubControl part) const { return ScrollBarPart(board->HScroll, part); }

    void click(QPoint at)
    {
        QTest::mouseClick(window(), Qt::LeftButton, {}, at);
    }

    // Two moves, the midpoint and then the target, give the drag some motion on the way before the
    // pointer reaches where it is let go.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window(), (from + to) / 2);
        QTest::mouseMove(window(), to);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
    }

    // The one pool strip on show, -1 for none.
    int visiblePoolStrip() const { return SnapshotOf(*board).visiblePoolStrips.value(0, -1); }

    // Pages with the scroll bar's arrows until the pool stands at `position`.
    void scrollTo(int position)
    {
        // The guard of 32 ends the loop when clicks stop moving the bar, for example at the end of
        // the range, and the QCOMPARE below then reports it. Paging from 0 to 3 takes three
        // right-arrow clicks.
        for (int guard = 0; guard < 32 && board->HScroll->Value() != position; ++guard)
            click(scrollPart(board->HScroll->Value() < position ? QStyle::SC_ScrollBarAddLine
                                                                : QStyle::SC_ScrollBarSubLine).center());
        // A failed QCOMPARE here returns only from this helper, which is why callers test
        // QTest::currentTestFailed() before going on.
        QCOMPARE(board->HScroll->Value(), position);
    }

    void dragPoolStripTo(int slot)
    {
        // The result is -1 when the pool is empty, and the QVERIFY stops the helper before
        // FullTitle could be given a negative index.
        const int strip = visiblePoolStrip();
        QVERIFY(strip >= 0);
        // FullTitle is indexed by strip number and Title by slot number.
        drag(centreOf(&board->FullTitle(strip)), centreOf(&board->Title(slot)));
    }

    // "p>s p>s ...": page to pool position p, drop the strip shown there on slot s.
    void place(const QString &placements)
    {
        // SkipEmptyParts makes an empty string place nothing. "0>5 3>1" pages to 0 and drops on
        // slot 5, then pages to 3 and drops on slot 1.
        const QStringList moves = placements.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &move : moves) {
            // Each move must have the form "p>s", since parts.at(1) is read without a check.
            const QStringList parts = move.split(QLatin1Char('>'));
            scrollTo(parts.at(0).toInt());
            dragPoolStripTo(parts.at(1).toInt());
        }
    }

    QPoint pointOf(const QString &target)
    {
        // mid(5) skips the five characters of "slot " and leaves the slot number.
        if (target.startsWith(QLatin1String("slot ")))
            return board->Title(target.mid(5).toInt()).mapTo(board, QPoint(20, 8)); // off its centre
        if (target == QLatin1String("pool"))
            return PoolArea.topLeft() + QPoint(180, 24);
        if (target == QLatin1String("toolbox"))
            return centreOf(board->Picture1);
        if (target == QLatin1String("scrollbar"))
            return centreOf(board->HScroll);
        if (target == QLatin1String("label"))
            return centreOf(board->lbTimer);
        if (target == QLatin1String("button"))
            return centreOf(board->End);
        if (target == QLatin1String("connector"))
            return onConnectorLine();
        if (target == QLatin1String("background"))
            return QPoint(620, 470);
        // qFatal aborts the whole test run, so a misspelt target in the data table cannot pass
        // silently.
        qFatal("unknown target %s", qPrintable(target));
    }

    // A pixel that a connector line draws on the bare background.
    QPoint onConnectorLine()
    {
        // The board is rendered to an image and scanned down the vertical centre line of the
        // connector's geometry. The first pixel in the text colour that has no child widget over
        // it is taken, so a press there lands on the bare board and not on a control.
        const QImage image = board->grab().toImage();
        const Line *line = board->Lines[11];
        const QColor ink = board->palette().color(QPalette::WindowText);
        const int x = line->geometry().center().x();
        for (int y = line->geometry().top(); y <= line->geometry().bottom(); ++y) {
            if (image.pixelColor(x, y) == ink && board->childAt(x, y) == nullptr)
                return QPoint(x, y);
        }
        qFatal("no connector line pixel found");
    }

    QString describe() const { return SnapshotOf(*board).ToString(); }

private slots:
    void init()
    {
        // Each test gets its own ManualClock. Waiting for exposure ensures the window is mapped
        // before any mouse event is sent to it.
        board = new Pazzel(std::make_shared<ManualClock>());
        board->Show();
        QVERIFY(QTest::qWaitForWindowExposed(board));
    }

    void cleanup()
    {
        delete board;
    }

    // On a fresh board each pool position holds the strip with the same number, so position 3
    // shows strip 3. Dropped on slot 10, it appears as tag 4 (strip + 1), max falls from 15 to 14,
    // and position 3 now shows strip 4. Paging to 14 then shows strip 15. Dropping it leaves max
    // 13, so the value is clamped from 14 to 13, which shows strip 14.
    void workedExamplePlacesStripsDropByDrop()
    {
        scrollTo(3);
        QCOMPARE(visiblePoolStrip(), 3);
        dragPoolStripTo(10);
        QCOMPARE(describe(), QString("slots 10:4 | pool 0 1 2 4 5 6 7 8 9 10 11 12 13 14 15 | value 3 max 14 "
                                     "| shown 4 visible 4"));

        scrollTo(14);
        QCOMPARE(visiblePoolStrip(), 15);
        dragPoolStripTo(2);
        QCOMPARE(describe(), QString("slots 2:16 10:4 | pool 0 1 2 4 5 6 7 8 9 10 11 12 13 14 | value 13 max 13 "
                                     "| shown 14 visible 14"));
    }

    void dropHasItsOutcome_data()
    {
        // Placements use the same "p>s" form that place() parses.
        QTest::addColumn<QString>("placed"); // "p>s ...", done first
        QTest::addColumn<int>("position");   // the pool is paged here before the drag
        QTest::addColumn<QString>("source"); // "pool" or "slot s"
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected"); // describe() after the drop, or "unchanged"

        QTest::newRow("pool strip on a filled slot") << "0>5" << 0 << "pool" << "slot 5" << "unchanged";
        QTest::newRow("slot on a filled slot") << "0>5 0>6" << 0 << "slot 6" << "slot 5" << "unchanged";
        QTest::newRow("filled slot over itself") << "0>5" << 0 << "slot 5" << "slot 5" << "unchanged";
        QTest::newRow("empty slot over itself") << "" << 0 << "slot 3" << "slot 3" << "unchanged";
        QTest::newRow("empty slot on an empty slot") << "" << 0 << "slot 3" << "slot 4" << "unchanged";
        // "0>5" removes strip 0, so the pool reads 1..15 and position 2 shows strip 3. Moving a
        // strip between slots leaves the pool and the scroll value alone.
        QTest::newRow("filled slot on an empty slot")
            << "0>5" << 2 << "slot 5" << "slot 9"
            << "slots 9:1 | pool 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | value 2 max 14 | shown 3 visible 3";
        QTest::newRow("moved strip moves on again")
            << "0>5" << 0 << "slot 5" << "slot 9"
            << "slots 9:1 | pool 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | value 0 max 14 | shown 1 visible 1";
        QTest::newRow("strip at position 0 of a full pool")
            << "" << 0 << "pool" << "slot 7"
            << "slots 7:1 | pool 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | value 0 max 14 | shown 1 visible 1";
        // Position 15 holds strip 15. Taking it out leaves max 14, so the value is clamped to 14
        // and strip 14 is shown.
        QTest::newRow("strip at the last position")
            << "" << 15 << "pool" << "slot 2"
            << "slots 2:16 | pool 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 | value 14 max 14 | shown 14 visible 14";
        // Fourteen drops from position 0 take strips 0 to 13 into slots 0 to 13, which leaves the
        // pool as 14 15. Position 1 is strip 15, and once it is dropped only strip 14 remains, at
        // value 0.
        QTest::newRow("strip at the last position of two")
            << "0>0 0>1 0>2 0>3 0>4 0>5 0>6 0>7 0>8 0>9 0>10 0>11 0>12 0>13" << 1 << "pool" << "slot 15"
            << "slots 0:1 1:2 2:3 3:4 4:5 5:6 6:7 7:8 8:9 9:10 10:11 11:12 12:13 13:14 15:16 | pool 14 "
               "| value 0 max 0 | shown 14 visible 14";
        // With the pool emptied, nothing is visible while shownStrip still names strip 15, the
        // last one shown.
        QTest::newRow("last strip of the pool")
            << "0>0 0>1 0>2 0>3 0>4 0>5 0>6 0>7 0>8 0>9 0>10 0>11 0>12 0>13 0>14" << 0 << "pool" << "slot 15"
            << "slots 0:1 1:2 2:3 3:4 4:5 5:6 6:7 7:8 8:9 9:10 10:11 11:12 12:13 13:14 14:15 15:16 | pool - "
               "| value 0 max 0 | shown 15 visible -";

        // Each of these targets is paired with both a pool source and a slot source. A drop that
        // lands on no slot must leave the snapshot exactly as it was.
        const QStringList elsewhere{"pool", "toolbox", "scrollbar", "label", "button", "connector", "background"};
        for (const QString &target : elsewhere) {
            QTest::addRow("pool strip over the %s", qPrintable(target)) << "0>5" << 2 << "pool" << target << "unchanged";
            QTest::addRow("slot over the %s", qPrintable(target)) << "0>5" << 2 << "slot 5" << target << "unchanged";
        }
    }

    void dropHasItsOutcome()
    {
        QFETCH(QString, placed);
        QFETCH(int, position);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, expected);

        place(placed);
        scrollTo(position);
        // Helpers stop only themselves on failure, so the test returns here rather than dragging
        // from a wrong state.
        if (QTest::currentTestFailed())
            return;
        const QString before = describe();
        const QPoint from = source == QLatin1String("pool") ? centreOf(&board->FullTitle(visiblePoolStrip()))
                                                            : centreOf(&board->Title(source.mid(5).toInt()));
        // The box counter is created just before the drag, so the zero it must report covers the
        // drag alone.
        StrayBoxes boxes;
        drag(from, pointOf(target));
        QCOMPARE(boxes.Count(), 0);
        QCOMPARE(describe(), expected == QLatin1String("unchanged") ? before : expected);
    }

    void oneStepRightAndBackOnAFreshBoard_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("arrows") << "arrows";
        QTest::newRow("track") << "track";
        QTest::newRow("keys") << "keys";
    }

    void oneStepRightAndBackOnAFreshBoard()
    {
        QFETCH(QString, input);
        const auto step = [&](bool right) {
            if (input == QLatin1String("arrows")) {
                click(scrollPart(right ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine).center());
            } else if (input == QLatin1String("track")) {
                const QRect thumb = scrollPart(QStyle::SC_ScrollBarSlider);
                const QRect track = scrollPart(right ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
                // The click lands 2 px inside the far end of the track, at the thumb's height, so
                // it hits the track rather than the thumb or an arrow.
                click(right ? QPoint(track.right() - 2, thumb.center().y()) : QPoint(track.left() + 2, thumb.center().y()));
            } else {
                // Keys go to the window, so the scroll bar needs focus to receive them.
                board->HScroll->setFocus();
                QTest::keyClick(window(), right ? Qt::Key_Right : Qt::Key_Left);
            }
        };

        step(true);
        // All 16 strips are still in the pool, hence max 15. One step in either direction moves by
        // exactly one position.
        QCOMPARE(describe(), QString("slots - | pool 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | value 1 max 15 | shown 1 visible 1"));
        step(false);
        QCOMPARE(describe(), QString("slots - | pool 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | value 0 max 15 | shown 0 visible 0"));
    }

    void thumbDragChangesTheStripOnlyOnRelease_data()
    {
        QTest::addColumn<QString>("placed");
        QTest::addColumn<int>("stripAt2");
        QTest::addColumn<int>("stripAt9");
        // On a fresh board position p shows strip p. After "0>0 4>1", positions 2 and 9 hold
        // strips 3 and 11 of the pool shown below.
        QTest::newRow("fresh board") << "" << 2 << 9;
        // Strips 0 and 5 are gone: the pool reads 1 2 3 4 6 7 8 9 10 11 12 ...
        QTest::newRow("after two placements") << "0>0 4>1" << 3 << 11;
    }

    void thumbDragChangesTheStripOnlyOnRelease()
    {
        QFETCH(QString, placed);
        QFETCH(int, stripAt2);
        QFETCH(int, stripAt9);

        place(placed);
        scrollTo(2);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(visiblePoolStrip(), stripAt2);
        const QString before = describe();

        const QRect groove = scrollPart(QStyle::SC_ScrollBarGroove);
        const QRect thumb = scrollPart(QStyle::SC_ScrollBarSlider);
        // span is the distance in pixels over which the thumb's left edge can move within the
        // groove.
        const int span = groove.width() - thumb.width();
        const auto thumbLeft = [&](int value) {
            return QStyle::sliderPositionFromValue(board->HScroll->minimum(), board->HScroll->maximum(), value, span);
        };
        QPoint grip = thumb.center();
        QTest::mousePress(window(), Qt::LeftButton, {}, grip);
        for (int value = 3; value <= 9; ++value) {
            // The grip is moved by the thumb's offset between value 2 and the target value. The
            // slider position follows at once, but the board's state must not change until
            // release.
            QTest::mouseMove(window(), grip + QPoint(thumbLeft(value) - thumbLeft(2), 0));
            QCOMPARE(board->HScroll->sliderPosition(), value);
            QCOMPARE(describe(), before);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, {}, grip + QPoint(thumbLeft(9) - thumbLeft(2), 0));
        QCOMPARE(board->HScroll->Value(), 9);
        QCOMPARE(visiblePoolStrip(), stripAt9);
        QCOMPARE(board->State().shownStrip, stripAt9);
        // Only the value and the shown strip may differ from before, and both are rewritten from
        // the strings of position 2 to those of position 9.
        QCOMPARE(describe(), QString(before)
                                 .replace(QStringLiteral("value 2"), QStringLiteral("value 9"))
                                 .replace(QStringLiteral("shown %1 visible %1").arg(stripAt2),
                                          QStringLiteral("shown %1 visible %1").arg(stripAt9)));
    }

    void eachPositionShowsThePoolOrderStrip()
    {
        // Out go strip 0 (position 0), strip 4 (then at position 3) and strip 9 (then at 7).
        place("0>0 3>1 7>2");
        if (QTest::currentTestFailed())
            return;
        // Thirteen strips remain after the three placements, so the highest position is 12.
        const QList<int> order{1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
        QCOMPARE(board->HScroll->Max(), 12);
        scrollTo(0);
        for (int p = 0; p < order.size(); ++p) {
            if (p > 0)
                click(scrollPart(QStyle::SC_ScrollBarAddLine).center());
            QCOMPARE(board->HScroll->Value(), p);
            QCOMPARE(visiblePoolStrip(), order.at(p));
            QCOMPARE(board->State().shownStrip, order.at(p));
            QVERIFY2(describe().endsWith(QStringLiteral("visible %1").arg(order.at(p))), qPrintable(describe()));
        }
        board->HScroll->setFocus();
        // Home goes to 0 and End to 12. Left from 12 then gives 11, where strip 14 is expected.
        for (const auto &[key, position] : {std::pair{Qt::Key_Home, 0}, {Qt::Key_End, 12}, {Qt::Key_Left, 11}}) {
            QTest::keyClick(window(), key);
            QCOMPARE(board->HScroll->Value(), position);
            QVERIFY2(describe().endsWith(QStringLiteral("shown %1 visible %1").arg(order.at(position))),
                     qPrintable(describe()));
        }
    }

    void inputDuringADragChangesNothing_data()
    {
        QTest::addColumn<QString>("focus");  // "scrollbar" or "button"
        QTest::addColumn<QString>("input");  // a key name or "wheel up" / "wheel down"
        // These values apply after the drop, when the pool's max is 14. PageDown moving by one
        // shows that a page is one position.
        QTest::addColumn<int>("valueAfter"); // without a drag, from position 3 of 14; -1: a check runs

        QTest::newRow("Right on the scroll bar") << "scrollbar" << "Right" << 4;
        QTest::newRow("Left on the scroll bar") << "scrollbar" << "Left" << 2;
        QTest::newRow("Home on the scroll bar") << "scrollbar" << "Home" << 0;
        QTest::newRow("End on the scroll bar") << "scrollbar" << "End" << 14;
        QTest::newRow("PageDown on the scroll bar") << "scrollbar" << "PageDown" << 4;
        QTest::newRow("wheel up over the scroll bar") << "scrollbar" << "wheel up" << 2;
        QTest::newRow("wheel down over the scroll bar") << "scrollbar" << "wheel down" << 4;
        QTest::newRow("Space on the check button") << "button" << "Space" << -1;
        QTest::newRow("Enter on the check button") << "button" << "Return" << -1;
        QTest::newRow("keypad Enter on the check button") << "button" << "Enter" << -1;
    }

    // While a strip is being dragged, keys and the wheel must neither page the pool
    // nor run the check: the drop takes the strip at the scroll position out of the
    // pool, which must still be the dragged one.
    void inputDuringADragChangesNothing()
    {
        QFETCH(QString, focus);
        QFETCH(QString, input);
        QFETCH(int, valueAfter);

        scrollTo(3);
        if (QTest::currentTestFailed())
            return;
        // The cast gives the conditional operator a common pointer type for its two different
        // widget types.
        QWidget *focused = focus == QLatin1String("scrollbar") ? static_cast<QWidget *>(board->HScroll) : board->End;
        focused->setFocus();
        // Checking focus first keeps a later "changes nothing" from passing only because the keys
        // went nowhere.
        QCOMPARE(QApplication::focusWidget(), focused);

        const QPoint over = centreOf(board->HScroll);
        const auto send = [&](bool pressOnly = false) {
            if (input.startsWith(QLatin1String("wheel"))) {
                // 120 is one notch in Qt's angle-delta units; a positive value turns the wheel up.
                TurnWheel(board, over, input.endsWith(QLatin1String("up")) ? 120 : -120);
                return;
            }
            bool ok = false;
            // The name is looked up in the Qt::Key enum; "Return" becomes Key_Return. ok stays
            // false for an unknown name.
            const int key = QMetaEnum::fromType<Qt::Key>().keyToValue(("Key_" + input).toLatin1(), &ok);
            QVERIFY(ok);
            QTest::keyPress(window(), Qt::Key(key), {}, -1);
            if (!pressOnly)
                QTest::keyRelease(window(), Qt::Key(key), {}, -1);
        };

        {
            StrayBoxes boxes;
            // On a fresh board at position 3 the shown strip is strip 3, so the press starts a
            // drag of it.
            QTest::mousePress(window(), Qt::LeftButton, {}, centreOf(&board->FullTitle(3)));
            // Moving over the scroll bar first means wheel input arrives while the pointer is over
            // the control it would page.
            QTest::mouseMove(window(), over);
            send();
            const QString during = describe();
            // The input is sent a second time with the pointer over the target slot, just before
            // release.
            QTest::mouseMove(window(), centreOf(&board->Title(4)));
            send();
            QTest::mouseRelease(window(), Qt::LeftButton, {}, centreOf(&board->Title(4)));
            QCOMPARE(during, QString("slots - | pool 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | value 3 max 15 "
                                     "| shown 3 visible 3 | dragging"));
            QCOMPARE(boxes.Count(), 0);
        }
        // Slot 4 holding tag 4, that is strip 3, shows the position did not move during the drag.
        // Otherwise a different strip would have been taken.
        QCOMPARE(describe(), QString("slots 4:4 | pool 0 1 2 4 5 6 7 8 9 10 11 12 13 14 15 | value 3 max 14 "
                                     "| shown 4 visible 4"));
        // firstTry staying true shows the button's keys did not run the check during the drag.
        QCOMPARE(board->State().firstTry, true);

        // The same input without a drag does reach the control.
        QCOMPARE(QApplication::focusWidget(), focused);
        if (valueAfter >= 0) {
            send();
            QCOMPARE(board->HScroll->Value(), valueAfter);
        } else {
            // The answer is armed before the key that opens the box.
            ShownMessage seen;
            if (input == QLatin1String("Space")) { // the button clicks when the key comes up
                send(true);
                AnswerNextMessageBox(&seen);
                QTest::keyRelease(window(), Qt::Key_Space);
            } else {
                AnswerNextMessageBox(&seen);
                send();
            }
            QVERIFY(seen.shown);
            // On this board slot 4 holds strip 3, which the test expects to fail the check, so it
            // clears firstTry.
            QCOMPARE(board->State().firstTry, false);
        }
    }
};

VESTRANE_TEST_MAIN(PlacingTest)
#include "tst_placing.moc"
