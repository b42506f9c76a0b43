// The caption strips and the blank strip as the program embeds them, and the file
// format that every embedded bitmap shares.
#include "testsupport.h"

#include <QImage>
#include <QSet>
#include <QTest>

namespace {

constexpr int stripWidth = 298;
constexpr int stripHeight = 32;
constexpr QRgb white = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb frameGrey = qRgb(0x80, 0x80, 0x80);
constexpr QRgb beige = qRgb(0xEC, 0xE9, 0xD8);
constexpr QRgb black = qRgb(0x00, 0x00, 0x00);

QString stripPath(int stripIndex)
{
    return QStringLiteral(":/pictures/strip%1.bmp").arg(stripIndex, 2, 10, QLatin1Char('0'));
}

QImage loadStrip(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

bool isFrame(int x, int y)
{
    return x < 3 || x > stripWidth - 4 || y < 3 || y > stripHeight - 4;
}

QRgb frameColour(int x, int y)
{
    const bool outer = x == 0 || y == 0 || x == stripWidth - 1 || y == stripHeight - 1;
    return outer ? white : frameGrey;
}

constexpr QRect inside(3, 3, stripWidth - 6, stripHeight - 6);

// The rows that the first letter of a line inks: the three columns from the
// line's left edge hold its first stroke.
std::pair<int, int> firstLetterRows(const QImage &strip, int left, int firstRow, int lastRow)
{
    const QRect letter = InkBounds(strip, beige, QRect(QPoint(left, firstRow), QPoint(left + 2, lastRow)));
    return {letter.top(), letter.bottom()};
}

} // namespace

class CaptionPictures : public QObject
{
    Q_OBJECT

private slots:
    void everyEmbeddedBitmapIsUncompressed24BitBottomUp_data();
    void everyEmbeddedBitmapIsUncompressed24BitBottomUp();
    void everyStripHasTheSameFrame_data();
    void everyStripHasTheSameFrame();
    void blankStripIsWhiteInside();
    void captionEdgesAreSmoothedInTheirOwnShades_data();
    void captionEdgesAreSmoothedInTheirOwnShades();
    void oneLineCaptionKeepsItsRowsAndIsCentred_data();
    void oneLineCaptionKeepsItsRowsAndIsCentred();
    void twoLineCaptionHasItsLinesInPlaceAndThreeDescenders_data();
    void twoLineCaptionHasItsLinesInPlaceAndThreeDescenders();
    void captionsAreDistinctButTheSelectionsShareTheirFirstLine();
};

void CaptionPictures::everyEmbeddedBitmapIsUncompressed24BitBottomUp_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (int i = 0; i < 16; ++i)
        QTest::addRow("strip %d", i) << stripPath(i) << stripWidth << stripHeight;
    QTest::addRow("blank") << QStringLiteral(":/pictures/blank.bmp") << stripWidth << stripHeight;
    QTest::addRow("tool box") << QStringLiteral(":/pictures/toolbox.bmp") << 65 << 221;
    QTest::addRow("instructions") << QStringLiteral(":/pictures/instructions.bmp") << 650 << 230;
}

// The plainest kind of bitmap, which every reader takes: rows stored bottom up
// (a positive height), three bytes a pixel, no compression.
void CaptionPictures::everyEmbeddedBitmapIsUncompressed24BitBottomUp()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    const BmpHeader header = ReadBmpHeader(path);
    QVERIFY2(header.complete, qPrintable(path));
    QCOMPARE(header.magic, QByteArray("BM"));
    QCOMPARE(header.width, width);
    QCOMPARE(header.height, height);
    QCOMPARE(header.bitsPerPixel, quint16(24));
    QCOMPARE(header.compression, quint32(0));
    QCOMPARE(QImage(path).size(), QSize(width, height));
}

void CaptionPictures::everyStripHasTheSameFrame_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("descenderColumns");
    for (int i = 0; i < 16; ++i)
        QTest::addRow("strip %d", i) << stripPath(i) << (i == 5 || i == 7 ? 6 : 0);
    QTest::addRow("blank") << QStringLiteral(":/pictures/blank.bmp") << 0;
}

// The only frame pixels that may differ are the black descenders of a second
// line crossing the lower grey band; the white outer edge is always whole.
void CaptionPictures::everyStripHasTheSameFrame()
{
    QFETCH(QString, path);
    QFETCH(int, descenderColumns);
    const QImage strip = loadStrip(path);
    QSet<int> crossed;
    for (int y = 0; y < stripHeight; ++y) {
        for (int x = 0; x < stripWidth; ++x) {
            if (!isFrame(x, y) || strip.pixel(x, y) == frameColour(x, y))
                continue;
            QVERIFY2((y == 29 || y == 30) && strip.pixel(x, y) == black,
                     qPrintable(QStringLiteral("frame pixel (%1, %2) is #%3")
                                    .arg(x).arg(y).arg(strip.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
            QVERIFY(strip.pixel(x, 29) == black && strip.pixel(x, 30) == black);
            crossed.insert(x);
        }
    }
    QCOMPARE(crossed.size(), descenderColumns);
}

void CaptionPictures::blankStripIsWhiteInside()
{
    const QImage blank = loadStrip(QStringLiteral(":/pictures/blank.bmp"));
    QVERIFY(InkBounds(blank, white, inside).isNull());
}

void CaptionPictures::captionEdgesAreSmoothedInTheirOwnShades_data()
{
    QTest::addColumn<int>("stripIndex");
    QTest::addColumn<bool>("greyEdges");
    for (int i = 0; i < 16; ++i)
        QTest::addRow("strip %d", i) << i << (i == 5 || i == 7);
}

// One-line captions blend black into the beige; two-line captions carry
// neutral greys. Either way the strokes have a solid black core.
void CaptionPictures::captionEdgesAreSmoothedInTheirOwnShades()
{
    QFETCH(int, stripIndex);
    QFETCH(bool, greyEdges);
    const QImage strip = loadStrip(stripPath(stripIndex));
    int solid = 0;
    int shaded = 0;
    for (int y = 3; y <= stripHeight - 4; ++y) {
        for (int x = 3; x <= stripWidth - 4; ++x) {
            const QRgb pixel = strip.pixel(x, y);
            if (pixel == beige)
                continue;
            if (pixel == black) {
                ++solid;
                continue;
            }
            ++shaded;
            const QString where = QStringLiteral("(%1, %2)").arg(x).arg(y);
            if (greyEdges) {
                QVERIFY2(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel), qPrintable(where));
            } else {
                const double share = qRed(pixel) / double(qRed(beige));
                QVERIFY2(share < 1.0, qPrintable(where));
                QVERIFY2(qAbs(qGreen(pixel) - share * qGreen(beige)) <= 1.0, qPrintable(where));
                QVERIFY2(qAbs(qBlue(pixel) - share * qBlue(beige)) <= 1.0, qPrintable(where));
            }
        }
    }
    QVERIFY(solid > 100);
    QVERIFY(shaded > 100);
}

void CaptionPictures::oneLineCaptionKeepsItsRowsAndIsCentred_data()
{
    QTest::addColumn<int>("stripIndex");
    QTest::addColumn<int>("capitalTop");
    const int capitalTops[16] = {9, 9, 9, 10, 9, -1, 9, -1, 9, 10, 9, 8, 9, 10, 10, 10};
    for (int i = 0; i < 16; ++i) {
        if (capitalTops[i] >= 0)
            QTest::addRow("strip %d", i) << i << capitalTops[i];
    }
}

// Each caption opens with a capital 12 rows high; only an ascender or an
// accent rises a row above the capitals, descenders end 3 rows below them,
// and the line's middle lies at most 15 pixels left of the strip's middle.
void CaptionPictures::oneLineCaptionKeepsItsRowsAndIsCentred()
{
    QFETCH(int, stripIndex);
    QFETCH(int, capitalTop);
    const QImage strip = loadStrip(stripPath(stripIndex));
    const int baseline = capitalTop + 11;
    const QRect ink = InkBounds(strip, beige, inside);

    QVERIFY(ink.top() >= capitalTop - 1);
    QVERIFY(ink.bottom() <= baseline + 3);
    QVERIFY(ink.bottom() <= 24);
    QVERIFY(ink.left() >= 4);
    QVERIFY(ink.right() <= stripWidth - 5);
    const auto [top, bottom] = firstLetterRows(strip, ink.left(), inside.top(), inside.bottom());
    QCOMPARE(top, capitalTop);
    QCOMPARE(bottom, baseline);
    const double middle = (ink.left() + ink.right()) / 2.0;
    QVERIFY2(middle <= 148.5 && middle >= 148.5 - 15, qPrintable(QString::number(middle)));
}

void CaptionPictures::twoLineCaptionHasItsLinesInPlaceAndThreeDescenders_data()
{
    QTest::addColumn<int>("stripIndex");
    QTest::addColumn<int>("secondLeft");
    QTest::addColumn<int>("secondRight");
    QTest::newRow("rectangular select") << 5 << 50 << 214;
    QTest::newRow("free-form select") << 7 << 57 << 210;
}

void CaptionPictures::twoLineCaptionHasItsLinesInPlaceAndThreeDescenders()
{
    QFETCH(int, stripIndex);
    QFETCH(int, secondLeft);
    QFETCH(int, secondRight);
    const QImage strip = loadStrip(stripPath(stripIndex));

    // First line: capitals on rows 4-14, centred on x 13-283; its descenders
    // end on row 17.
    const QRect first = InkBounds(strip, beige, QRect(QPoint(3, 3), QPoint(294, 16)));
    QCOMPARE(first.left(), 13);
    QCOMPARE(first.right(), 283);
    QCOMPARE(firstLetterRows(strip, first.left(), 3, 17), std::make_pair(4, 14));

    // Second line: it opens with a small letter on rows 20-27.
    const QRect second = InkBounds(strip, beige, QRect(QPoint(3, 18), QPoint(294, 28)));
    QCOMPARE(second.left(), secondLeft);
    QCOMPARE(second.right(), secondRight);
    QCOMPARE(firstLetterRows(strip, second.left(), 18, 28), std::make_pair(20, 27));

    // Three descenders, each a black stem two columns wide, run down rows
    // 28-30 through the grey frame and leave the white outer row alone.
    QList<int> stems;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        if (strip.pixel(x, 28) == beige)
            continue;
        for (int y = 28; y <= 30; ++y)
            QCOMPARE(strip.pixel(x, y), black);
        stems.append(x);
    }
    QCOMPARE(stems.size(), 6);
    for (qsizetype i = 0; i < stems.size(); i += 2) {
        QCOMPARE(stems[i + 1], stems[i] + 1);
        QVERIFY(stems[i] > secondLeft && stems[i + 1] < secondRight);
    }
    for (int x = 0; x < stripWidth; ++x)
        QCOMPARE(strip.pixel(x, 31), white);
}

void CaptionPictures::captionsAreDistinctButTheSelectionsShareTheirFirstLine()
{
    QList<QImage> strips;
    for (int i = 0; i < 16; ++i)
        strips.append(loadStrip(stripPath(i)));
    for (int i = 0; i < 16; ++i) {
        for (int j = i + 1; j < 16; ++j)
            QVERIFY2(strips[i] != strips[j], qPrintable(QStringLiteral("strips %1 and %2").arg(i).arg(j)));
    }
    QCOMPARE(strips[5].copy(0, 0, stripWidth, 17), strips[7].copy(0, 0, stripWidth, 17));
}

QTEST_MAIN(CaptionPictures)
#include "tst_captionpictures.moc"
