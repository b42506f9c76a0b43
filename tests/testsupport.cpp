/*
 * Helpers for the board tests: answering the next message box, comparing pictures, taking a
 * snapshot of a board and checking it against the rules that hold between moves, locating
 * scroll-bar parts, closing stray boxes, sending wheel turns, reading bitmap headers and measuring
 * drawn ink. SnapshotOf reads the controls and the shared state; BrokenBoardRule builds on it and
 * names the first rule that is broken, or returns an empty string.
 */
#include "testsupport.h"

#include "board/pazzel.h"
#include "toolkit/dragoutline.h"
#include "toolkit/line.h"
#include "toolkit/picturebox.h"
#include "toolkit/scrollbar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QtEndian>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

void AnswerNextMessageBox(ShownMessage *seen, std::function<void()> whileOpen)
{
    // A zero-delay shot runs once control returns to the event loop, by which time the box opened
    // by the code under test is the active modal widget.
    QTimer::singleShot(0, qApp, [seen, whileOpen = std::move(whileOpen)] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY2(box, "no message box is open");
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->shown = true;
        if (whileOpen)
            whileOpen();
        // whileOpen runs while the box is still up; only then is OK clicked.
        box->button(QMessageBox::Ok)->click();
    });
}

bool SamePicture(const QPixmap &a, const QPixmap &b)
{
    // Both sides are converted to one format, so a difference of pixel format alone does not
    // count.
    return a.toImage().convertToFormat(QImage::Format_RGB32) == b.toImage().convertToFormat(QImage::Format_RGB32);
}

BoardSnapshot SnapshotOf(const Pazzel &board)
{
    BoardSnapshot snapshot;
    const QPixmap blank = board.EmptyWhite->Picture();
    for (int s = 0; s < board.Title.Count(); ++s) {
        const PictureBox &slot = board.Title(s);
        snapshot.slotTags << slot.Tag();
        bool isNumber = false;
        const int number = slot.Tag().toInt(&isNumber);
        // Tag 0 must show the blank picture and Tag n pool strip n-1's picture; a Tag that is not
        // a number from 0 to 16 is always listed.
        const bool named = isNumber && number >= 0 && number <= 16;
        if (!named || !SamePicture(slot.Picture(), number == 0 ? blank : board.FullTitle(number - 1).Picture()))
            snapshot.slotsShowingOther << s;
        if (board.RedLine(s).Visible())
            snapshot.redLines << s;
    }
    const ExerciseState &state = board.State();
    // Reads up to the last pool position, so -1 gives an empty pool.
    for (int p = 0; p <= state.lastPoolPosition; ++p)
        snapshot.pool << state.poolOrder[std::size_t(p)];
    snapshot.value = board.HScroll->Value();
    snapshot.max = board.HScroll->Max();
    snapshot.shownStrip = state.shownStrip;
    for (int j = 0; j < board.FullTitle.Count(); ++j) {
        if (board.FullTitle(j).Visible())
            snapshot.visiblePoolStrips << j;
    }
    // Counts as dragging while any DragOutline child exists.
    snapshot.dragging = !board.findChildren<DragOutline *>().isEmpty();
    return snapshot;
}

QString BrokenBoardRule(const Pazzel &board)
{
    const BoardSnapshot seen = SnapshotOf(board);
    if (!seen.redLines.isEmpty())
        return QStringLiteral("red line %1 is shown").arg(seen.redLines.first());
    if (!seen.slotsShowingOther.isEmpty())
        return QStringLiteral("slot %1 does not show the picture its Tag names").arg(seen.slotsShowingOther.first());
    // Each of the 16 strips must stand exactly once; a strip in both a slot and the pool counts 2.
    std::array<int, 16> places{}; // where each strip stands: in a slot or in the pool
    for (qsizetype s = 0; s < seen.slotTags.size(); ++s) {
        const QString &tag = seen.slotTags.at(s);
        if (tag == QLatin1String("0"))
            continue;
        const int strip = tag.toInt() - 1;
        if (strip < 0 || strip > 15)
            return QStringLiteral("slot %1 carries %2").arg(s).arg(tag);
        ++places[std::size_t(strip)];
    }
    for (int strip : seen.pool) {
        if (strip < 0 || strip > 15)
            return QStringLiteral("the pool holds strip %1").arg(strip);
        ++places[std::size_t(strip)];
    }
    for (int strip = 0; strip < 16; ++strip) {
        if (places[std::size_t(strip)] != 1)
            return QStringLiteral("strip %1 stands in %2 places").arg(strip).arg(places[std::size_t(strip)]);
    }
    // Max must be the pool size minus one and never below 0, so an empty pool needs Max 0.
    if (seen.max != std::max<int>(int(seen.pool.size()) - 1, 0))
        return QStringLiteral("Max %1 with %2 strips in the pool").arg(seen.max).arg(seen.pool.size());
    if (seen.value < 0 || seen.value > seen.max)
        return QStringLiteral("Value %1 with Max %2").arg(seen.value).arg(seen.max);
    if (seen.pool.isEmpty()) {
        if (!seen.visiblePoolStrips.isEmpty())
            return QStringLiteral("a strip is visible in an empty pool");
    } else {
        // With a non-empty pool, exactly one strip is visible: the one at the scroll position,
        // which is also the recorded shown strip.
        const int atScroll = seen.pool.at(seen.value);
        if (seen.visiblePoolStrips != QList<int>{atScroll} || seen.shownStrip != atScroll)
            return QStringLiteral("strip %1 stands at the scroll position; %2 visible, shown strip %3")
                .arg(atScroll)
                .arg(seen.visiblePoolStrips.size())
                .arg(seen.shownStrip);
    }
    for (int j = 0; j < board.FullTitle.Count(); ++j) {
        // Pool Tags never change: "1" to "16", and the spare stays empty.
        const QString number = j < 16 ? QString::number(j + 1) : QString();
        if (board.FullTitle(j).Tag() != number)
            return QStringLiteral("pool strip %1 carries \"%2\"").arg(j).arg(board.FullTitle(j).Tag());
    }
    if (board.EmptyWhite->Visible())
        return QStringLiteral("the blank strip's holder is shown");
    return QString();
}

QString BoardSnapshot::ToString() const
{
    // Empty lists print as "-"; only filled slots appear, as index:tag, and faults are appended
    // last.
    const auto list = [](const QStringList &items) {
        return items.isEmpty() ? QStringLiteral("-") : items.join(QLatin1Char(' '));
    };
    const auto numbers = [&list](const QList<int> &items) {
        QStringList texts;
        for (int item : items)
            texts << QString::number(item);
        return list(texts);
    };
    QStringList filled;
    for (qsizetype s = 0; s < slotTags.size(); ++s) {
        if (slotTags.at(s) != QLatin1String("0"))
            filled << QStringLiteral("%1:%2").arg(s).arg(slotTags.at(s));
    }
    QString text = QStringLiteral("slots %1 | pool %2 | value %3 max %4 | shown %5 visible %6")
                       .arg(list(filled), numbers(pool))
                       .arg(value)
                       .arg(max)
                       .arg(shownStrip)
                       .arg(numbers(visiblePoolStrips));
    if (dragging)
        text += QStringLiteral(" | dragging");
    QStringList faults;
    for (int s : slotsShowingOther)
        faults << QStringLiteral("picture of slot %1").arg(s);
    for (int s : redLines)
        faults << QStringLiteral("red line %1").arg(s);
    if (!faults.isEmpty())
        text += QStringLiteral(" | FAULTS ") + faults.join(QStringLiteral(", "));
    return text;
}

QString ClosingMessage(bool firstTry, const QString &workedTime)
{
    // Builds the closing text expected from the board, with its two line breaks written as "\n".
    const QString opening = firstTry ? QStringLiteral("Поздравления!!! Справихте се отлично! ")
                                     : QStringLiteral("Вече нямате грешни отговори. ");
    return opening + QStringLiteral("\n\nВремето ви на работа е ") + workedTime + QLatin1Char('.');
}

QRect ScrollBarPart(const QScrollBar *bar, QStyle::SubControl part)
{
    // The option is filled from the bar's own state so the style computes the same geometry it
    // would use to draw the bar.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    // Maps from bar coordinates to window coordinates, so the rectangle can aim events sent to the
    // window.
    return rect.translated(bar->mapTo(bar->window(), QPoint(0, 0)));
}

StrayBoxes::StrayBoxes()
{
    // Every 10 ms, any modal message box is answered with OK and counted.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++count_;
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer_.start();
}

void TurnWheel(QWidget *window, QPoint at, int delta)
{
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), QGuiApplication::mouseButtons(),
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the QWindow, which routes it to the widget under the point, as the
    // platform would; at is in window coordinates.
    QCoreApplication::sendEvent(window->windowHandle(), &wheel);
}

BmpHeader ReadBmpHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // 54 bytes are the 14-byte file header and the 40-byte info header; the fields below are
    // width, height, bits per pixel and compression.
    const QByteArray bytes = file.read(54);
    // An unreadable or shorter file yields the default header.
    if (bytes.size() < 54)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    return {true,
            bytes.left(2),
            qFromLittleEndian<qint32>(data + 18),
            qFromLittleEndian<qint32>(data + 22),
            qFromLittleEndian<quint16>(data + 28),
            qFromLittleEndian<quint32>(data + 30)};
}

// Unites every pixel in the area that differs from the ground colour; with no such pixel, the
// result stays a null rectangle.
QRect InkBounds(const QImage &image, QRgb ground, const QRect &area)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != ground)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
