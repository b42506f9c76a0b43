// What the board relies on of its window toolkit, driven the way a learner drives
// it: mouse and keys sent to the window, not calls on the controls.

#include "board/pazzel.h"
#include "testsupport.h"
#include "toolkit/dragoutline.h"
#include "toolkit/form.h"
#include "toolkit/keyrepeatmarker.h"
#include "toolkit/line.h"
#include "toolkit/messagebox.h"
#include "toolkit/picturebox.h"
#include "toolkit/pushbutton.h"
#include "toolkit/scrollbar.h"
#include "toolkit/timercontrol.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>

#include <memory>

namespace {

// A window holding a scroll bar laid out like the board's, and nothing else.
class ScrollBarForm : public Form
{
public:
    ScrollBarForm()
        : Form(ScrollBarArea.size() + QSize(20, 20))
        , Bar(new ScrollBar(this))
    {
        Bar->setGeometry(QRect(QPoint(10, 10), ScrollBarArea.size()));
        Bar->SetMax(15);
        SetTabIndexes({{0, Bar}});
    }

    ScrollBar *Bar;
};

QString nameOf(const PictureBox *box)
{
    return QStringLiteral("%1(%2)").arg(box->Name()).arg(box->Index());
}

// Every DragDrop that the picture boxes of a window raise.
class DropSpies
{
public:
    explicit DropSpies(const QWidget *window)
        : boxes_(window->findChildren<PictureBox *>())
    {
        for (PictureBox *box : boxes_)
            spies_.push_back(std::make_unique<QSignalSpy>(box, &PictureBox::DragDrop));
    }

    // One "Title(5): 5 from FullTitle(0)" per DragDrop raised, box by box.
    QStringList Raised() const
    {
        QStringList raised;
        for (std::size_t i = 0; i < spies_.size(); ++i) {
            for (const QList<QVariant> &drop : *spies_[i])
                raised.append(QStringLiteral("%1: %2 from %3")
                                  .arg(nameOf(boxes_[qsizetype(i)]))
                                  .arg(drop.at(0).toInt())
                                  .arg(nameOf(drop.at(1).value<PictureBox *>())));
        }
        return raised;
    }

    QStringList Dragging() const
    {
        QStringList dragging;
        for (const PictureBox *box : boxes_)
            if (box->Dragging())
                dragging.append(nameOf(box));
        return dragging;
    }

private:
    QList<PictureBox *> boxes_;
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

// A move as the window system reports it once the button is up, whatever Qt believes:
// Qt Test's own moves carry the buttons that its presses and releases left down.
void moveWithTheButtonUp(QWindow *window, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, to, to, window->mapToGlobal(to), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &move);
}

// A key event as X delivers it: to the window, stamped with its moment (ms) and carrying
// the key's code, marked as a repeat or not.
void sendKeyAsX(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text,
                quint64 at, bool markedRepeat)
{
    const quint32 keyCode = 8 + quint32(key & 0xff);
    QKeyEvent event(type, key, modifiers, keyCode, 0, 0, text, markedRepeat);
    event.setTimestamp(at);
    QCoreApplication::sendEvent(window, &event);
}

// A window holding one push button, which has the focus.
class ButtonForm : public Form
{
public:
    ButtonForm()
        : Form(QSize(120, 50))
        , Button(new PushButton(this, QStringLiteral("OK")))
    {
        Button->setGeometry(10, 10, 91, 29);
        SetTabIndexes({{0, Button}});
    }

    PushButton *Button;
};

QPoint centreOf(const QWidget *control)
{
    return control->mapTo(control->window(), control->rect().center());
}

} // namespace

class ToolkitTest : public QObject
{
    Q_OBJECT

private:
    Pazzel *openBoard()
    {
        auto *board = new Pazzel(std::make_shared<ManualClock>());
        forms_.append(board);
        board->Show();
        return board;
    }

    template <typename F>
    F *keep(F *form)
    {
        forms_.append(form);
        return form;
    }

    QList<QPointer<Form>> forms_;

private slots:
    void cleanup()
    {
        for (const QPointer<Form> &form : std::as_const(forms_))
            delete form;
        forms_.clear();
        QTest::qWait(0); // end-of-program checks of this test run out here
    }

    void letGoRaisesDragDropOnlyOnTheBoxUnderThePointer_data()
    {
        QTest::addColumn<QString>("source"); // "FullTitle" 0 or a slot "Title" i
        QTest::addColumn<int>("sourceIndex");
        QTest::addColumn<int>("redLineShown"); // slot whose red line is made visible, or -1
        QTest::addColumn<QPoint>("letGoAt");
        QTest::addColumn<QString>("target"); // empty: no box raises DragDrop
        QTest::addColumn<int>("targetIndex");

        // A point on slot 5's red line, 100 px from its start, in the window.
        const RedLineSpan red = RedLineSpans[5];
        const QPoint onRedLine = SlotPlaces[5] + QPoint(2 + red.x1 + 100, 2 + red.y);
        // Line1 passes through its midpoint.
        const QPoint onLine1 = (ConnectorLines[0].first + ConnectorLines[0].second) / 2;

        QTest::newRow("pool strip over itself") << "FullTitle" << 0 << -1 << PoolArea.center() << "FullTitle" << 0;
        QTest::newRow("slot over itself") << "Title" << 3 << -1 << SlotArea(3).center() << "Title" << 3;
        QTest::newRow("pool strip over an empty slot") << "FullTitle" << 0 << -1 << SlotArea(10).center() << "Title" << 10;
        QTest::newRow("slot over another slot") << "Title" << 3 << -1 << SlotArea(15).center() << "Title" << 15;
        QTest::newRow("pool strip over the red line in a slot") << "FullTitle" << 0 << 5 << onRedLine << "Title" << 5;
        // The tool box is a picture box: it raises its own DragDrop, which the board leaves unhandled.
        QTest::newRow("pool strip over the tool box") << "FullTitle" << 0 << -1 << ToolBoxArea.center() << "Picture1" << -1;
        QTest::newRow("pool strip over the background") << "FullTitle" << 0 << -1 << QPoint(650, 460) << "" << 0;
        QTest::newRow("slot over the background") << "Title" << 12 << -1 << QPoint(200, 470) << "" << 0;
        QTest::newRow("pool strip over the clock label") << "FullTitle" << 0 << -1 << ClockLabelArea.center() << "" << 0;
        QTest::newRow("pool strip over the check button") << "FullTitle" << 0 << -1 << CheckButtonArea.center() << "" << 0;
        QTest::newRow("pool strip over the scroll bar") << "FullTitle" << 0 << -1 << ScrollBarArea.center() << "" << 0;
        QTest::newRow("slot over a connector line") << "Title" << 0 << -1 << onLine1 << "" << 0;
    }

    void letGoRaisesDragDropOnlyOnTheBoxUnderThePointer()
    {
        QFETCH(QString, source);
        QFETCH(int, sourceIndex);
        QFETCH(int, redLineShown);
        QFETCH(QPoint, letGoAt);
        QFETCH(QString, target);
        QFETCH(int, targetIndex);

        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowExposed(board));
        if (redLineShown >= 0)
            board->RedLine(redLineShown).SetVisible(true);
        PictureBox *dragged = source == QLatin1String("Title") ? &board->Title(sourceIndex)
                                                               : &board->FullTitle(sourceIndex);

        const DropSpies drops(board);

        QWindow *window = board->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, centreOf(dragged));
        QCOMPARE(drops.Dragging(), QStringList{nameOf(dragged)});
        QTest::mouseMove(window, (centreOf(dragged) + letGoAt) / 2);
        QTest::mouseMove(window, letGoAt);
        QTest::mouseRelease(window, Qt::LeftButton, {}, letGoAt);

        QCOMPARE(drops.Dragging(), QStringList());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QVERIFY(board->findChildren<DragOutline *>().isEmpty());
        const QStringList expected =
            target.isEmpty() ? QStringList()
                             : QStringList{QStringLiteral("%1(%2): %2 from %3").arg(target).arg(targetIndex).arg(nameOf(dragged))};
        QCOMPARE(drops.Raised(), expected);
    }

    void dragEndsWithoutADropWhenTheProgramLosesTheMouse_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::newRow("window hidden") << "hide";
        QTest::newRow("window minimised") << "minimise";
        QTest::newRow("another window made active") << "deactivate";
        QTest::newRow("application no longer active") << "application";
        QTest::newRow("pointer moves with the button up") << "button up";
        QTest::newRow("a second press") << "press";
    }

    // The window system takes the grab away and the release goes elsewhere; the drag
    // must end as if let go over nothing, and input must flow again.
    void dragEndsWithoutADropWhenTheProgramLosesTheMouse()
    {
        QFETCH(QString, loss);
        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowActive(board));
        StrayBoxes boxes; // closes the check's box, which the last key opens
        QSignalSpy clicks(board->End, &PushButton::Click);
        const DropSpies drops(board);

        QWindow *window = board->windowHandle();
        const QPoint overSlot = centreOf(&board->Title(3));
        QTest::mousePress(window, Qt::LeftButton, {}, centreOf(&board->FullTitle(0)));
        QTest::mouseMove(window, overSlot);
        QCOMPARE(drops.Dragging(), QStringList{"FullTitle(0)"});

        if (loss == QLatin1String("hide")) {
            board->hide();
        } else if (loss == QLatin1String("minimise")) {
            board->showMinimized();
        } else if (loss == QLatin1String("deactivate")) {
            auto *other = keep(new ScrollBarForm);
            other->Show();
            QVERIFY(QTest::qWaitForWindowActive(other));
        } else if (loss == QLatin1String("application")) {
            // What Qt reports when the desktop gives the input to another program.
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        } else if (loss == QLatin1String("button up")) {
            // As the platform delivers it to the grabbing control.
            QWidget *grabber = QWidget::mouseGrabber();
            QVERIFY(grabber);
            const QPoint global = board->mapToGlobal(overSlot);
            QMouseEvent move(QEvent::MouseMove, grabber->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(grabber, &move);
        } else {
            QTest::mousePress(window, Qt::LeftButton, {}, overSlot);
        }

        QCOMPARE(drops.Dragging(), QStringList());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QVERIFY(board->findChildren<DragOutline *>().isEmpty());
        // Coming back: the release the program never saw, then a click and a key.
        board->showNormal();
        board->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(board));
        QTest::mouseRelease(window, Qt::LeftButton, {}, overSlot);
        QCOMPARE(drops.Raised(), QStringList());
        QCOMPARE(board->Title(3).Tag(), QString("0"));
        QVERIFY(board->FullTitle(0).isVisible());

        QTest::mouseClick(window, Qt::LeftButton, {}, ScrollBarPart(board->HScroll, QStyle::SC_ScrollBarAddLine).center());
        QCOMPARE(board->HScroll->Value(), 1);
        QVERIFY(board->FullTitle(1).isVisible());
        board->End->setFocus();
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(boxes.Count(), 1);
    }

    // The drag takes every key, the release of Space included: the check button that
    // Space holds down must come up when the drag starts, without a click.
    void buttonHeldDownBySpaceComesUpWithoutAClickWhenADragStarts()
    {
        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowActive(board));
        StrayBoxes strays;
        QSignalSpy clicks(board->End, &PushButton::Click);
        board->End->setFocus();

        QWindow *window = board->windowHandle();
        QTest::keyPress(window, Qt::Key_Space);
        QVERIFY(board->End->isDown());
        const QPoint overSlot = centreOf(&board->Title(3));
        QTest::mousePress(window, Qt::LeftButton, {}, centreOf(&board->FullTitle(0)));
        QVERIFY(board->FullTitle(0).Dragging());
        QVERIFY(!board->End->isDown());
        QTest::keyRelease(window, Qt::Key_Space);
        QTest::mouseMove(window, overSlot);
        QTest::mouseRelease(window, Qt::LeftButton, {}, overSlot);
        QCOMPARE(board->Title(3).Tag(), QString("1"));

        QVERIFY(!board->End->isDown());
        QTest::qWait(50);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(strays.Count(), 0);
        // The button still answers a fresh Space: a check, and its warning.
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(strays.Count(), 1);
    }

    void pressStartsNoDragOnTheseControls_data()
    {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<bool>("poolHidden");

        QTest::newRow("tool box, a manual-drag box") << ToolBoxArea.center() << false;
        QTest::newRow("hidden pool strips") << PoolArea.center() << true;
        QTest::newRow("clock label") << ClockLabelArea.center() << false;
        QTest::newRow("check button") << CheckButtonArea.center() << false;
        QTest::newRow("background") << QPoint(650, 460) << false;
    }

    void pressStartsNoDragOnTheseControls()
    {
        QFETCH(QPoint, pressAt);
        QFETCH(bool, poolHidden);

        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowExposed(board));
        if (poolHidden)
            board->FullTitle(0).SetVisible(false);
        // A wrong click on the check button shows as a count; its box is closed.
        StrayBoxes boxes;
        QSignalSpy clicks(board->End, &PushButton::Click);
        const DropSpies drops(board);

        QWindow *window = board->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, pressAt);
        QCOMPARE(drops.Dragging(), QStringList());
        QVERIFY(board->findChildren<DragOutline *>().isEmpty());
        const QPoint slot3 = centreOf(&board->Title(3));
        QTest::mouseMove(window, slot3);
        QTest::mouseRelease(window, Qt::LeftButton, {}, slot3);

        QCOMPARE(drops.Raised(), QStringList());
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(boxes.Count(), 0);
        QCOMPARE(board->Title(3).Tag(), QString("0"));
    }

    void scrollBarRaisesChangeOncePerFinishedMove_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("startValue");
        QTest::addColumn<int>("endValue");

        QTest::newRow("right arrow") << "right arrow" << 0 << 1;
        QTest::newRow("left arrow") << "left arrow" << 7 << 6;
        QTest::newRow("left arrow at the minimum") << "left arrow" << 0 << 0;
        QTest::newRow("right arrow at Max") << "right arrow" << 15 << 15;
        QTest::newRow("track right of the thumb") << "right track" << 0 << 1;
        QTest::newRow("track left of the thumb") << "left track" << 10 << 9;
        QTest::newRow("Right key moves up") << "Right key" << 0 << 1;
        QTest::newRow("Left key moves down") << "Left key" << 5 << 4;
        QTest::newRow("Left key at the minimum") << "Left key" << 0 << 0;
        QTest::newRow("Right key at Max") << "Right key" << 15 << 15;
    }

    void scrollBarRaisesChangeOncePerFinishedMove()
    {
        QFETCH(QString, action);
        QFETCH(int, startValue);
        QFETCH(int, endValue);

        auto *form = keep(new ScrollBarForm);
        form->Show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        ScrollBar *bar = form->Bar;
        QCOMPARE(form->focusWidget(), bar);
        bar->setValue(startValue);
        QSignalSpy changes(bar, &ScrollBar::Change);

        QWindow *window = form->windowHandle();
        if (action == QLatin1String("right arrow"))
            QTest::mouseClick(window, Qt::LeftButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
        else if (action == QLatin1String("left arrow"))
            QTest::mouseClick(window, Qt::LeftButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarSubLine).center());
        else if (action == QLatin1String("right track"))
            QTest::mouseClick(window, Qt::LeftButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center());
        else if (action == QLatin1String("left track"))
            QTest::mouseClick(window, Qt::LeftButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarSubPage).center());
        else if (action == QLatin1String("Right key"))
            QTest::keyClick(window, Qt::Key_Right);
        else if (action == QLatin1String("Left key"))
            QTest::keyClick(window, Qt::Key_Left);
        else
            QFAIL("unknown action");

        QCOMPARE(bar->Value(), endValue);
        QCOMPARE(changes.count(), startValue == endValue ? 0 : 1);
    }

    void thumbDragRaisesOneChangeOnlyWhenLetGo()
    {
        auto *form = keep(new ScrollBarForm);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        ScrollBar *bar = form->Bar;
        QSignalSpy changes(bar, &ScrollBar::Change);

        QWindow *window = form->windowHandle();
        const QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(window, Qt::LeftButton, {}, thumb);
        for (int dx = 20; dx <= 120; dx += 20) {
            QTest::mouseMove(window, thumb + QPoint(dx, 0));
            QCOMPARE(changes.count(), 0);
            QCOMPARE(bar->Value(), 0);
        }
        QVERIFY(bar->sliderPosition() > 0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, thumb + QPoint(120, 0));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(bar->Value(), bar->sliderPosition());
        QVERIFY(bar->Value() > 0);
    }

    // Raising Max puts a held thumb back on Value, and Qt reports that as a value
    // change: the check's return pass must not run the pool's handler inside it.
    void raisingMaxWhileTheThumbIsHeldRaisesNoChange()
    {
        auto *form = keep(new ScrollBarForm);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        ScrollBar *bar = form->Bar;
        bar->setValue(2);
        QSignalSpy changes(bar, &ScrollBar::Change);

        QWindow *window = form->windowHandle();
        const QPoint thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(window, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(window, thumb + QPoint(80, 0));
        QVERIFY(bar->sliderPosition() > 2);
        bar->SetMax(bar->Max() + 1);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(bar->Value(), 2);
        QTest::mouseRelease(window, Qt::LeftButton, {}, thumb + QPoint(80, 0));
        QTest::qWait(0);
        // Whatever the release does, a Change stands for a new value.
        QCOMPARE(changes.count(), bar->Value() == 2 ? 0 : 1);
    }

    void heldScrollBarLetsGoWithoutAChangeWhenTheProgramLosesTheMouse_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("loss");
        for (const char *loss : {"hide", "minimise", "deactivate", "application", "button up"}) {
            QTest::addRow("thumb, %s", loss) << int(QStyle::SC_ScrollBarSlider) << QString::fromLatin1(loss);
            QTest::addRow("right arrow, %s", loss) << int(QStyle::SC_ScrollBarAddLine) << QString::fromLatin1(loss);
        }
        QTest::newRow("track, deactivate") << int(QStyle::SC_ScrollBarAddPage) << "deactivate";
    }

    // As a strip drag: the window system takes the mouse away and the release goes
    // elsewhere. The press ends as if let go with the thumb on Value: no Change, no
    // part left drawn pressed, no arrow or track repeating on.
    void heldScrollBarLetsGoWithoutAChangeWhenTheProgramLosesTheMouse()
    {
        QFETCH(int, part);
        QFETCH(QString, loss);
        const bool thumb = part == QStyle::SC_ScrollBarSlider;

        auto *form = keep(new ScrollBarForm);
        form->Show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        ScrollBar *bar = form->Bar;
        // A press on an arrow or the track moves the bar at once, a thumb drag only when let go.
        const int valueHeld = thumb ? 0 : 1;
        bar->setValue(valueHeld);
        const QImage looksLetGo = bar->grab().toImage();
        bar->setValue(0);
        QSignalSpy changes(bar, &ScrollBar::Change);

        QWindow *window = form->windowHandle();
        const QPoint pressAt = ScrollBarPart(bar, QStyle::SubControl(part)).center();
        QTest::mousePress(window, Qt::LeftButton, {}, pressAt);
        if (thumb) {
            QTest::mouseMove(window, pressAt + QPoint(60, 0));
            QTest::mouseMove(window, pressAt + QPoint(120, 0));
            QVERIFY(bar->sliderPosition() >= 5);
        }
        QCOMPARE(bar->Value(), valueHeld);
        const int changesHeld = int(changes.count());

        if (loss == QLatin1String("hide")) {
            form->hide();
        } else if (loss == QLatin1String("minimise")) {
            form->showMinimized();
        } else if (loss == QLatin1String("deactivate")) {
            auto *other = keep(new Form(QSize(100, 50)));
            other->Show();
            QVERIFY(QTest::qWaitForWindowActive(other));
        } else if (loss == QLatin1String("button up")) {
            moveWithTheButtonUp(window, pressAt + QPoint(0, 4));
        } else {
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        }

        QVERIFY(!bar->isSliderDown());
        QCOMPARE(bar->sliderPosition(), valueHeld);
        if (!thumb)
            QTest::qWait(600); // longer than a held arrow or track waits before it repeats
        QCOMPARE(bar->Value(), valueHeld);
        QCOMPARE(changes.count(), changesHeld);

        // Coming back: the release the program never saw, then a click on the right arrow.
        form->showNormal();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(bar->grab().toImage(), looksLetGo);
        // The pointer passes over the bar and leaves it: no part stays lit.
        moveWithTheButtonUp(window, pressAt);
        moveWithTheButtonUp(window, QPoint(3, 3));
        QCOMPARE(bar->grab().toImage(), looksLetGo);
        QTest::mouseRelease(window, Qt::LeftButton, {}, pressAt);
        QCOMPARE(bar->Value(), valueHeld);
        QCOMPARE(changes.count(), changesHeld);
        QTest::mouseClick(window, Qt::LeftButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
        QCOMPARE(bar->Value(), valueHeld + 1);
        QCOMPARE(changes.count(), changesHeld + 1);
    }

    void scrollBarOpensNoMenu_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("right click") << false;
        QTest::newRow("Menu key") << true;
    }

    void scrollBarOpensNoMenu()
    {
        QFETCH(bool, byKey);
        auto *form = keep(new ScrollBarForm);
        form->Show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        ScrollBar *bar = form->Bar;
        QCOMPARE(form->focusWidget(), bar);
        bar->setValue(5);
        QSignalSpy changes(bar, &ScrollBar::Change);
        // A menu that opens runs its own loop: close it from outside and count it.
        int menus = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&menus] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                ++menus;
                popup->close();
            }
        });
        closer.start(10);

        QWindow *window = form->windowHandle();
        if (byKey) {
            // On X11 the platform turns the Menu key into a keyboard context-menu
            // event for the focused control; offscreen does not, so send that event.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, bar->rect().center(), bar->mapToGlobal(bar->rect().center()));
            QApplication::sendEvent(QApplication::focusWidget(), &menuKey);
        } else
            QTest::mouseClick(window, Qt::RightButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center());
        QTest::qWait(50);

        QCOMPARE(menus, 0);
        QCOMPARE(bar->Value(), 5);
        QCOMPARE(changes.count(), 0);
    }

    void changingMaxMovesValueOnlyWhenLoweredBelowIt_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("newMax");
        QTest::addColumn<int>("valueAfter");
        QTest::addColumn<int>("changes");

        QTest::newRow("lowered below Value") << 10 << 5 << 5 << 1;
        QTest::newRow("lowered by one below the last position") << 15 << 14 << 14 << 1;
        QTest::newRow("lowered to Value") << 10 << 10 << 10 << 0;
        QTest::newRow("lowered, still above Value") << 3 << 9 << 3 << 0;
        QTest::newRow("raised") << 10 << 16 << 10 << 0;
        QTest::newRow("raised from zero") << 0 << 1 << 0 << 0;
    }

    void changingMaxMovesValueOnlyWhenLoweredBelowIt()
    {
        QFETCH(int, value);
        QFETCH(int, newMax);
        QFETCH(int, valueAfter);
        QFETCH(int, changes);

        auto *form = keep(new ScrollBarForm);
        form->Show();
        ScrollBar *bar = form->Bar;
        bar->setValue(value);
        bool insideSetMax = false;
        int raisedInside = 0, raisedOutside = 0;
        connect(bar, &ScrollBar::Change, this, [&] { ++(insideSetMax ? raisedInside : raisedOutside); });

        insideSetMax = true;
        bar->SetMax(newMax);
        insideSetMax = false;
        QCOMPARE(bar->Max(), newMax);
        QCOMPARE(bar->Value(), valueAfter);
        QCOMPARE(raisedInside, changes);
        QTest::qWait(0);
        QCOMPARE(raisedOutside, 0);
    }

    void timerFallsSilentOnceItsWindowIsUnloaded_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Unload") << false;
        QTest::newRow("close box") << true;
    }

    void timerFallsSilentOnceItsWindowIsUnloaded()
    {
        QFETCH(bool, byCloseBox);

        auto *form = keep(new Form(QSize(100, 50)));
        auto *timer = new TimerControl(form);
        timer->SetInterval(10);
        form->Show();
        timer->SetEnabled(true);
        QSignalSpy ticks(timer, &TimerControl::Timer);
        QTRY_VERIFY(ticks.count() >= 1);

        if (byCloseBox)
            form->close();
        else
            form->Unload();
        QVERIFY(!form->Loaded());
        ticks.clear();
        // Run the event loop without deferred deletes, so the window and its timer
        // are still there and could still tick.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!byCloseBox) // a close event's deferred delete may already have run
            QVERIFY(forms_.last());
        QCOMPARE(ticks.count(), 0);
        QTest::qWait(0);
        QVERIFY2(!forms_.last(), "the unloaded window was not deleted");
    }

    void programEndsOnlyWhenNoWindowIsLeftAfterTheHandler_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("ends");

        QTest::newRow("unload the last window") << "unload A" << true;
        QTest::newRow("close box on the last window") << "close A" << true;
        QTest::newRow("unload one of two windows") << "show B, unload A" << false;
        QTest::newRow("unload, then show another window") << "unload A, show B" << false;
        QTest::newRow("unload both windows") << "show B, unload A, unload B" << true;
    }

    void programEndsOnlyWhenNoWindowIsLeftAfterTheHandler()
    {
        QFETCH(QString, handler);
        QFETCH(bool, ends);

        auto *a = keep(new Form(QSize(100, 50)));
        auto *b = keep(new Form(QSize(100, 50)));
        a->Show();
        QTest::qWait(0);
        const auto *program = qobject_cast<Program *>(qApp);
        QSignalSpy ended(program, &Program::Ended);
        QVERIFY(ended.isValid());

        // The handler runs from the event loop, as a click would run it.
        QTimer::singleShot(0, this, [&] {
            for (const QString &step : handler.split(QStringLiteral(", "))) {
                Form *form = step.endsWith(QLatin1Char('A')) ? a : b;
                if (step.startsWith(QLatin1String("show")))
                    form->Show();
                else if (step.startsWith(QLatin1String("unload")))
                    form->Unload();
                else
                    form->close();
                QCOMPARE(ended.count(), 0); // never while the handler runs
            }
        });
        QTest::qWait(50);
        QCOMPARE(ended.count(), ends ? 1 : 0);
        QCOMPARE(program->AnyWindowLoaded(), !ends);
    }

    void showOnAnUnloadedWindowRaisesLoadInsideTheCall_data()
    {
        QTest::addColumn<bool>("loadShowsTheWindow");
        QTest::newRow("Load handler leaves the showing to Show") << false;
        QTest::newRow("Load handler shows the window itself") << true;
    }

    void showOnAnUnloadedWindowRaisesLoadInsideTheCall()
    {
        QFETCH(bool, loadShowsTheWindow);

        auto *form = keep(new Form(QSize(100, 50)));
        bool insideShow = false;
        int loads = 0, loadsInsideShow = 0;
        bool visibleAfterInnerShow = false;
        connect(form, &Form::Load, this, [&] {
            ++loads;
            loadsInsideShow += insideShow ? 1 : 0;
            QVERIFY(form->Loaded());
            QVERIFY(!form->isVisible());
            if (loadShowsTheWindow) {
                form->Show();
                visibleAfterInnerShow = form->isVisible();
            }
        });

        QVERIFY(!form->Loaded());
        insideShow = true;
        form->Show();
        insideShow = false;
        QCOMPARE(loads, 1);
        QCOMPARE(loadsInsideShow, 1);
        QVERIFY(form->isVisible());
        QCOMPARE(visibleAfterInnerShow, loadShowsTheWindow);

        form->Show();
        QCOMPARE(loads, 1);
    }

    void heldKeyClicksAButtonOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marked"); // false: X's repeats as a release and a press of one moment, unmarked
        QTest::addColumn<int>("pressLag"); // ms between a repeat's release and its press reaching the program

        QTest::newRow("Return, repeats marked") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r" << true << 0;
        QTest::newRow("Return, repeats unmarked") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r" << false << 0;
        QTest::newRow("Return, repeats unmarked, presses late") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r" << false << 20;
        QTest::newRow("Enter on the keypad, repeats unmarked") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << false << 0;
        QTest::newRow("Space, repeats marked") << int(Qt::Key_Space) << int(Qt::NoModifier) << " " << true << 0;
        QTest::newRow("Space, repeats unmarked") << int(Qt::Key_Space) << int(Qt::NoModifier) << " " << false << 0;
        QTest::newRow("Space, repeats unmarked, presses late") << int(Qt::Key_Space) << int(Qt::NoModifier) << " " << false << 20;
    }

    // A key held on a button clicks it once: Enter on its first press, Space on its last
    // release, as a learner's single press of either does; never on a repeat. Two quick
    // presses then click twice.
    void heldKeyClicksAButtonOnce()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, marked);
        QFETCH(int, pressLag);
        const bool clicksOnPress = key != Qt::Key_Space;

        auto *form = keep(new ButtonForm);
        form->Show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(form->focusWidget(), form->Button);
        QSignalSpy clicks(form->Button, &PushButton::Click);
        QWindow *window = form->windowHandle();
        const auto send = [&](QEvent::Type type, quint64 at, bool repeat) {
            sendKeyAsX(window, type, key, Qt::KeyboardModifiers(modifiers), text, at, repeat);
        };

        // Held from 1000 ms, repeating from 1660 ms each 40 ms, let go at 2300 ms.
        send(QEvent::KeyPress, 1000, false);
        QCOMPARE(clicks.count(), clicksOnPress ? 1 : 0);
        for (quint64 at = 1660; at < 2300; at += 40) {
            send(QEvent::KeyRelease, at, marked);
            if (pressLag > 0)
                QTest::qWait(pressLag);
            send(QEvent::KeyPress, at, marked);
        }
        QTest::qWait(2 * KeyRepeatMarker::HoldBackMs);
        QCOMPARE(clicks.count(), clicksOnPress ? 1 : 0);
        send(QEvent::KeyRelease, 2300, false);
        QTRY_COMPARE(clicks.count(), 1);
        QTest::qWait(2 * KeyRepeatMarker::HoldBackMs);
        QCOMPARE(clicks.count(), 1);

        // Two quick presses, a tenth of a second apart.
        for (quint64 at : {5000, 5100}) {
            send(QEvent::KeyPress, at, false);
            send(QEvent::KeyRelease, at + 50, false);
        }
        QTRY_COMPARE(clicks.count(), 3);
        QTest::qWait(2 * KeyRepeatMarker::HoldBackMs);
        QCOMPARE(clicks.count(), 3);
    }

    void messageBoxShowsItsTextWithLineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<int>("shownIcon");

        const int information = int(MessageBox::Icon::Information);
        const int exclamation = int(MessageBox::Icon::Exclamation);
        QTest::newRow("one line") << "Имате грешни отговори." << exclamation << "Имате грешни отговори."
                                  << int(QMessageBox::Warning);
        QTest::newRow("CR LF between lines") << "Поздравления!\r\nВреме" << information << "Поздравления!\nВреме"
                                             << int(QMessageBox::Information);
        QTest::newRow("two CR LF make an empty line") << "a \r\n\r\nb." << information << "a \n\nb."
                                                      << int(QMessageBox::Information);
    }

    void messageBoxShowsItsTextWithLineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(QString, shownText);
        QFETCH(int, shownIcon);

        auto *owner = keep(new Form(QSize(100, 50)));
        owner->Show();
        ShownMessage seen;
        int buttons = 0;
        bool modal = false;
        AnswerNextMessageBox(&seen, [&] {
            const auto *box = qobject_cast<const QMessageBox *>(QApplication::activeModalWidget());
            buttons = int(box->buttons().size());
            modal = box->isModal() && box->windowModality() == Qt::ApplicationModal;
        });
        MessageBox::Show(owner, text, MessageBox::Icon(icon));

        QVERIFY(seen.shown);
        QCOMPARE(seen.text, shownText);
        QCOMPARE(seen.icon, shownIcon);
        QCOMPARE(seen.title, QString());
        QCOMPARE(buttons, 1);
        QVERIFY(modal);
    }

    void messageBoxAnswersOnlyAFreshPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flagged"); // false: each repeat comes as a release and a press of one moment

        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r" << true;
        QTest::newRow("Return, repeats not flagged") << int(Qt::Key_Return) << int(Qt::NoModifier) << "\r" << false;
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << " " << true;
        QTest::newRow("Space, repeats not flagged") << int(Qt::Key_Space) << int(Qt::NoModifier) << " " << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "\x1b" << true;
    }

    // A key held on the check button repeats into the box that its first press opened:
    // the repeats must not close it before the learner could read it. X sends each
    // repeat as a release and a press stamped with the same moment; Qt marks the pair
    // as a repeat only when both reach it together, which a busy machine can prevent.
    void messageBoxAnswersOnlyAFreshPress()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, flagged);

        auto *owner = keep(new Form(QSize(100, 50)));
        owner->Show();
        StrayBoxes strays; // closes a box the keys leave open, so that a fault cannot hang the test
        strays.Pause();
        bool openAfterRepeats = false, closedByFreshPress = false;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && QTest::qWaitForWindowActive(box)) {
                const auto send = [&](QEvent::Type type, quint64 at, bool autoRepeat) {
                    sendKeyAsX(box->windowHandle(), type, key, Qt::KeyboardModifiers(modifiers), text, at, autoRepeat);
                };
                // The key went down at 1000 ms, before the box opened, and repeats each 40 ms.
                for (quint64 at = 1660; at < 1800 && box->isVisible(); at += 40) {
                    send(QEvent::KeyRelease, at, flagged);
                    send(QEvent::KeyPress, at, flagged);
                }
                send(QEvent::KeyRelease, 1810, false);
                openAfterRepeats = box->isVisible();
                if (openAfterRepeats) {
                    send(QEvent::KeyPress, 2500, false);
                    send(QEvent::KeyRelease, 2600, false);
                    // Space answers on its release, which waits a moment for a repeat's press.
                    closedByFreshPress = QTest::qWaitFor([box] { return !box->isVisible(); }, 1000);
                }
            }
            strays.Resume();
        });
        MessageBox::Show(owner, QStringLiteral("Имате грешни отговори."), MessageBox::Icon::Exclamation);

        QVERIFY(openAfterRepeats);
        QVERIFY(closedByFreshPress);
        QCOMPARE(strays.Count(), 0);
    }
};

VESTRANE_TEST_MAIN(ToolkitTest)
#include "tst_toolkit.moc"
