// A seeded random learner. Thousands of sequences of learner actions run through the
// real widgets, each on a fresh board: drags of the shown strip or of any slot to any
// point of the window, scroll moves by arrow, track, key, wheel and thumb, keys and
// the wheel in the middle of a drag, and checks at random moments. After every action
// the board's invariants are asserted against a small model of the exercise that the
// test keeps on its own.
//
// VESTRANE_LEARNER_ACTIONS: how many actions to run in all (default below).
// VESTRANE_LEARNER_SEED: the seed of the first sequence; sequence k runs on seed + k.
// The seed is fixed by default, so that every run checks the same sequences and a
// failure comes back on the next run; a failure prints the seed of its sequence, and
// running with that seed replays it first.

#include "board/pazzel.h"
#include "testsupport.h"
#include "toolkit/dragoutline.h"
#include "toolkit/label.h"
#include "toolkit/line.h"
#include "toolkit/picturebox.h"
#include "toolkit/pushbutton.h"
#include "toolkit/scrollbar.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include <array>
#include <memory>
#include <random>

namespace {

// About half a minute in a plain build. Under AddressSanitizer every allocation of Qt's
// costs several times as much, and half as many actions take about as long.
#ifdef VESTRANE_SANITIZED
constexpr qint64 defaultActions = 60000;
#else
constexpr qint64 defaultActions = 120000;
#endif
constexpr quint64 defaultSeed = 1;
constexpr quint64 paintEvery = 8;

qint64 fromEnvironment(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

int slotFor(int strip)
{
    return int(std::find(RightStrip.cbegin(), RightStrip.cend(), strip) - RightStrip.cbegin());
}

int slotAt(QPoint point)
{
    for (int s = 0; s < 16; ++s) {
        if (SlotArea(s).contains(point))
            return s;
    }
    return -1;
}

// What the board should hold, worked out apart from the board.
struct Model
{
    QList<int> pool;                   // the strip index at each pool position
    std::array<int, 16> held{};        // the strip index in each slot, -1 when empty
    int value = 0;                     // the scroll position
    int shown = 0;                     // the strip shown last
    bool firstTry = true;

    Model()
    {
        for (int j = 0; j < 16; ++j)
            pool << j;
        held.fill(-1);
    }

    int max() const { return std::max(int(pool.size()) - 1, 0); }

    // The pool strip on show: the one at the scroll position.
    QList<int> visible() const { return pool.isEmpty() ? QList<int>() : QList<int>{pool.at(value)}; }

    void scrollTo(int position)
    {
        value = std::clamp(position, 0, max());
        if (!pool.isEmpty())
            shown = pool.at(value);
    }

    // A drop on slot `target` (-1: no slot) of the shown strip (source -1) or of slot `source`.
    void drop(int source, int target)
    {
        if (target < 0 || held[target] != -1)
            return;
        if (source >= 0) {
            if (source != target) {
                held[target] = held[source];
                held[source] = -1;
            }
            return;
        }
        held[target] = pool.takeAt(value);
        shown = held[target];
        scrollTo(value);
    }

    QList<int> wrongSlots() const
    {
        QList<int> wrong;
        for (int s = 0; s < 16; ++s) {
            if (held[s] != RightStrip[s])
                wrong << s;
        }
        return wrong;
    }

    void failedCheck()
    {
        firstTry = false;
        for (int s = 0; s < 16; ++s) {
            if (held[s] != -1 && held[s] != RightStrip[s]) {
                pool << held[s];
                held[s] = -1;
            }
        }
        scrollTo(value);
    }
};

} // namespace

class RandomLearnerTest : public QObject
{
    Q_OBJECT

private:
    QPointer<Pazzel> board;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Model model;
    std::mt19937_64 random;
    double skill = 0; // how often the learner knows where a strip belongs
    QStringList log;  // the actions of the running sequence
    StrayBoxes *unexpected = nullptr;
    qint64 checks = 0;
    qint64 passedChecks = 0;

    QWindow *window() const { return board->windowHandle(); }

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    QPoint pointIn(QRect rect) { return {uniform(rect.left(), rect.right()), uniform(rect.top(), rect.bottom())}; }
    QPoint anywhere() { return pointIn(board->rect()); }

    QRect scrollPart(QStyle::SubControl part) const { return ScrollBarPart(board->HScroll, part); }

    // ---- the invariants, after every action ----

    void checkBoard()
    {
        VERIFY_BOARD_RULES(*board);

        // The board's rules hold; the board also agrees with the model.
        const BoardSnapshot seen = SnapshotOf(*board);
        QCOMPARE(seen.pool, model.pool);
        QCOMPARE(seen.value, model.value);
        QStringList tags;
        for (int held : model.held)
            tags << QString::number(held + 1);
        QCOMPARE(seen.slotTags, tags);
        QCOMPARE(seen.shownStrip, model.shown);
        QCOMPARE(board->State().firstTry, model.firstTry);
        QCOMPARE(unexpected->Count(), 0);
    }

    // What stays put while a drag or a thumb move is under way.
    void checkPoolStands()
    {
        const BoardSnapshot seen = SnapshotOf(*board);
        QCOMPARE(seen.value, model.value);
        QCOMPARE(seen.visiblePoolStrips, model.visible());
        QCOMPARE(unexpected->Count(), 0);
    }

    // ---- learner actions ----

    QString keyName(Qt::Key key) const { return QKeySequence(key).toString(); }

    // Keys and the wheel that come in the middle of a drag must change nothing.
    void inputDuringDrag()
    {
        if (chance(0.5)) {
            const Qt::Key key = randomKey();
            log << QStringLiteral("  key %1 during the drag").arg(keyName(key));
            QTest::keyClick(window(), key);
        } else {
            const QPoint at = chance(0.7) ? pointIn(ScrollBarArea) : anywhere();
            log << QStringLiteral("  wheel at %1,%2 during the drag").arg(at.x()).arg(at.y());
            TurnWheel(board, at, chance(0.5) ? 120 : -120);
        }
        checkPoolStands();
    }

    // Drags from `from` (inside the shown strip, or inside slot `source`) to a point
    // the learner picks; `knows` is the slot the learner knows the strip belongs in.
    void drag(QPoint from, int source, int knows)
    {
        const qsizetype line = log.size() - 1;
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QVERIFY(board->findChild<DragOutline *>());
        for (int moves = uniform(0, 2); moves > 0; --moves) {
            if (chance(0.15))
                inputDuringDrag();
            QTest::mouseMove(window(), anywhere());
        }
        if (chance(0.15))
            inputDuringDrag();
        QPoint to;
        if (knows >= 0 && model.held[knows] == -1 && chance(skill))
            to = pointIn(SlotArea(knows));
        else if (chance(0.5))
            to = pointIn(SlotArea(uniform(0, 15)));
        else
            to = anywhere();
        QTest::mouseMove(window(), to);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
        QVERIFY(!board->findChild<DragOutline *>());
        log[line] += QStringLiteral(" to %1,%2 (slot %3)").arg(to.x()).arg(to.y()).arg(slotAt(to));
        model.drop(source, slotAt(to));
    }

    void dragShownStrip()
    {
        const int strip = model.pool.at(model.value);
        const QPoint from = pointIn(PoolArea);
        log << QStringLiteral("drag strip %1 from %2,%3").arg(strip).arg(from.x()).arg(from.y());
        drag(from, -1, slotFor(strip));
    }

    void dragSlot()
    {
        int source = uniform(0, 15);
        if (chance(skill)) { // a learner who knows moves a misplaced strip
            const QList<int> wrong = model.wrongSlots();
            for (int s : wrong) {
                if (model.held[s] != -1) {
                    source = s;
                    break;
                }
            }
        }
        const int strip = model.held[source];
        const QPoint from = pointIn(SlotArea(source));
        log << QStringLiteral("drag slot %1 (strip %2) from %3,%4").arg(source).arg(strip).arg(from.x()).arg(from.y());
        drag(from, source, strip < 0 ? -1 : slotFor(strip));
    }

    // A press on something that does not drag, let go over a slot.
    void pressElsewhere()
    {
        QPoint from = anywhere();
        for (int tries = 0; tries < 20; ++tries) {
            const bool drags = slotAt(from) >= 0 || (PoolArea.contains(from) && !model.pool.isEmpty());
            if (!drags && !ScrollBarArea.contains(from) && !CheckButtonArea.contains(from))
                break;
            from = anywhere();
        }
        if (slotAt(from) >= 0 || (PoolArea.contains(from) && !model.pool.isEmpty()) || ScrollBarArea.contains(from)
            || CheckButtonArea.contains(from))
            return;
        const QPoint to = chance(0.8) ? pointIn(SlotArea(uniform(0, 15))) : anywhere();
        log << QStringLiteral("press at %1,%2, let go at %3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y());
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QVERIFY(!board->findChild<DragOutline *>());
        QTest::mouseMove(window(), to);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
    }

    // A press on the check button that slides off it before the button comes up.
    void pressEndSlideOff()
    {
        const QPoint from = pointIn(CheckButtonArea);
        QPoint to = anywhere();
        while (CheckButtonArea.adjusted(-4, -4, 4, 4).contains(to))
            to = anywhere();
        log << QStringLiteral("press the check button, let go at %1,%2").arg(to.x()).arg(to.y());
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window(), to);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
    }

    void clickArrow()
    {
        const bool right = chance(0.5);
        const QPoint at = pointIn(scrollPart(right ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine));
        log << QStringLiteral("click the %1 arrow").arg(right ? "right" : "left");
        QTest::mouseClick(window(), Qt::LeftButton, {}, at);
        model.scrollTo(model.value + (right ? 1 : -1));
    }

    void clickTrack()
    {
        const bool right = chance(0.5);
        const QRect track = scrollPart(right ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
        if (track.isEmpty())
            return clickArrow();
        log << QStringLiteral("click the track %1 of the thumb").arg(right ? "right" : "left");
        QTest::mouseClick(window(), Qt::LeftButton, {}, pointIn(track));
        model.scrollTo(model.value + (right ? 1 : -1));
    }

    void dragThumb()
    {
        if (model.max() == 0)
            return clickArrow();
        const QRect groove = scrollPart(QStyle::SC_ScrollBarGroove);
        const QRect thumb = scrollPart(QStyle::SC_ScrollBarSlider);
        const QPoint grip = pointIn(thumb);
        log << QStringLiteral("drag the thumb from %1,%2").arg(grip.x()).arg(grip.y());
        QTest::mousePress(window(), Qt::LeftButton, {}, grip);
        QPoint at = grip;
        for (int moves = uniform(1, 3); moves > 0; --moves) {
            at = QPoint(uniform(groove.left() - 8, groove.right() + 8),
                        uniform(ScrollBarArea.top(), ScrollBarArea.bottom()));
            QTest::mouseMove(window(), at);
            checkPoolStands();
        }
        QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
        const int left = at.x() - (grip.x() - thumb.left());
        log.last() += QStringLiteral(" to %1,%2").arg(at.x()).arg(at.y());
        model.scrollTo(QStyle::sliderValueFromPosition(0, model.max(), left - groove.left(),
                                                       groove.width() - thumb.width()));
    }

    void turnWheel()
    {
        const QPoint at = chance(0.6) ? pointIn(ScrollBarArea) : anywhere();
        const int delta = chance(0.5) ? 120 : -120;
        log << QStringLiteral("wheel %1 at %2,%3").arg(delta > 0 ? "up" : "down").arg(at.x()).arg(at.y());
        TurnWheel(board, at, delta);
        if (ScrollBarArea.contains(at)) // turning the wheel down pages on, as everywhere
            model.scrollTo(model.value + (delta > 0 ? -1 : 1));
    }

    Qt::Key randomKey()
    {
        static constexpr std::array keys{Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                                         Qt::Key_Home,  Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
                                         Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return,
                                         Qt::Key_Enter, Qt::Key_Escape};
        return keys[uniform(0, int(keys.size()) - 1)];
    }

    void pressKey()
    {
        const Qt::Key key = randomKey();
        QWidget *focus = board->focusWidget();
        log << QStringLiteral("key %1 on %2").arg(keyName(key), focus ? focus->metaObject()->className() : "nothing");
        if (focus == board->End && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter clicks as it goes down, Space as it comes up.
            if (key == Qt::Key_Space) {
                QTest::keyPress(window(), key);
                check([&] { QTest::keyRelease(window(), key); });
            } else {
                check([&] { QTest::keyClick(window(), key); });
            }
            return;
        }
        QTest::keyClick(window(), key);
        if (focus != board->HScroll)
            return;
        switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            model.scrollTo(model.value + 1);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            model.scrollTo(model.value - 1);
            break;
        case Qt::Key_Home:
            model.scrollTo(0);
            break;
        case Qt::Key_End:
            model.scrollTo(model.max());
            break;
        default:
            break;
        }
    }

    void clickEnd()
    {
        const QPoint at = pointIn(CheckButtonArea);
        log << QStringLiteral("click the check button");
        QTest::mousePress(window(), Qt::LeftButton, {}, at);
        check([&] { QTest::mouseRelease(window(), Qt::LeftButton, {}, at); });
    }

    // Runs `click`, which runs the check, and answers its box.
    void check(const std::function<void()> &click)
    {
        const QList<int> wrong = model.wrongSlots();
        QList<int> struck;
        ShownMessage seen;
        unexpected->Pause();
        AnswerNextMessageBox(&seen, [&] {
            for (int s = 0; s < 16; ++s) {
                if (board->RedLine(s).Visible())
                    struck << s;
            }
        });
        click();
        unexpected->Resume();
        ++checks;
        QVERIFY(seen.shown);
        QCOMPARE(struck, wrong);
        if (wrong.isEmpty()) {
            ++passedChecks;
            QCOMPARE(seen.icon, int(QMessageBox::Information));
            QCOMPARE(seen.text, ClosingMessage(model.firstTry, QStringLiteral("00:00:00")));
            if (board) { // the deferred delete may have run already
                QVERIFY(!board->Loaded());
                QVERIFY(!board->isVisible());
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            QVERIFY(board.isNull());
            log.last() += QStringLiteral(": all correct, the board closed");
            return;
        }
        QCOMPARE(seen.icon, int(QMessageBox::Warning));
        QCOMPARE(seen.text, WrongAnswersWarning);
        // Correct slots keep their strips; wrong ones are empty again.
        for (int s = 0; s < 16; ++s) {
            const bool correct = model.held[s] == RightStrip[s];
            QCOMPARE(board->Title(s).Tag(), correct ? QString::number(RightStrip[s] + 1) : QStringLiteral("0"));
        }
        model.failedCheck();
        log.last() += QStringLiteral(": %1 wrong").arg(wrong.size());
    }

    void act()
    {
        const int roll = uniform(0, 99);
        if (roll < 30)
            return model.pool.isEmpty() ? dragSlot() : dragShownStrip();
        if (roll < 48)
            return dragSlot();
        if (roll < 51)
            return pressElsewhere();
        if (roll < 54)
            return pressEndSlideOff();
        if (roll < 63)
            return clickArrow();
        if (roll < 69)
            return clickTrack();
        if (roll < 81)
            return pressKey();
        if (roll < 86)
            return dragThumb();
        if (roll < 91)
            return turnWheel();
        if (roll < 95)
            return clickEnd();
        return model.pool.isEmpty() ? dragSlot() : dragShownStrip();
    }

    void openBoard(quint64 seed)
    {
        board = new Pazzel(clock);
        board->Show();
        QVERIFY(QTest::qWaitForWindowExposed(board));
        // Painting is most of the cost of an action: one sequence in `paintEvery` paints,
        // so that drawing runs under the same random load, and the rest run several
        // times as fast. Events, geometry and visibility are the same either way.
        board->setUpdatesEnabled(seed % paintEvery == 0);
        QVERIFY(SamePicture(board->EmptyWhite->Picture(), QPixmap(QStringLiteral(":/pictures/blank.bmp"))));
    }

    // One sequence on a fresh board; returns the number of actions it ran.
    qint64 runSequence(quint64 seed, qint64 budget)
    {
        random.seed(seed);
        model = Model();
        log.clear();
        skill = std::uniform_real_distribution<double>(0.0, 0.95)(random);
        const qint64 length = std::min<qint64>(budget, chance(0.75) ? uniform(1, 40) : uniform(40, 400));

        openBoard(seed);
        qint64 done = 0;
        while (done < length && board && !QTest::currentTestFailed()) {
            act();
            ++done;
            if (board && !QTest::currentTestFailed())
                checkBoard();
        }
        if (QTest::currentTestFailed()) {
            qInfo("the failing sequence ran on seed %llu (replay: VESTRANE_LEARNER_SEED=%llu); its actions:", seed, seed);
            for (const QString &line : std::as_const(log))
                qInfo("  %s", qPrintable(line));
            qInfo("board: %s", board ? qPrintable(SnapshotOf(*board).ToString()) : "(closed)");
        }
        delete board;
        return done;
    }

    // Qt Test's own message handler, to which everything but the offscreen platform's
    // notes is passed on: it says it cannot grab the mouse at every drag, and Qt Test
    // stops printing after a few thousand messages, the closing count among them.
    static inline QtMessageHandler testLibHandler = nullptr;

    static void passOnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("This plugin does not support")))
            return;
        testLibHandler(type, context, message);
    }

private slots:
    void initTestCase()
    {
        testLibHandler = qInstallMessageHandler(passOnMessage);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(testLibHandler);
    }

    void randomLearnerKeepsTheBoardConsistent()
    {
        const quint64 seed = quint64(fromEnvironment("VESTRANE_LEARNER_SEED", qint64(defaultSeed)));
        const qint64 wanted = fromEnvironment("VESTRANE_LEARNER_ACTIONS", defaultActions);
        StrayBoxes boxes;
        unexpected = &boxes;
        QElapsedTimer timer;
        timer.start();
        qint64 actions = 0;
        qint64 sequences = 0;
        while (actions < wanted && !QTest::currentTestFailed())
            actions += runSequence(seed + quint64(sequences++), wanted - actions);
        qInfo("random learner: %lld actions in %lld sequences (%lld checks, %lld all correct) in %lld ms, seed %llu",
              actions, sequences, checks, passedChecks, timer.elapsed(), seed);
    }
};

VESTRANE_TEST_MAIN(RandomLearnerTest)
#include "tst_randomlearner.moc"
