/*
 * Builds and runs the matching board: sixteen empty slots around the tool-box picture, a pool of
 * sixteen caption strips stacked at one point with only the strip at the scroll position visible,
 * a clock label and a check button. Dropping a strip on an empty slot moves it there, either from
 * another slot or out of the pool; for a pool strip, the order array closes the gap and the scroll
 * range shrinks. LoadBoard resets the shared state and starts the timer, and each tick redraws the
 * time since the start instant. A failed check marks the wrong slots with red lines, sends their
 * strips to the end of the pool and restarts the count from the time the label shows.
 */
#include "board/pazzel.h"

#include "toolkit/label.h"
#include "toolkit/line.h"
#include "toolkit/messagebox.h"
#include "toolkit/picturebox.h"
#include "toolkit/pushbutton.h"
#include "toolkit/scrollbar.h"
#include "toolkit/timercontrol.h"

#include <QIcon>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int stripCount = ExerciseState::stripCount;
// The Tag of a slot that holds no strip; strip numbers start at 1, so it never matches one.
const QString emptySlot = QStringLiteral("0");

// Slot places (client-area pixels) and their red lines (x1 to x2 at y, inside the slot).
struct SlotPlace
{
    // The slot's top-left corner on the form.
    QPoint place;
    int tabIndex;
    // Red-line coordinates are local to the slot, because each red line is created as a child of
    // its slot.
    int redX1, redX2, redY;
};
// Entries are in slot-index order: the first eight form the left column near x 10, the last eight
// the right column near x 480.
constexpr std::array<SlotPlace, stripCount> slotPlaces{{
    {{10, 10}, 3, 18, 280, 18},   {{10, 64}, 4, 18, 280, 16},   {{10, 116}, 5, 18, 280, 14},
    {{10, 168}, 6, 20, 282, 16},  {{10, 220}, 7, 18, 280, 16},  {{10, 272}, 8, 18, 280, 16},
    {{10, 324}, 9, 18, 280, 16},  {{10, 376}, 10, 20, 282, 16}, {{484, 10}, 13, 18, 280, 16},
    {{484, 64}, 14, 22, 284, 16}, {{484, 116}, 15, 22, 284, 18}, {{482, 168}, 16, 24, 286, 16},
    {{484, 220}, 17, 22, 284, 16}, {{482, 272}, 18, 22, 284, 18}, {{480, 324}, 19, 18, 280, 18},
    {{482, 376}, 20, 18, 280, 18},
}};

// Connector lines Line1..Line16: from, to.
constexpr std::array<std::pair<QPoint, QPoint>, stripCount> connectorLines{{
    {{312, 30}, {366, 126}},  {{312, 86}, {364, 148}},  {{312, 138}, {364, 174}}, {{314, 188}, {366, 202}},
    {{314, 240}, {366, 224}}, {{312, 286}, {364, 256}}, {{312, 340}, {364, 280}}, {{314, 392}, {364, 308}},
    {{432, 308}, {486, 394}}, {{430, 278}, {484, 340}}, {{434, 258}, {484, 286}}, {{432, 224}, {484, 238}},
    {{434, 202}, {486, 186}}, {{430, 174}, {486, 136}}, {{434, 150}, {486, 80}},  {{484, 22}, {434, 120}},
}};

// The strip number each slot must hold: the caption of the tool its line reaches.
const std::array<QString, stripCount> answerKey{"8", "2", "16", "11", "13", "9", "15", "1",
                                        "6", "14", "4", "12", "5", "10", "7", "3"};

// Every pool strip sits at this same point; only visibility decides which one is seen.
constexpr QPoint poolPlace(246, 450);

// The clock wraps after a day so the hours field stays below 24; for example, 90061 s shows as
// 3661 s, "01:01:01".
constexpr qint64 secondsPerDay = 24 * 60 * 60;

QString stripNumber(int stripIndex)
{
    // Index 0 gives "1", the form in which Tags carry strip numbers.
    return QString::number(stripIndex + 1);
}

QString formatElapsed(qint64 seconds)
{
    // For example, 3725 s gives "01:02:05"; hours are not wrapped here, so the caller keeps them
    // below 24.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The controls are created before any connection is made, since the connections need HScroll,
// Title, Timer1 and End to exist.
Pazzel::Pazzel(std::shared_ptr<const Clock> clock)
    : Form(QSize(796, 541))
    , clock_(std::move(clock))
{
    setObjectName(QStringLiteral("Pazzel"));
    setWindowTitle(QStringLiteral("Vestrane"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/vestrane.ico")));
    createControls();
    connect(this, &Form::Load, this, &Pazzel::LoadBoard);
    connect(HScroll, &ScrollBar::Change, this, &Pazzel::BrowsePool);
    // One drop handler per slot; the slot's index comes with the signal, and the drop point is
    // ignored.
    for (int i = 0; i < Title.Count(); ++i)
        connect(&Title(i), &PictureBox::DragDrop, this, [this](int index, PictureBox *source, QPoint) {
            PlaceStrip(index, source);
        });
    connect(Timer1, &TimerControl::Timer, this, &Pazzel::TickClock);
    connect(End, &PushButton::Click, this, &Pazzel::CheckAnswers);
}

void Pazzel::createControls()
{
    // Tab indexes are gathered as the controls are made and handed over in one call at the end.
    std::vector<std::pair<int, QWidget *>> tabIndexes;

    // The connector lines lie on the background, beneath every picture box.
    for (std::size_t i = 0; i < connectorLines.size(); ++i) {
        const auto &[from, to] = connectorLines[i];
        Lines[i] = new Line(this, from, to, palette().color(QPalette::WindowText));
        Lines[i]->setObjectName(QStringLiteral("Line%1").arg(i + 1));
    }

    // One blank picture serves the empty slots, the spare strip and EmptyWhite.
    const QPixmap blank(QStringLiteral(":/pictures/blank.bmp"));

    Picture1 = new PictureBox(this, QStringLiteral("Picture1"));
    Picture1->move(364, 98);
    Picture1->SetAutoSize(true);
    Picture1->SetPicture(QPixmap(QStringLiteral(":/pictures/toolbox.bmp")));
    tabIndexes.emplace_back(2, Picture1);

    for (int i = 0; i < stripCount; ++i) {
        const SlotPlace &slot = slotPlaces[i];
        auto *title = new PictureBox(this, QStringLiteral("Title"), i);
        title->move(slot.place);
        title->SetAutoSize(true);
        title->SetPicture(blank);
        // Every slot starts empty; LoadBoard does not reset slot Tags.
        title->SetTag(emptySlot);
        title->SetDragMode(PictureBox::DragMode::Automatic);
        Title.Add(title);
        tabIndexes.emplace_back(slot.tabIndex, title);
        RedLine.Add(new Line(title, QPoint(slot.redX1, slot.redY), QPoint(slot.redX2, slot.redY), Qt::red));
    }

    // The loop runs 17 times; only the spare gets the blank picture.
    for (int i = 0; i <= stripCount; ++i) { // FullTitle(16) is a spare, never shown
        auto *strip = new PictureBox(this, QStringLiteral("FullTitle"), i);
        strip->move(poolPlace);
        strip->SetAutoSize(true);
        // Files are numbered from 00, zero-padded: index 3 loads strip03.bmp.
        strip->SetPicture(i < stripCount ? QPixmap(QStringLiteral(":/pictures/strip%1.bmp").arg(i, 2, 10, QLatin1Char('0')))
                                 : blank);
        strip->SetDragMode(PictureBox::DragMode::Automatic);
        // Only strip 0 starts visible, which matches pool order 0..15 at scroll position 0.
        strip->SetVisible(i == 0);
        FullTitle.Add(strip);
        // Position 0 gets tab index 11, strips 1 to 15 get 21 to 35, and the spare gets 37.
        tabIndexes.emplace_back(i == 0 ? 11 : i < stripCount ? 20 + i : 37, strip);
    }

    EmptyWhite = new PictureBox(this, QStringLiteral("EmptyWhite"));
    EmptyWhite->setGeometry(70, 416, 128, 36);
    EmptyWhite->SetPicture(blank);
    EmptyWhite->SetVisible(false);
    tabIndexes.emplace_back(36, EmptyWhite);

    HScroll = new ScrollBar(this);
    HScroll->setGeometry(244, 498, 305, 33);
    // One scroll position per strip, so Max starts at 15; LoadBoard reads it back as the last pool
    // position.
    HScroll->SetMax(stripCount - 1);
    tabIndexes.emplace_back(12, HScroll);

    Timer1 = new TimerControl(this);
    // Ticks come once a second, but only after LoadBoard enables the timer.
    Timer1->SetInterval(1000);

    End = new PushButton(this, QStringLiteral("OK"));
    End->setGeometry(692, 500, 97, 33);
    QFont endFont(QStringLiteral("Courier New"));
    endFont.setPixelSize(13);
    endFont.setWeight(QFont::Normal);
    End->setFont(endFont);
    tabIndexes.emplace_back(0, End);

    lbTimer = new Label(this, QStringLiteral("00:00:00"));
    lbTimer->setGeometry(11, 496, 96, 33);
    lbTimer->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont clockFont(QStringLiteral("Arial"));
    clockFont.setPixelSize(24);
    clockFont.setBold(true);
    // Whole-pixel advances, so that "00:00:00" fills the label's 94 inner pixels
    // exactly; with fractional advances it runs 2 pixels past the left border.
    clockFont.setHintingPreference(QFont::PreferFullHinting);
    lbTimer->setFont(clockFont);
    tabIndexes.emplace_back(1, lbTimer);

    SetTabIndexes(std::move(tabIndexes));
}

// Resets the state to a full pool in order 0..15 with strip 0 shown, gives the pool strips their
// numbers as Tags, shows the form, then starts the clock.
void Pazzel::LoadBoard()
{
    state_.firstTry = true;
    // Taken from the scroll bar's Max, 15 on a fresh board, so the state and the bar agree from
    // the start.
    state_.lastPoolPosition = qint16(HScroll->Max());
    for (int p = 0; p < stripCount; ++p)
        state_.poolOrder[p] = qint16(p);
    state_.shownStrip = 0;
    for (int j = 0; j < stripCount; ++j) {
        FullTitle(j).SetTag(stripNumber(j));
        RedLine(j).SetVisible(false);
    }
    // The state gets its own copy of the key.
    state_.answerKey = answerKey;
    Show();
    Timer1->SetEnabled(true);
    state_.startInstant = clock_->Now();
}

// shownStrip must name the visible strip, or a second strip would stay visible after the move.
void Pazzel::BrowsePool()
{
    FullTitle(state_.shownStrip).SetVisible(false);
    showPoolStripAt(HScroll->Value());
}

void Pazzel::PlaceStrip(int Index, PictureBox *source)
{
    PictureBox &target = Title(Index);
    // A drop on a slot that already holds a strip is ignored.
    if (target.Tag() != emptySlot)
        return;

    // Matching names mean the source is another slot; dropping a slot on itself changes nothing. A
    // move between slots leaves the pool alone and empties the source slot.
    if (source->Name() == target.Name()) {
        if (source->Index() == Index)
            return;
        target.SetPicture(source->Picture());
        source->SetPicture(EmptyWhite->Picture());
        target.SetTag(source->Tag());
        source->SetTag(emptySlot);
        return;
    }

    // Otherwise the strip comes from the pool: the slot takes its picture and number, and the pool
    // strip is hidden.
    target.SetPicture(source->Picture());
    target.SetTag(source->Tag());
    source->SetVisible(false);
    if (state_.lastPoolPosition == 0) { // the pool's last strip: nothing is left to show
        setLastPoolPosition(-1);
        return;
    }
    // Removes position p by shifting the later entries down one: pool [4, 7, 9] with p = 1 becomes
    // [4, 9] and the last position drops from 2 to 1.
    const int p = HScroll->Value();
    FullTitle(state_.poolOrder[p]).SetVisible(false);
    for (int i = p; i < state_.lastPoolPosition; ++i)
        state_.poolOrder[i] = state_.poolOrder[i + 1];
    setLastPoolPosition(state_.lastPoolPosition - 1); // may run BrowsePool when p stood last
    // Shows the strip that now stands at the scroll position, the one that followed the removed
    // strip unless p was last.
    showPoolStripAt(HScroll->Value());
}

void Pazzel::TickClock()
{
    // To the nearest second: a tick that comes a little early, or a clock read a
    // moment before the second is full, must not show a second less than was worked.
    const qint64 milliseconds = std::abs(state_.startInstant.msecsTo(clock_->Now()));
    // Adding 500 before dividing rounds: 2499 ms shows 2 s, 2500 ms shows 3 s.
    const qint64 seconds = (milliseconds + 500) / 1000;
    lbTimer->SetCaption(formatElapsed(seconds % secondsPerDay));
}

// Moves the start instant back by the time the label shows, so the next tick continues from that
// caption; "00:01:30" puts the start 90 s before now.
void Pazzel::RebaseClock()
{
    const QDateTime now = clock_->Now();
    const QTime shown = QTime::fromString(lbTimer->Caption(), QStringLiteral("hh:mm:ss"));
    state_.startInstant = now.addSecs(-shown.msecsSinceStartOfDay() / 1000);
}

// An empty slot carries "0", which no key entry equals, so it counts as wrong.
void Pazzel::CheckAnswers()
{
    bool allCorrect = true;
    for (int i = 0; i < stripCount; ++i) {
        if (Title(i).Tag() != state_.answerKey[i]) {
            allCorrect = false;
            RedLine(i).SetVisible(true);
        }
    }

    if (allCorrect) {
        // The reported time is the label's caption, the value of the last tick.
        const QString shownTime = lbTimer->Caption();
        const QString text = (state_.firstTry ? QStringLiteral("Поздравления!!! Справихте се отлично! ")
                                              : QStringLiteral("Вече нямате грешни отговори. "))
                             + QStringLiteral("\r\n") + QStringLiteral("\r\n")
                             + QStringLiteral("Времето ви на работа е ") + shownTime + QStringLiteral(".");
        MessageBox::Show(this, text, MessageBox::Icon::Information);
        Unload();
        return;
    }

    // From the first failure on, firstTry stays false for the rest of the exercise.
    state_.firstTry = false;
    MessageBox::Show(this, QStringLiteral("Имате грешни отговори. Опитайте отново!"),
                     MessageBox::Icon::Exclamation);
    RebaseClock();
    // Hides all red lines and returns each wrongly placed strip to the end of the pool; empty
    // slots stay empty.
    for (int i = 0; i < stripCount; ++i) {
        RedLine(i).SetVisible(false);
        PictureBox &slot = Title(i);
        if (slot.Tag() != state_.answerKey[i] && slot.Tag() != emptySlot) {
            setLastPoolPosition(state_.lastPoolPosition + 1); // raising Max leaves the scroll position
            // Writes after the last position is raised, so the entry lands on the new last
            // position; Tag "5" stores strip index 4, and a pool that held -1 receives it at
            // position 0.
            state_.poolOrder[state_.lastPoolPosition] = qint16(slot.Tag().toInt() - 1);
            slot.SetPicture(EmptyWhite->Picture());
            slot.SetTag(emptySlot);
        }
    }
    // Appending at the end leaves the entry at the scroll position unchanged when the pool was not
    // empty.
    showPoolStripAt(HScroll->Value());
}

void Pazzel::setLastPoolPosition(int last)
{
    state_.lastPoolPosition = qint16(last);
    // The bar's Max is clamped at 0, since an empty pool keeps -1 in the state.
    HScroll->SetMax(std::max(last, 0));
}

void Pazzel::showPoolStripAt(int position)
{
    // The previously shown strip is not hidden here; callers hide it first.
    const qint16 strip = state_.poolOrder[position];
    FullTitle(strip).SetVisible(true);
    state_.shownStrip = strip;
}
