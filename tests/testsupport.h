#pragma once

#include "toolkit/clock.h"
#include "toolkit/program.h"

class Pazzel;
class QScrollBar;
class QWidget;

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStyle>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimeZone>

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

// The board as laid out, in client-area pixels. The tests keep these apart from the
// board's own tables, so that a control that moves fails a test. Every unit test takes
// them from here. The end-to-end script (e2e/e2e.sh) keeps its own copy, for the
// shell, of the slot places, the red lines, the answer key, the board's size, the
// places of the pool strip and the scroll bar, and points on the check button and on
// the scroll bar's arrow and thumb; it also holds openbox's frame sizes, which only
// it needs.

// The top left corner of each answer slot, slot 0 to 15.
constexpr std::array<QPoint, 16> SlotPlaces{{{10, 10}, {10, 64}, {10, 116}, {10, 168}, {10, 220}, {10, 272},
                                             {10, 324}, {10, 376}, {484, 10}, {484, 64}, {484, 116}, {482, 168},
                                             {484, 220}, {482, 272}, {480, 324}, {482, 376}}};
// The outer size of a slot and of a pool strip, sunken border included.
constexpr QSize StripBoxSize(302, 36);
// Where the pool shows its one visible strip.
constexpr QRect PoolArea(QPoint(246, 450), StripBoxSize);
// The scroll bar that pages the pool.
constexpr QRect ScrollBarArea(244, 498, 305, 33);
// The check button.
constexpr QRect CheckButtonArea(692, 500, 97, 33);
// The tool box picture, the working-time label, and the never-shown holder of the blank strip.
constexpr QRect ToolBoxArea(364, 98, 69, 225);
constexpr QRect ClockLabelArea(11, 496, 96, 33);
constexpr QRect EmptyWhiteArea(70, 416, 128, 36);

// The box of answer slot `slot`.
constexpr QRect SlotArea(int slot)
{
    return QRect(SlotPlaces[std::size_t(slot)], StripBoxSize);
}

// The connector lines Line1 to Line16, each from its first point to its last.
constexpr std::array<std::pair<QPoint, QPoint>, 16> ConnectorLines{{
    {{312, 30}, {366, 126}},  {{312, 86}, {364, 148}},  {{312, 138}, {364, 174}}, {{314, 188}, {366, 202}},
    {{314, 240}, {366, 224}}, {{312, 286}, {364, 256}}, {{312, 340}, {364, 280}}, {{314, 392}, {364, 308}},
    {{432, 308}, {486, 394}}, {{430, 278}, {484, 340}}, {{434, 258}, {484, 286}}, {{432, 224}, {484, 238}},
    {{434, 202}, {486, 186}}, {{430, 174}, {486, 136}}, {{434, 150}, {486, 80}},  {{484, 22}, {434, 120}},
}};

// The red line of each slot: from x1 to x2 (not included) at y, in the slot's inner
// area, which starts 2 px inside its border.
struct RedLineSpan
{
    int x1, x2, y;
};
constexpr std::array<RedLineSpan, 16> RedLineSpans{{
    {18, 280, 18}, {18, 280, 16}, {18, 280, 14}, {20, 282, 16}, {18, 280, 16}, {18, 280, 16},
    {18, 280, 16}, {20, 282, 16}, {18, 280, 16}, {22, 284, 16}, {22, 284, 18}, {24, 286, 16},
    {22, 284, 16}, {22, 284, 18}, {18, 280, 18}, {18, 280, 18},
}};

// The strip index each slot must hold; the strip number its Tag then carries is index + 1.
constexpr std::array<int, 16> RightStrip{7, 1, 15, 10, 12, 8, 14, 0, 5, 13, 3, 11, 4, 9, 6, 2};

// The text of the message box a check shows while any slot is wrong or empty.
inline const QString WrongAnswersWarning = QStringLiteral("Имате грешни отговори. Опитайте отново!");

// The text of the message box that ends the exercise once every slot is right: praise on
// the first try, a plainer word after a failed check, then the working time ("hh:mm:ss").
QString ClosingMessage(bool firstTry, const QString &workedTime);

// A clock that the test sets by hand.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc()))
        : now_(std::move(now)) {}
    QDateTime Now() const override { return now_; }
    void Set(const QDateTime &now) { now_ = now; }
    void Advance(qint64 seconds) { now_ = now_.addSecs(seconds); }

private:
    QDateTime now_;
};

// Whether two pictures show the same pixels, whatever their formats or sharing.
bool SamePicture(const QPixmap &a, const QPixmap &b);

// The board as the learner and the handlers see it at one moment.
struct BoardSnapshot
{
    QStringList slotTags;             // slot 0 to 15
    QList<int> slotsShowingOther;     // slots whose picture is not the strip their Tag names, or blank for "0"
    QList<int> redLines;              // slots whose red line is shown
    QList<int> pool;                  // the strip index at each pool position, up to the last
    int value = 0;                    // the scroll bar's
    int max = 0;
    int shownStrip = 0;               // the pool strip the board made visible last
    QList<int> visiblePoolStrips;     // the pool strips not hidden, the spare 16 among them
    bool dragging = false;            // a drag outline is up

    // In one line: "slots s:tag ... | pool strip ... | value v max m | shown s visible j ...",
    // then " | dragging" while a drag is under way and " | FAULTS ..." for a slot
    // showing another picture than its Tag's or a red line shown. "-" stands for none.
    QString ToString() const;
};
BoardSnapshot SnapshotOf(const Pazzel &board);

// The rules a board waiting for the learner keeps, read off the board alone: no red
// line shown; each slot empty or holding a strip number, and showing that strip's
// picture or the blank; each strip either in one slot or once in the pool; Max one
// less than the pool's strips (0 for an empty pool) and Value within it; the strip at
// the scroll position the one pool strip visible and the shown strip; the pool strips
// numbered 1 to 16, the spare unnumbered; the blank strip's holder hidden.
// Returns the first rule broken, or an empty string.
QString BrokenBoardRule(const Pazzel &board);

// Fails the running test function, naming the rule, where the board breaks one.
#define VERIFY_BOARD_RULES(board)                                   \
    do {                                                            \
        const QString broken = BrokenBoardRule(board);              \
        QVERIFY2(broken.isEmpty(), qPrintable(broken));             \
    } while (false)

// What a message box showed before the test closed it.
struct ShownMessage
{
    QString text;
    QString title;
    int icon = -1; // QMessageBox::Icon
    bool shown = false;
};

// Arranges for the next modal message box to be read and closed with its OK button.
// `whileOpen` runs first, while the box is still open (to look at the board behind it).
void AnswerNextMessageBox(ShownMessage *seen, std::function<void()> whileOpen = {});

// Where a part of a scroll bar (an arrow, the track on one side, the thumb, the
// groove) lies, in its window's coordinates.
QRect ScrollBarPart(const QScrollBar *bar, QStyle::SubControl part);

// Closes and counts every message box that opens while it watches, so that a box
// no test asked for fails the test instead of hanging it.
class StrayBoxes
{
public:
    StrayBoxes();
    void Pause() { timer_.stop(); }
    void Resume() { timer_.start(); }
    int Count() const { return count_; }

private:
    QTimer timer_;
    int count_ = 0;
};

// Turns the mouse wheel one notch (delta 120 up, -120 down) at `at` in `window`.
// Qt Test has no wheel of its own: the event is sent to the window, which hands it to
// the control under the point as the window system's would. Unlike the window
// system's, it is not passed on to the control's parents when the control ignores
// it; no parent of the board's controls takes the wheel.
void TurnWheel(QWidget *window, QPoint at, int delta);

// The header fields of a Windows bitmap that a built-in picture is checked for.
struct BmpHeader
{
    bool complete = false; // the file opened and holds a whole 54-byte header
    QByteArray magic;
    qint32 width = 0;
    qint32 height = 0; // negative for a top-down bitmap
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;
};
BmpHeader ReadBmpHeader(const QString &path);

// The smallest rectangle around every pixel of `area` that is not `ground`.
QRect InkBounds(const QImage &image, QRgb ground, const QRect &area);

// Like QTEST_MAIN, but with the program's own application object, so that tests
// can watch Program::Ended.
#define VESTRANE_TEST_MAIN(TestClass)                  \
    int main(int argc, char *argv[])                   \
    {                                                  \
        Program program(argc, argv);                   \
        TestClass test;                                \
        QTEST_SET_MAIN_SOURCE_PATH                     \
        return QTest::qExec(&test, argc, argv);        \
    }
