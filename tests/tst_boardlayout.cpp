// The board as the learner first sees it: where every control stands, what shows,
// how the keyboard walks through it, and what the load leaves behind.

#include "board/pazzel.h"
#include "testsupport.h"
#include "toolkit/label.h"
#include "toolkit/line.h"
#include "toolkit/picturebox.h"
#include "toolkit/pushbutton.h"
#include "toolkit/scrollbar.h"
#include "toolkit/timercontrol.h"

#include <QApplication>
#include <QAbstractButton>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QDateTime startOfLesson(QDate(2026, 3, 1), QTime(9, 15, 30), QTimeZone::utc());

// The control a table row names: "Title" 3 is slot 3, "Line" 1 is Line1.
QWidget *control(Pazzel &board, const QString &name, int index)
{
    if (name == QLatin1String("Title"))
        return &board.Title(index);
    if (name == QLatin1String("FullTitle"))
        return &board.FullTitle(index);
    if (name == QLatin1String("Line"))
        return board.Lines.at(std::size_t(index - 1));
    if (name == QLatin1String("EmptyWhite"))
        return board.EmptyWhite;
    if (name == QLatin1String("Picture1"))
        return board.Picture1;
    if (name == QLatin1String("HScroll"))
        return board.HScroll;
    if (name == QLatin1String("End"))
        return board.End;
    if (name == QLatin1String("lbTimer"))
        return board.lbTimer;
    return nullptr;
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    if (const auto *box = qobject_cast<const PictureBox *>(widget))
        return QStringLiteral("%1(%2)").arg(box->Name()).arg(box->Index());
    return QString::fromLatin1(widget->metaObject()->className());
}

// Where the window's visible picture boxes stand: they hide whatever lies beneath.
QList<QRect> visibleBoxes(const Pazzel &board)
{
    QList<QRect> boxes;
    for (const PictureBox *box : board.findChildren<PictureBox *>())
        if (box->isVisible())
            boxes.append(box->geometry());
    return boxes;
}

QList<QPoint> purePixels(const QImage &image, QRgb colour)
{
    QList<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                found.append(QPoint(x, y));
    return found;
}

// Remembers what the board looked like at the moment it was first shown.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(Pazzel *board)
        : board_(board)
    {
        board->installEventFilter(this);
    }

    bool seen = false;
    bool redLineVisible = false;
    bool everyStripNumbered = false;
    bool timerEnabled = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == board_ && event->type() == QEvent::Show && !seen) {
            seen = true;
            redLineVisible = !SnapshotOf(*board_).redLines.isEmpty();
            everyStripNumbered = true;
            for (int j = 0; j < 16; ++j)
                everyStripNumbered = everyStripNumbered && board_->FullTitle(j).Tag() == QString::number(j + 1);
            timerEnabled = board_->Timer1->Enabled();
        }
        return false;
    }

private:
    Pazzel *board_;
};

// A clock that notes, at its first reading, how far the board had got.
class WitnessClock final : public Clock
{
public:
    QDateTime Now() const override
    {
        if (!read_) {
            read_ = true;
            windowVisibleAtFirstReading = board && board->isVisible();
            timerEnabledAtFirstReading = board && board->Timer1->Enabled();
        }
        return startOfLesson;
    }
    bool Read() const { return read_; }

    const Pazzel *board = nullptr;
    mutable bool windowVisibleAtFirstReading = false;
    mutable bool timerEnabledAtFirstReading = false;

private:
    mutable bool read_ = false;
};

} // namespace

class BoardLayoutTest : public QObject
{
    Q_OBJECT

private:
    // A board opened the way the instruction window opens it.
    Pazzel *openBoard()
    {
        clock_ = std::make_shared<ManualClock>(startOfLesson);
        board_ = new Pazzel(clock_);
        board_->Show();
        return board_;
    }

    std::shared_ptr<ManualClock> clock_;
    QPointer<Pazzel> board_;

private slots:
    void cleanup()
    {
        delete board_;
        QTest::qWait(0); // let end-of-program checks of this test run out here
    }

    void everyControlStandsAtItsPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<bool>("sunkenBorder");

        for (int i = 0; i < 16; ++i)
            QTest::addRow("slot %d", i) << "Title" << i << SlotArea(i) << true;
        for (int i = 0; i <= 16; ++i)
            QTest::addRow("pool strip %d", i) << "FullTitle" << i << PoolArea << true;
        QTest::newRow("EmptyWhite") << "EmptyWhite" << 0 << EmptyWhiteArea << true;
        QTest::newRow("tool box") << "Picture1" << 0 << ToolBoxArea << true;
        QTest::newRow("scroll bar") << "HScroll" << 0 << ScrollBarArea << false;
        QTest::newRow("check button") << "End" << 0 << CheckButtonArea << false;
        QTest::newRow("clock label") << "lbTimer" << 0 << ClockLabelArea << false;
    }

    void everyControlStandsAtItsPlace()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QRect, outer);
        QFETCH(bool, sunkenBorder);

        Pazzel *board = openBoard();
        QWidget *widget = control(*board, name, index);
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), board);
        QCOMPARE(widget->geometry(), outer);
        if (auto *box = qobject_cast<PictureBox *>(widget)) {
            QCOMPARE(box->Name(), name);
            if (name == QLatin1String("Title") || name == QLatin1String("FullTitle"))
                QCOMPARE(box->Index(), index);
        }
        if (sunkenBorder) {
            // The picture, from its top left corner, fills the box inside a two-pixel
            // border that lies sunken: its top and left edges in one shade, its bottom
            // and right edges in a lighter one.
            auto *box = qobject_cast<PictureBox *>(widget);
            QVERIFY(box);
            const QImage seen = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect inside = seen.rect().adjusted(2, 2, -2, -2);
            const QImage picture = box->Picture().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(seen.copy(inside), picture.copy(QRect(QPoint(0, 0), inside.size())));
            const QRgb shadow = seen.pixel(2, 0);
            const QRgb light = seen.pixel(2, seen.height() - 1);
            QVERIFY2(qGray(shadow) < qGray(light), "the border is not sunken");
            for (int edge = 0; edge < 2; ++edge) {
                const int far = seen.width() - 1 - edge, low = seen.height() - 1 - edge;
                for (int x = 2; x < seen.width() - 2; ++x) {
                    QCOMPARE(seen.pixel(x, edge), shadow);
                    QCOMPARE(seen.pixel(x, low), light);
                }
                for (int y = 2; y < seen.height() - 2; ++y) {
                    QCOMPARE(seen.pixel(edge, y), shadow);
                    QCOMPARE(seen.pixel(far, y), light);
                }
            }
        }
    }

    void connectorLineIsDrawnFromItsFirstPointWhicheverWayItRuns_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");

        for (int i = 0; i < 16; ++i)
            QTest::addRow("Line%d", i + 1) << i + 1 << ConnectorLines[i].first << ConnectorLines[i].second;
    }

    // Read off the window as shown: one pixel of the line on each step along its
    // longer axis, from its first point up to but not including its last, wherever
    // no picture box covers it. The lines that run up or to the left matter most: a
    // line widget sized by a normalized rectangle from its first point to its last
    // cuts off their first pixels.
    void connectorLineIsDrawnFromItsFirstPointWhicheverWayItRuns()
    {
        QFETCH(int, line);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);

        Pazzel *board = openBoard();
        Line *connector = board->Lines.at(std::size_t(line - 1));
        QVERIFY(connector->Visible());
        QVERIFY(connector->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Beneath every picture box: earlier among the window's children.
        const QObjectList stack = board->children();
        const qsizetype lineAt = stack.indexOf(connector);
        for (const QObject *child : stack) {
            if (qobject_cast<const PictureBox *>(child))
                QVERIFY2(stack.indexOf(child) > lineAt, qPrintable(child->objectName()));
        }

        const QImage window = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb ink = board->palette().color(QPalette::WindowText).rgb();
        const QList<QRect> boxes = visibleBoxes(*board);
        auto covered = [&](QPoint pixel) {
            return std::any_of(boxes.cbegin(), boxes.cend(), [pixel](const QRect &box) { return box.contains(pixel); });
        };
        const QRect span(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                         QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
        const bool alongX = span.width() >= span.height();
        auto major = [alongX](QPoint p) { return alongX ? p.x() : p.y(); };
        auto minor = [alongX](QPoint p) { return alongX ? p.y() : p.x(); };
        const int first = major(from), last = major(to);
        const int step = last > first ? 1 : -1;
        int uncovered = 0;
        for (int along = first; along != last; along += step) {
            // The ideal line passes here; its pixel lies at most one off it, and no
            // other connector line comes that close.
            const int ideal = qRound(minor(from) + double(along - first) * (minor(to) - minor(from)) / (last - first));
            QList<QPoint> inked;
            bool anyCovered = false;
            for (int across = ideal - 1; across <= ideal + 1; ++across) {
                const QPoint pixel = alongX ? QPoint(along, across) : QPoint(across, along);
                if (covered(pixel))
                    anyCovered = true;
                else if (window.pixel(pixel) == ink)
                    inked.append(pixel);
            }
            const QString where = QStringLiteral("%1 %2: %3 pixels inked").arg(alongX ? "x" : "y").arg(along).arg(inked.size());
            if (along == first && !covered(from))
                QVERIFY2(inked == QList<QPoint>{from}, qPrintable(where + QStringLiteral(", not the first point")));
            else if (!anyCovered)
                QVERIFY2(inked.size() == 1, qPrintable(where));
            else
                QVERIFY2(inked.size() <= 1, qPrintable(where));
            uncovered += anyCovered ? 0 : 1;
        }
        QVERIFY(uncovered > 0);
        if (!covered(to))
            QVERIFY2(window.pixel(to) != ink, "the last point is drawn");
    }

    void noConnectorLineShowsOverAPictureBox()
    {
        // Each line ends inside the border of a slot or of the tool box; where it
        // runs under a box the window must show the box exactly as the box draws itself.
        Pazzel *board = openBoard();
        const QImage window = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QList<PictureBox *> boxes{board->Picture1, &board->FullTitle(0)};
        for (int i = 0; i < 16; ++i)
            boxes.append(&board->Title(i));
        for (PictureBox *box : boxes) {
            const QImage alone = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(window.copy(box->geometry()), alone);
        }
    }

    void redLinesLieInsideTheirSlots_data()
    {
        QTest::addColumn<int>("slot");
        for (int i = 0; i < 16; ++i)
            QTest::addRow("slot %d", i) << i;
    }

    void redLinesLieInsideTheirSlots()
    {
        QFETCH(int, slot);
        const auto [x1, x2, y] = RedLineSpans[std::size_t(slot)];

        Pazzel *board = openBoard();
        PictureBox &title = board->Title(slot);
        Line &red = board->RedLine(slot);
        QCOMPARE(red.parentWidget(), &title);
        red.SetVisible(true);

        // The slot's inner area starts 2 px inside its border.
        const QImage withBlank = title.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QList<QPoint> painted = purePixels(withBlank, qRgb(255, 0, 0));
        QCOMPARE(painted.size(), x2 - x1);
        QCOMPARE(painted.first(), QPoint(x1 + 2, y + 2));
        QCOMPARE(painted.last(), QPoint(x2 - 1 + 2, y + 2));

        // A placed caption does not move the line, nor cover it.
        title.SetPicture(board->FullTitle(slot).Picture());
        const QImage withCaption = title.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(title.size(), StripBoxSize);
        for (const QPoint &pixel : painted)
            QCOMPARE(withCaption.pixel(pixel), qRgb(255, 0, 0));
    }

    void windowHasItsTitleIconAndClientArea()
    {
        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowExposed(board));
        QVERIFY(board->isWindow());
        QCOMPARE(board->size(), QSize(796, 541));
        QCOMPARE(board->windowTitle(), QString("Vestrane"));
        QVERIFY(!board->windowIcon().isNull());
        QCOMPARE(board->geometry().center(), board->screen()->availableGeometry().center());
    }

    // The time stands at the top of its box, in a single dark line on the button
    // ground. Its digits fill the inside from border to border, so none of them hides
    // under the border; at that width, right and left alignment look the same.
    void clockShowsItsTimeAtTheTopOfAThinDarkBox()
    {
        Pazzel *board = openBoard();
        const QImage window = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb ground = board->lbTimer->palette().color(QPalette::Button).rgb();
        const QRgb dark = board->lbTimer->palette().color(QPalette::ButtonText).rgb();
        const QRect box = ClockLabelArea;
        const QRect inside = box.adjusted(1, 1, -1, -1);
        for (int x = box.left(); x <= box.right(); ++x) {
            QCOMPARE(window.pixel(x, box.top()), dark);
            QCOMPARE(window.pixel(x, box.bottom()), dark);
            if (x > box.left() && x < box.right()) { // the text leaves these rows clear
                QCOMPARE(window.pixel(x, inside.top()), ground);
                QCOMPARE(window.pixel(x, inside.bottom()), ground);
            }
        }
        for (int y = box.top(); y <= box.bottom(); ++y) {
            QCOMPARE(window.pixel(box.left(), y), dark);
            QCOMPARE(window.pixel(box.right(), y), dark);
        }

        const QRect ink = InkBounds(window, ground, inside);
        QCOMPARE(ink.left(), inside.left());
        QCOMPARE(ink.right(), inside.right());
        const int above = ink.top() - inside.top(), below = inside.bottom() - ink.bottom();
        QVERIFY2(above + 2 <= below, qPrintable(QStringLiteral("%1 rows above the time, %2 below").arg(above).arg(below)));
    }

    void checkButtonHasTheFocusWhenTheBoardOpens()
    {
        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowActive(board));
        QCOMPARE(board->focusWidget(), board->End);
        QCOMPARE(QApplication::focusWidget(), board->End);
    }

    void tabWalksTheVisibleControlsInTabIndexOrder_data()
    {
        QTest::addColumn<int>("shownStrip");
        QTest::newRow("first strip, between the columns") << 0;
        QTest::newRow("a later strip, after the right column") << 5;
        QTest::newRow("the last strip") << 15;
    }

    void tabWalksTheVisibleControlsInTabIndexOrder()
    {
        QFETCH(int, shownStrip);

        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowActive(board));
        board->FullTitle(0).SetVisible(false);
        board->FullTitle(shownStrip).SetVisible(true);

        std::vector<std::pair<int, QWidget *>> expected{{2, board->Picture1}, {12, board->HScroll}};
        for (int i = 0; i < 16; ++i)
            expected.emplace_back(i < 8 ? 3 + i : 5 + i, &board->Title(i));
        expected.emplace_back(shownStrip == 0 ? 11 : 20 + shownStrip, &board->FullTitle(shownStrip));
        std::sort(expected.begin(), expected.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        expected.emplace_back(0, board->End); // and round again

        QCOMPARE(board->focusWidget(), board->End);
        for (const auto &[tabIndex, widget] : expected) {
            QTest::keyClick(board->windowHandle(), Qt::Key_Tab);
            QVERIFY2(board->focusWidget() == widget,
                     qPrintable(QStringLiteral("expected TabIndex %1, focus is on %2")
                                    .arg(tabIndex)
                                    .arg(describe(board->focusWidget()))));
        }
    }

    void spaceOrEnterOnTheFocusedCheckButtonClicksIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void spaceOrEnterOnTheFocusedCheckButtonClicksIt()
    {
        QFETCH(int, key);

        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowActive(board));
        QSignalSpy clicks(board->End, &PushButton::Click);
        ShownMessage seen;
        // Armed at the release, just before the click opens the check's box: the
        // window-level key click runs the event loop between press and release.
        connect(
            board->End, &QAbstractButton::released, this, [&seen] { AnswerNextMessageBox(&seen); },
            Qt::SingleShotConnection);
        QTest::keyClick(board->windowHandle(), Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(seen.shown);
    }

    void enterElsewhereDoesNotClickTheCheckButton()
    {
        Pazzel *board = openBoard();
        QVERIFY(QTest::qWaitForWindowActive(board));
        // A wrong click shows as a count; its box is closed.
        StrayBoxes boxes;
        QSignalSpy clicks(board->End, &PushButton::Click);
        board->HScroll->setFocus();
        QCOMPARE(board->focusWidget(), board->HScroll);
        QTest::keyClick(board->windowHandle(), Qt::Key_Return);
        QTest::keyClick(board->windowHandle(), Qt::Key_Escape);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(boxes.Count(), 0);
    }

    // What the learner first sees, and the exercise behind it: every slot empty and
    // blank, every strip in the pool in order with the first one shown, no red line,
    // the clock at zero and running from the moment of the load.
    void loadShowsAFreshExercise()
    {
        Pazzel *board = openBoard();
        QVERIFY(board->isVisible());
        QCOMPARE(SnapshotOf(*board).ToString(),
                 QString("slots - | pool 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | value 0 max 15 | shown 0 visible 0"));
        VERIFY_BOARD_RULES(*board);
        QVERIFY(SamePicture(board->EmptyWhite->Picture(), QPixmap(QStringLiteral(":/pictures/blank.bmp"))));
        for (int i = 0; i < 16; ++i)
            QVERIFY2(board->Title(i).isVisible(), qPrintable(QString::number(i)));
        QVERIFY(board->Picture1->isVisible());
        QVERIFY(board->HScroll->isVisible());
        QVERIFY(board->End->isVisible());
        QCOMPARE(board->End->text(), QString("OK"));
        QVERIFY(board->lbTimer->isVisible());
        QCOMPARE(board->lbTimer->Caption(), QString("00:00:00"));

        QVERIFY(board->State().firstTry);
        QVERIFY(board->Timer1->Enabled());
        QCOMPARE(board->State().startInstant, clock_->Now());
    }

    void loadShowsTheBoardBeforeTheClockStarts()
    {
        auto clock = std::make_shared<WitnessClock>();
        QPointer<Pazzel> board = new Pazzel(clock);
        clock->board = board;
        ShowWatcher watcher(board);
        board->Show();

        QVERIFY(watcher.seen);
        QVERIFY2(!watcher.redLineVisible, "a red line was visible when the board appeared");
        QVERIFY2(watcher.everyStripNumbered, "a pool strip had no strip number when the board appeared");
        QVERIFY2(!watcher.timerEnabled, "the timer ran before the board appeared");
        QVERIFY(clock->Read());
        QVERIFY2(clock->windowVisibleAtFirstReading, "the start instant was taken before the board appeared");
        QVERIFY(clock->timerEnabledAtFirstReading);
        QCOMPARE(board->State().startInstant, startOfLesson);
        delete board;
    }
};

VESTRANE_TEST_MAIN(BoardLayoutTest)
#include "tst_boardlayout.moc"
