// The instruction picture: the task and three hints in Bulgarian, black and
// navy on white, set line by line to the places the first window expects.
#include "art.h"
#include "inkedword.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringView>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr int pictureWidth = 650;
constexpr int pictureHeight = 230;
constexpr QRgb white = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb black = qRgb(0x00, 0x00, 0x00);
constexpr QRgb navy = qRgb(0x00, 0x00, 0x80);

constexpr int bulletLeft = 68;
constexpr int bulletSize = 7;

// Blank columns between two words; a line reaches its right end by choosing
// them within these bounds, unless a gap of its own is given.
constexpr int narrowestGap = 5;
constexpr int widestGap = 8;

// Liberation Sans at 17 px has the 12-pixel capitals and 9-pixel small letters
// of the picture's type; squeezed to 94 % it has the advance widths of 16 px.
constexpr int typeSize = 17;
constexpr int usualStretch = 94;
constexpr int maximumStretchChange = 12;
constexpr int descenderDepth = 3;

struct TextLine {
    QStringView text;
    bool bold;
    QRgb colour;
    int left;     // first inked column of the text
    int right;    // last inked column
    int baseline; // lowest row of the letters without descenders
    int bulletTop; // top row of the line's bullet, 0 for none
    std::array<int, 7> gaps = {}; // blank columns after word i; 0 or none = chosen to fit
};

constexpr std::array<TextLine, 9> lines{{
    {u"Изберете и поставете правилният надпис с описание за", true, black, 92, 542, 22, 0},
    {u"действието на съответния инструмент.", true, black, 63, 378, 41, 0},
    {u"Указания за работа:", true, navy, 88, 245, 64, 0},
    {u"Преместването се извършва по стандартния за Windows метод", false, navy, 91, 574, 82, 75,
     {0, 9, 0, 10, 0, 16, 9}},
    {u"Drag&Drop (изтегли и пусни).", false, navy, 91, 295, 100, 0},
    {u"Използвайте хоризонталната лента за превъртане, за да пре-", false, navy, 91, 572, 118, 111},
    {u"листвате надписите.", false, navy, 90, 249, 137, 0},
    // The last bullet sits a row higher over its baseline than the other two.
    {u"Компютърът ще засича времето ви за работа и ще следи грешните", false, navy, 92, 575, 155, 147},
    {u"ви отговори.", false, navy, 92, 180, 173, 0},
}};

// Bold lines are smoothed; regular lines are drawn in the pure colour alone,
// with whole-pixel hinting so that their thin strokes stay one pixel wide.
QFont lineFont(bool bold, int stretch)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(typeSize);
    font.setStretch(stretch);
    font.setBold(bold);
    if (bold) {
        font.setHintingPreference(QFont::PreferVerticalHinting);
    } else {
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setStyleStrategy(QFont::NoAntialias);
    }
    return font;
}

// The regular face's descenders reach a fourth row at this size; the picture has
// three. Cutting the fourth row off would leave the ends of curved descenders as
// loose dots (the g's bowl), so each descender that reaches it loses its second
// row instead, where the stroke mostly runs on straight down from the first.
// Shorter descenders in the same word (д, ц, the comma) keep all their rows.
void foldDescenders(QImage &canvas, int baseline)
{
    const int dropped = baseline + 2;
    const int fourth = baseline + descenderDepth + 1;
    const QRect band = QRect(QPoint(0, baseline + 1), QPoint(canvas.width() - 1, fourth)) & canvas.rect();
    auto ink = [&canvas](QPoint p) -> uchar & { return canvas.scanLine(p.y())[p.x()]; };
    QList<bool> seen(band.width() * band.height(), false);
    auto visit = [&](QPoint p) {
        if (!band.contains(p) || ink(p) == 0)
            return false;
        bool &was = seen[(p.y() - band.top()) * band.width() + p.x()];
        return !std::exchange(was, true);
    };
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = 0; x < band.width(); ++x) {
            // One descender: the 8-connected ink under the baseline.
            QList<QPoint> descender;
            if (visit(QPoint(x, y)))
                descender.append(QPoint(x, y));
            for (qsizetype i = 0; i < descender.size(); ++i) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (const QPoint next = descender[i] + QPoint(dx, dy); visit(next))
                            descender.append(next);
                    }
                }
            }
            if (std::none_of(descender.begin(), descender.end(), [fourth](QPoint p) { return p.y() == fourth; }))
                continue;
            QList<uchar> coverage;
            for (QPoint p : descender)
                coverage.append(std::exchange(ink(p), uchar(0)));
            for (qsizetype i = 0; i < descender.size(); ++i) {
                const int y = descender[i].y();
                if (y != dropped)
                    ink(QPoint(descender[i].x(), y > dropped ? y - 1 : y)) = coverage[i];
            }
        }
    }
}

QList<InkedWord> inkWords(const QString &line, const QFont &font, int baseline)
{
    return inkWords(line, font, pictureHeight, baseline, [](QImage &canvas, int baseline) {
        foldDescenders(canvas, baseline);
        // Nothing of this type reaches deeper; should it, it is cut at the third row.
        for (int y = baseline + descenderDepth + 1; y < canvas.height(); ++y)
            std::fill_n(canvas.scanLine(y), canvas.width(), uchar(0));
    });
}

struct LineLayout {
    QList<InkedWord> words;
    QList<int> gaps;
    bool fits = false; // the last word ends at the line's right end
};

int givenGap(const TextLine &line, qsizetype gap)
{
    return gap < qsizetype(line.gaps.size()) ? line.gaps[gap] : 0;
}

// Chooses the gaps that bring the line from its left edge to its right end:
// the font's own gaps where they fit, widened or narrowed a pixel at a time,
// the narrowest or widest first, never beyond the bounds.
LineLayout fitLine(const TextLine &line, const QFont &font)
{
    LineLayout set{inkWords(line.text.toString(), font, line.baseline), {}};
    int free = line.right - line.left + 1;
    QList<qsizetype> adjustable;
    for (qsizetype i = 0; i < set.words.size(); ++i) {
        free -= set.words[i].coverage.width();
        if (i == 0)
            continue;
        if (const int given = givenGap(line, i - 1); given > 0) {
            set.gaps.append(given);
            free -= given;
        } else {
            const qreal previousEnd = set.words[i - 1].naturalLeft + set.words[i - 1].coverage.width();
            set.gaps.append(std::clamp(qRound(set.words[i].naturalLeft - previousEnd), narrowestGap, widestGap));
            adjustable.append(i - 1);
        }
    }
    if (adjustable.isEmpty()) {
        set.fits = free == 0;
        return set;
    }
    auto total = [&] {
        int sum = 0;
        for (qsizetype gap : adjustable)
            sum += set.gaps[gap];
        return sum;
    };
    auto byWidth = [&](qsizetype a, qsizetype b) { return set.gaps[a] < set.gaps[b]; };
    for (;;) {
        const qsizetype narrowest = *std::min_element(adjustable.begin(), adjustable.end(), byWidth);
        const qsizetype widest = *std::max_element(adjustable.begin(), adjustable.end(), byWidth);
        if (total() < free && set.gaps[narrowest] < widestGap)
            ++set.gaps[narrowest];
        else if (total() > free && set.gaps[widest] > narrowestGap)
            --set.gaps[widest];
        else
            break;
    }
    set.fits = total() == free;
    return set;
}

// The usual squeeze fits most lines. Where Liberation Sans sets a line's words
// too wide or too narrow for its gaps to bring it to its right end, the line
// gets the face nearest the usual one that does.
LineLayout layOutLine(const TextLine &line)
{
    for (int change = 0; change <= maximumStretchChange; ++change) {
        for (int stretch : {usualStretch + change, usualStretch - change}) {
            LineLayout set = fitLine(line, lineFont(line.bold, stretch));
            if (set.fits)
                return set;
        }
    }
    return fitLine(line, lineFont(line.bold, usualStretch));
}

void paintCoverage(QImage &picture, const QImage &coverage, int left, QRgb colour)
{
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar *row = coverage.constScanLine(y);
        for (int x = 0; x < coverage.width(); ++x) {
            const int ink = row[x];
            if (ink == 0)
                continue;
            auto blend = [ink](int paper, int text) { return (paper * (255 - ink) + text * ink + 127) / 255; };
            picture.setPixel(left + x, y,
                             qRgb(blend(qRed(white), qRed(colour)), blend(qGreen(white), qGreen(colour)),
                                  blend(qBlue(white), qBlue(colour))));
        }
    }
}

// A filled disc without smoothing.
void paintBullet(QImage &picture, int top)
{
    static constexpr std::array<std::string_view, bulletSize> disc{
        "..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."};
    for (int y = 0; y < bulletSize; ++y) {
        for (int x = 0; x < bulletSize; ++x) {
            if (disc[y][x] == '#')
                picture.setPixel(bulletLeft + x, top + y, navy);
        }
    }
}

} // namespace

QList<QFont> instructionFonts()
{
    return {lineFont(true, usualStretch), lineFont(false, usualStretch)};
}

QImage drawInstructionPicture()
{
    QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB888);
    picture.fill(white);
    for (const TextLine &line : lines) {
        const LineLayout layout = layOutLine(line);
        int x = line.left;
        for (qsizetype i = 0; i < layout.words.size(); ++i) {
            paintCoverage(picture, layout.words[i].coverage, x, line.colour);
            x += layout.words[i].coverage.width() + (i < layout.gaps.size() ? layout.gaps[i] : 0);
        }
        if (line.bulletTop > 0)
            paintBullet(picture, line.bulletTop);
    }
    return picture;
}
