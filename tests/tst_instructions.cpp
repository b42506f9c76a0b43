// The instruction window and the start and end of the program: what the learner sees
// first, how OK hands over to the board, and when the program ends.

#include "board/pazzel.h"
#include "instructions/form8.h"
#include "testsupport.h"
#include "toolkit/label.h"
#include "toolkit/pushbutton.h"
#include "toolkit/timercontrol.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

#include <functional>

namespace {

// Scans all top-level widgets, hidden ones included, so a board counts as opened even before it is
// shown.
QList<Pazzel *> boards()
{
    QList<Pazzel *> found;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (auto *board = qobject_cast<Pazzel *>(window))
            found.append(board);
    return found;
}

// Notes whether the instruction window was still on screen when a board was first shown.
class HandOverWatcher : public QObject
{
public:
    // Filtering the whole application lets it see a board's Show event before the board handles
    // it; the destructor removes the filter when the watcher leaves scope.
    explicit HandOverWatcher(QWidget *instructions)
        : instructions_(instructions)
    {
        qApp->installEventFilter(this);
    }
    ~HandOverWatcher() override { qApp->removeEventFilter(this); }

    bool boardShown = false;
    bool bothVisible = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first Show of any Pazzel is recorded; later ones leave both flags as they are.
        if (event->type() == QEvent::Show && qobject_cast<Pazzel *>(watched) && !boardShown) {
            boardShown = true;
            // The QPointer is null once the instructions are deleted, which counts as not visible.
            bothVisible = instructions_ && instructions_->isVisible();
        }
        // Returning false lets every event go on to its target unchanged.
        return false;
    }

private:
    QPointer<QWidget> instructions_;
};

// Every pixel of the window outside the OK button: the picture at the top left at its
// own size, the background colour everywhere else.
void verifyPictureAtTopLeft(Form8 *form)
{
    const QImage picture =
        QImage(QStringLiteral(":/pictures/instructions.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(650, 230));
    const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), form->size());
    const QRgb background = form->palette().color(QPalette::Window).rgb();
    QVERIFY(background != qRgb(255, 255, 255)); // else the edge checks below would prove nothing
    // The OK button covers part of the picture's foot (columns 272-362, rows 192-220), so its
    // pixels are skipped.
    const QRect button = form->Command1->geometry();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (button.contains(x, y))
                continue;
            // With the 650 x 230 picture in a 651 x 231 window, column 650 and row 230 must show
            // the background colour, as must everything past the picture after enlarging.
            const bool onPicture = x < picture.width() && y < picture.height();
            const QRgb expected = onPicture ? picture.pixel(x, y) : background;
            if (shot.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, expected #%4 (%5)")
                                     .arg(x).arg(y)
                                     .arg(shot.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                                     .arg(expected & 0xffffff, 6, 16, QLatin1Char('0'))
                                     .arg(onPicture ? "picture" : "background")));
        }
    }
}

} // namespace

class InstructionsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void onlyTheInstructionsOpenWithTheFocusOnOk();
    void okOpensTheBoardAfterTheInstructionsClose_data();
    void okOpensTheBoardAfterTheInstructionsClose();
    void escapeDoesNothing();
    void pictureFillsAllButTheLastColumnAndRow();
    void resizingMovesNothing_data();
    void resizingMovesNothing();
    void programGoesOnWhileTheBoardTakesOver();
    void closingTheInstructionsEndsTheProgramWithoutABoard();

private:
    Form8 *openInstructions();

    // Tracks the form opened last; it turns null when that form is deleted, which lets tests see
    // the unloaded window go.
    QPointer<Form8> form_;
};

Form8 *InstructionsTest::openInstructions()
{
    // The form has no parent; cleanup deletes it if it is still there.
    form_ = new Form8;
    form_->Show();
    return form_;
}

void InstructionsTest::cleanup()
{
    // Runs after each test function and deletes every top-level window that is a Form, whatever
    // the test left open.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (qobject_cast<Form *>(window))
            delete window;
    // Let a pending end-of-program check run now, not in the next test.
    QTest::qWait(1);
}

void InstructionsTest::onlyTheInstructionsOpenWithTheFocusOnOk()
{
    Form8 *form = openInstructions();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QVERIFY(form->Loaded());
    QCOMPARE(form->windowTitle(), QStringLiteral("Vestrane"));
    QCOMPARE(QApplication::focusWidget(), form->Command1);
    QVERIFY(boards().isEmpty());

    // The window's centre must lie within one pixel of the available area's centre, allowing for
    // rounding when the sizes differ by an odd number.
    const QRect screen = form->screen()->availableGeometry();
    QVERIFY(qAbs(form->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(form->geometry().center().y() - screen.center().y()) <= 1);
}

void InstructionsTest::okOpensTheBoardAfterTheInstructionsClose_data()
{
    // Each row presses OK another way; the key clicks go to the window and so reach the focused
    // widget, the OK button.
    QTest::addColumn<std::function<void(Form8 *)>>("pressOk");
    QTest::newRow("space") << std::function<void(Form8 *)>(
        [](Form8 *form) { QTest::keyClick(form->windowHandle(), Qt::Key_Space); });
    QTest::newRow("return") << std::function<void(Form8 *)>(
        [](Form8 *form) { QTest::keyClick(form->windowHandle(), Qt::Key_Return); });
    // Keypad Enter is sent with KeypadModifier, as a real keypad key arrives.
    QTest::newRow("keypad enter") << std::function<void(Form8 *)>(
        [](Form8 *form) { QTest::keyClick(form->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier); });
    QTest::newRow("mouse") << std::function<void(Form8 *)>(
        [](Form8 *form) { QTest::mouseClick(form->Command1, Qt::LeftButton); });
}

void InstructionsTest::okOpensTheBoardAfterTheInstructionsClose()
{
    QFETCH(std::function<void(Form8 *)>, pressOk);
    Form8 *form = openInstructions();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Made after the form is exposed and kept until the function returns, so it records only what
    // pressing OK causes.
    const HandOverWatcher watcher(form);

    // The checks follow at once without waiting, so the board must be loaded and shown within the
    // key's or click's own handling.
    pressOk(form);

    QVERIFY(watcher.boardShown);
    // False means the instructions were hidden before the board was first shown.
    QVERIFY(!watcher.bothVisible);
    // The unloaded window may already be gone: the key's own event processing deletes it.
    QVERIFY(form_.isNull() || (!form_->Loaded() && !form_->isVisible()));
    const QList<Pazzel *> opened = boards();
    QCOMPARE(opened.size(), 1);
    Pazzel *board = opened.first();
    QVERIFY(board->Loaded());
    QVERIFY(board->isVisible());
    QVERIFY(board->Timer1->Enabled());
    QCOMPARE(board->lbTimer->Caption(), QStringLiteral("00:00:00"));
    // Keeps processing events until the deferred deletion clears form_, or fails after its
    // timeout.
    QTRY_VERIFY(form_.isNull()); // the unloaded window goes away
}

void InstructionsTest::escapeDoesNothing()
{
    Form8 *form = openInstructions();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QSignalSpy ended(qobject_cast<Program *>(qApp), &Program::Ended);

    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    // A short event-loop pause lets any queued reaction to Escape run before the checks.
    QTest::qWait(20);

    QVERIFY(!form_.isNull());
    QVERIFY(form->Loaded());
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget(), form->Command1);
    QVERIFY(boards().isEmpty());
    QCOMPARE(ended.count(), 0);
}

void InstructionsTest::pictureFillsAllButTheLastColumnAndRow()
{
    Form8 *form = openInstructions();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // One column and one row larger than the 650 x 230 picture.
    QCOMPARE(form->size(), QSize(651, 231));
    QCOMPARE(form->Command1->geometry(), QRect(272, 192, 91, 29));
    verifyPictureAtTopLeft(form);
}

void InstructionsTest::resizingMovesNothing_data()
{
    QTest::addColumn<QSize>("size");
    // 400 x 225 still holds the button's right edge at 362 and bottom at 220; 300 x 120 cuts it
    // off in both directions.
    QTest::newRow("larger") << QSize(900, 420);
    QTest::newRow("smaller, button still whole") << QSize(400, 225);
    QTest::newRow("smaller, button cut off") << QSize(300, 120);
}

void InstructionsTest::resizingMovesNothing()
{
    QFETCH(QSize, size);
    Form8 *form = openInstructions();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    form->resize(size);
    // Polls because the window system may apply the resize later.
    QTRY_COMPARE(form->size(), size);

    QCOMPARE(form->Command1->geometry(), QRect(272, 192, 91, 29));
    // The grabbed window sets the area compared, so after shrinking only the still-shown part of
    // the picture is checked.
    verifyPictureAtTopLeft(form);
}

void InstructionsTest::programGoesOnWhileTheBoardTakesOver()
{
    Form8 *form = openInstructions();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const auto *program = qobject_cast<Program *>(qApp);
    QSignalSpy ended(program, &Program::Ended);

    // click() runs the handler directly, without a mouse or key event.
    form->Command1->click();
    // Between the unload and the board's load no window is loaded; the program
    // decides only once the handler has returned, and by then the board is there.
    QTRY_VERIFY(form_.isNull());
    // A further pause so an end-of-program check queued by the unload has had its chance to run.
    QTest::qWait(20);

    QCOMPARE(ended.count(), 0);
    QCOMPARE(boards().size(), 1);
    QVERIFY(program->AnyWindowLoaded());
}

void InstructionsTest::closingTheInstructionsEndsTheProgramWithoutABoard()
{
    Form8 *form = openInstructions();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QSignalSpy ended(qobject_cast<Program *>(qApp), &Program::Ended);

    // close() returns true when the close was accepted.
    QVERIFY(form->close());
    QCOMPARE(ended.count(), 0); // not inside the close: once the event loop runs
    QVERIFY(!form->Loaded());

    // Exactly one Ended once the event loop has run.
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(boards().isEmpty());
    QTRY_VERIFY(form_.isNull());
}

VESTRANE_TEST_MAIN(InstructionsTest)
#include "tst_instructions.moc"
