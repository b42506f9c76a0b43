// The caption strips: sixteen Bulgarian captions in black on beige, and the
// blank strip an empty slot shows. The caption texts live only here; the
// program itself carries the finished pictures.
#include "art.h"
#include "inkedword.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringView>

#include <algorithm>
#include <array>

namespace {

constexpr int stripWidth = 298;
constexpr int stripHeight = 32;
constexpr QRgb white = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb frameGrey = qRgb(0x80, 0x80, 0x80);
constexpr QRgb beige = qRgb(0xEC, 0xE9, 0xD8);

// Two-line captions: the first line is centred on a fixed span, the second
// starts further right at a place of its own; both baselines are fixed.
constexpr int firstLineBaseline = 14;
constexpr int firstLineLeft = 13;
constexpr int firstLineRight = 283;
constexpr int secondLineBaseline = 27;

// Descenders of a second line run three rows down through the grey frame.
constexpr int descenderTop = secondLineBaseline + 1;
constexpr int descenderBottom = secondLineBaseline + 3;

// The unhinted smaller face leaves wisps of coverage around the letters that
// would grow the small letters and descenders by a row; they are dropped.
constexpr int faintestShade = 64;

struct Caption {
    QStringView first;
    QStringView second = {}; // empty for a one-line caption
    int baseline = 20;       // one-line caption: lowest row of its capitals
    int width = 0;           // one-line caption: inked width wanted, 0 = as set
    int secondLeft = 0;      // two-line caption: inked span of the second line
    int secondRight = 0;
};

// Indexed by strip index. The one-line captions do not all stand at one height:
// most have their capitals on rows 9-20, strip 11 a row higher and strips 3, 9,
// 13, 14 and 15 a row lower.
constexpr std::array<Caption, 16> captions{{
    {.first = u"Изчертаване на елипса"},
    {.first = u"Изтриване с гумичка"},
    {.first = u"Изчертаване на овал"},
    {.first = u"Работа под лупа", .baseline = 21},
    {.first = u"Изписване на текст"},
    {.first = u"Маркиране на част от изображението", .second = u"с правоъгълна форма",
     .secondLeft = 50, .secondRight = 214},
    {.first = u"Изчертаване на многоъгълник"},
    {.first = u"Маркиране на част от изображението", .second = u"с произволна форма",
     .secondLeft = 57, .secondRight = 210},
    {.first = u"Изчертаване на права линия"},
    {.first = u"Изчертаване на крива", .baseline = 21},
    {.first = u"Рисуване с молив"},
    {.first = u"Боядисване с четка", .baseline = 19},
    {.first = u"Оцветяване със спрей"},
    {.first = u"Запълване на контури с цвят", .baseline = 21},
    {.first = u"Изчертаване на правоъгълник", .baseline = 21},
    // The longest caption is spread to 263 inked columns; the font alone sets it in 259.
    {.first = u"Избор на цвят от изображението", .baseline = 21, .width = 263},
}};

// Bold 16 px Liberation Sans with its vertical hinting gives 12-pixel capitals,
// 9-pixel small letters and 3-pixel descenders.
QFont oneLineFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// The two-line captions need 11-pixel capitals over 8-pixel small letters:
// 15 px unhinted, where the hinted face would pull the capitals down to 10.
// Squeezed a little, the shared first line fits its span without cramped gaps.
QFont twoLineFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStretch(98);
    return font;
}

QImage framedStrip(QRgb inside)
{
    QImage strip(stripWidth, stripHeight, QImage::Format_RGB888);
    strip.fill(white);
    QPainter painter(&strip);
    painter.fillRect(1, 1, stripWidth - 2, stripHeight - 2, QColor(frameGrey));
    painter.fillRect(3, 3, stripWidth - 6, stripHeight - 6, QColor(inside));
    return strip;
}

QList<InkedWord> inkWords(const QString &line, const QFont &font, int baseline, int faintest)
{
    return inkWords(line, font, stripHeight, baseline, [faintest](QImage &canvas, int) {
        for (int y = 0; y < canvas.height(); ++y) {
            uchar *row = canvas.scanLine(y);
            std::replace_if(row, row + canvas.width(), [faintest](uchar ink) { return ink < faintest; }, uchar(0));
        }
    });
}

// Sets one line into the coverage mask. The words keep the font's own spacing,
// rounded to whole pixels, unless the line must cover `width` inked columns:
// then the word gaps take up the difference, widening the narrowest or
// narrowing the widest gap a pixel at a time. A `left` of -1 centres the line,
// its middle never right of the strip's middle. Coverage below `faintest` is
// dropped before the line is measured.
void setLine(QImage &mask, const QString &text, const QFont &font, int baseline, int left, int width,
             int faintest = 0)
{
    const QList<InkedWord> words = inkWords(text, font, baseline, faintest);
    QList<int> gaps;
    int inked = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        inked += words[i].coverage.width();
        if (i > 0) {
            const qreal previousEnd = words[i - 1].naturalLeft + words[i - 1].coverage.width();
            gaps.append(qMax(1, qRound(words[i].naturalLeft - previousEnd)));
        }
    }
    auto spanOf = [&] {
        int span = inked;
        for (int gap : gaps)
            span += gap;
        return span;
    };
    if (width > 0 && !gaps.isEmpty()) {
        while (spanOf() < width)
            ++*std::min_element(gaps.begin(), gaps.end());
        while (spanOf() > width)
            --*std::max_element(gaps.begin(), gaps.end());
    }
    int x = left >= 0 ? left : (stripWidth - spanOf()) / 2;
    Q_ASSERT(x >= 0 && x + spanOf() <= stripWidth);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QImage &word = words[i].coverage;
        for (int y = 0; y < stripHeight; ++y) {
            const uchar *from = word.constScanLine(y);
            uchar *to = mask.scanLine(y) + x;
            for (int c = 0; c < word.width(); ++c)
                to[c] = qMax(to[c], from[c]);
        }
        x += word.width() + (i < gaps.size() ? gaps[i] : 0);
    }
}

// Each descender of a second line becomes a solid black stem two columns wide
// where it crosses the frame: the two neighbouring columns that it covers most.
void squareDescenders(QImage &mask)
{
    QList<int> weight(stripWidth, 0);
    for (int y = descenderTop; y <= descenderBottom; ++y) {
        const uchar *row = mask.constScanLine(y);
        for (int x = 0; x < stripWidth; ++x)
            weight[x] += row[x];
    }
    QList<int> stemColumns;
    for (int x = 0; x < stripWidth; ++x) {
        if (weight[x] == 0)
            continue;
        int end = x;
        while (end + 1 < stripWidth && weight[end + 1] > 0)
            ++end;
        int best = x;
        for (int c = x; c < end; ++c) {
            if (weight[c] + weight[c + 1] > weight[best] + weight[best + 1])
                best = c;
        }
        stemColumns << best << best + 1;
        x = end;
    }
    for (int y = descenderTop; y < stripHeight; ++y) {
        uchar *row = mask.scanLine(y);
        for (int x = 0; x < stripWidth; ++x)
            row[x] = (y <= descenderBottom && stemColumns.contains(x)) ? 255 : 0;
    }
}

} // namespace

QImage drawBlankStrip()
{
    return framedStrip(white);
}

QList<QFont> captionFonts()
{
    return {oneLineFont(), twoLineFont()};
}

QImage drawCaptionStrip(int stripIndex)
{
    const Caption &caption = captions.at(stripIndex);
    const bool twoLines = !caption.second.isEmpty();

    QImage mask(stripWidth, stripHeight, QImage::Format_Alpha8);
    mask.fill(0);
    if (twoLines) {
        const QFont font = twoLineFont();
        setLine(mask, caption.first.toString(), font, firstLineBaseline, firstLineLeft,
                firstLineRight - firstLineLeft + 1, faintestShade);
        setLine(mask, caption.second.toString(), font, secondLineBaseline, caption.secondLeft,
                caption.secondRight - caption.secondLeft + 1, faintestShade);
        squareDescenders(mask);
    } else {
        setLine(mask, caption.first.toString(), oneLineFont(), caption.baseline, -1, caption.width);
    }

    // The one-line captions are smoothed into the beige; the two-line ones
    // carry neutral greys at their edges, as if set on white.
    QImage strip = framedStrip(beige);
    for (int y = 0; y < stripHeight; ++y) {
        const uchar *coverage = mask.constScanLine(y);
        for (int x = 0; x < stripWidth; ++x) {
            const int ink = coverage[x];
            if (ink == 0)
                continue;
            const QRgb ground = twoLines ? white : beige;
            auto shade = [ink](int channel) { return (channel * (255 - ink) + 127) / 255; };
            strip.setPixel(x, y, qRgb(shade(qRed(ground)), shade(qGreen(ground)), shade(qBlue(ground))));
        }
    }
    return strip;
}
