// The instruction picture as the program embeds it.
#include "testsupport.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <utility>

namespace {

constexpr int pictureWidth = 650;
constexpr int pictureHeight = 230;
constexpr QRgb white = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb black = qRgb(0x00, 0x00, 0x00);
constexpr QRgb navy = qRgb(0x00, 0x00, 0x80);
constexpr int bulletLeft = 68;
constexpr int bulletSize = 7;

QImage loadPicture()
{
    return QImage(QStringLiteral(":/pictures/instructions.bmp")).convertToFormat(QImage::Format_RGB32);
}

// A blend of white paper and `ink`, on the straight line between the two.
bool isShadeOf(QRgb pixel, QRgb ink)
{
    const double share = (255 - qRed(pixel) + 255 - qGreen(pixel) + 255 - qBlue(pixel))
        / double(3 * 255 - qRed(ink) - qGreen(ink) - qBlue(ink));
    auto near = [share](int paper, int inkChannel, int channel) {
        return qAbs(paper + share * (inkChannel - paper) - channel) <= 1.0;
    };
    return share > 0.0 && share <= 1.0 && near(255, qRed(ink), qRed(pixel))
        && near(255, qGreen(ink), qGreen(pixel)) && near(255, qBlue(ink), qBlue(pixel));
}

// The rows a line of text may ink: accents and ascenders a row above its
// capitals, descenders three rows below its baseline.
QRect lineBand(int baseline)
{
    return QRect(QPoint(0, baseline - 12), QPoint(pictureWidth - 1, baseline + 3));
}

// Runs of blank columns between the inked columns of `area`.
QList<int> blankRuns(const QImage &picture, const QRect &area)
{
    QList<int> runs;
    int run = -1; // -1 until the first inked column
    for (int x = area.left(); x <= area.right(); ++x) {
        bool inked = false;
        for (int y = area.top(); y <= area.bottom() && !inked; ++y)
            inked = picture.pixel(x, y) != white;
        if (inked) {
            if (run > 0)
                runs.append(run);
            run = 0;
        } else if (run >= 0) {
            ++run;
        }
    }
    return runs;
}

// The 8-connected group of inked pixels of `area` that holds `start`.
QList<QPoint> inkGroup(const QImage &picture, const QRect &area, QPoint start)
{
    QList<bool> seen(area.width() * area.height(), false);
    auto visit = [&](QPoint p) {
        if (!area.contains(p) || picture.pixel(p) == white)
            return false;
        bool &was = seen[(p.y() - area.top()) * area.width() + p.x() - area.left()];
        return !std::exchange(was, true);
    };
    QList<QPoint> group;
    if (visit(start))
        group.append(start);
    for (qsizetype i = 0; i < group.size(); ++i) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (const QPoint next = group[i] + QPoint(dx, dy); visit(next))
                    group.append(next);
            }
        }
    }
    return group;
}

} // namespace

class InstructionPicture : public QObject
{
    Q_OBJECT

private slots:
    void textIsBlackOrNavyOnWhiteAboveAnEmptyFoot();
    void lineStandsInItsPlace_data();
    void lineStandsInItsPlace();
    void wordGapsStayEvenExceptWhereLineFourWidensThem_data();
    void wordGapsStayEvenExceptWhereLineFourWidensThem();
    void bulletIsAnUnsmoothedNavyDisc_data();
    void bulletIsAnUnsmoothedNavyDisc();
    void noPieceOfInkHangsLooseBelowTheBaseline_data();
    void noPieceOfInkHangsLooseBelowTheBaseline();
    void curledDescenderKeepsItsTurnOnTheLowestRow_data();
    void curledDescenderKeepsItsTurnOnTheLowestRow();
};

// Rows 177 to 229 stay white: the OK button stands on them.
void InstructionPicture::textIsBlackOrNavyOnWhiteAboveAnEmptyFoot()
{
    const QImage picture = loadPicture();
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const QString where = QStringLiteral("(%1, %2)").arg(x).arg(y);
            if (y >= 177)
                QVERIFY2(pixel == white, qPrintable(where));
            else
                QVERIFY2(pixel == white || isShadeOf(pixel, black) || isShadeOf(pixel, navy), qPrintable(where));
        }
    }
}

void InstructionPicture::lineStandsInItsPlace_data()
{
    QTest::addColumn<int>("baseline");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<bool>("opensWithCapital");

    QTest::newRow("1 task") << 22 << 92 << 542 << true << black << true;
    QTest::newRow("2 task") << 41 << 63 << 378 << true << black << false;
    QTest::newRow("3 heading") << 64 << 88 << 245 << true << navy << true;
    QTest::newRow("4 first hint") << 82 << 91 << 574 << false << navy << true;
    QTest::newRow("5") << 100 << 91 << 295 << false << navy << true;
    QTest::newRow("6 second hint") << 118 << 91 << 572 << false << navy << true;
    QTest::newRow("7") << 137 << 90 << 249 << false << navy << false;
    QTest::newRow("8 third hint") << 155 << 92 << 575 << false << navy << true;
    QTest::newRow("9") << 173 << 92 << 180 << false << navy << false;
}

// Capitals 12 rows high, small letters 9, descenders 3 below the baseline.
// Bold lines are smoothed into the white; regular lines use the pure colour alone.
void InstructionPicture::lineStandsInItsPlace()
{
    QFETCH(int, baseline);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(bool, bold);
    QFETCH(QRgb, colour);
    QFETCH(bool, opensWithCapital);
    const QImage picture = loadPicture();
    // Two rows more above and below than the line may use, still clear of its neighbours.
    QRect band = lineBand(baseline).adjusted(0, -2, 0, 2);
    band.setLeft(left < bulletLeft ? 0 : bulletLeft + bulletSize); // bullets are tested on their own

    const QRect ink = InkBounds(picture, white, band);
    QCOMPARE(ink.left(), left);
    QCOMPARE(ink.right(), right);
    QVERIFY(ink.top() >= baseline - 12);
    QCOMPARE(ink.bottom(), baseline + 3);
    if (opensWithCapital) {
        const QRect stem = InkBounds(picture, white, QRect(QPoint(left, band.top()), QPoint(left + 1, band.bottom())));
        QCOMPARE(stem.top(), baseline - 11);
        QCOMPARE(stem.bottom(), baseline);
    }

    // Small letters fill the rows from baseline - 8 down to the baseline; only
    // capitals and a few tall letters rise above, only descenders go below.
    QList<int> perRow(pictureHeight, 0);
    int solid = 0;
    int shaded = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (pixel == white)
                continue;
            ++perRow[y];
            if (pixel == colour)
                ++solid;
            else if (bold && isShadeOf(pixel, colour))
                ++shaded;
            else
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is #%3").arg(x).arg(y).arg(pixel & 0xFFFFFF, 6, 16)));
        }
    }
    QVERIFY2(perRow[baseline - 8] > 2 * perRow[baseline - 9],
             qPrintable(QStringLiteral("%1 %2").arg(perRow[baseline - 8]).arg(perRow[baseline - 9])));
    QVERIFY2(perRow[baseline] > 2 * perRow[baseline + 1],
             qPrintable(QStringLiteral("%1 %2").arg(perRow[baseline]).arg(perRow[baseline + 1])));
    QVERIFY(solid > 100);
    QCOMPARE(shaded > 0, bold);
}

void InstructionPicture::wordGapsStayEvenExceptWhereLineFourWidensThem_data()
{
    QTest::addColumn<int>("baseline");
    QTest::addColumn<int>("left");
    QTest::addColumn<QList<int>>("gaps"); // 0: any gap from 5 to 8 blank columns

    QTest::newRow("1") << 22 << 92 << QList<int>(7, 0);
    QTest::newRow("2") << 41 << 63 << QList<int>(3, 0);
    QTest::newRow("3") << 64 << 88 << QList<int>(2, 0);
    QTest::newRow("4: after се, по, за and Windows") << 82 << 91 << QList<int>{0, 9, 0, 10, 0, 16, 9};
    QTest::newRow("5") << 100 << 91 << QList<int>(3, 0);
    QTest::newRow("6") << 118 << 91 << QList<int>(7, 0);
    QTest::newRow("7") << 137 << 90 << QList<int>(1, 0);
    QTest::newRow("8") << 155 << 92 << QList<int>(10, 0);
    QTest::newRow("9") << 173 << 92 << QList<int>(1, 0);
}

void InstructionPicture::wordGapsStayEvenExceptWhereLineFourWidensThem()
{
    QFETCH(int, baseline);
    QFETCH(int, left);
    QFETCH(QList<int>, gaps);
    const QImage picture = loadPicture();
    QRect band = lineBand(baseline);
    band.setLeft(left);

    QList<int> found = blankRuns(picture, band);
    found.removeIf([](int run) { return run < 5; }); // spaces between letters
    QCOMPARE(found.size(), gaps.size());
    for (qsizetype i = 0; i < gaps.size(); ++i) {
        if (gaps[i] > 0)
            QCOMPARE(found[i], gaps[i]);
        else
            QVERIFY2(found[i] >= 5 && found[i] <= 8, qPrintable(QString::number(found[i])));
    }
}

void InstructionPicture::bulletIsAnUnsmoothedNavyDisc_data()
{
    QTest::addColumn<int>("top");
    QTest::newRow("line 4") << 75;
    QTest::newRow("line 6") << 111;
    QTest::newRow("line 8, a row higher over its baseline") << 147;
}

// Seven pixels across in columns 68-74, round, in navy alone, with white
// around it up to the text.
void InstructionPicture::bulletIsAnUnsmoothedNavyDisc()
{
    QFETCH(int, top);
    const QImage picture = loadPicture();
    const QRect box(bulletLeft, top, bulletSize, bulletSize);
    const QPoint centre = box.center();
    for (int y = top - 2; y <= box.bottom() + 2; ++y) {
        for (int x = box.left() - 2; x <= box.right() + 2; ++x) {
            const QPoint offset = QPoint(x, y) - centre;
            const int squared = offset.x() * offset.x() + offset.y() * offset.y();
            const QRgb pixel = picture.pixel(x, y);
            const QString where = QStringLiteral("(%1, %2)").arg(x).arg(y);
            if (squared <= 9)
                QVERIFY2(pixel == navy, qPrintable(where));
            else if (!box.contains(x, y) || squared >= 18)
                QVERIFY2(pixel == white, qPrintable(where));
            else
                QVERIFY2(pixel == navy || pixel == white, qPrintable(where));
        }
    }
}

void InstructionPicture::noPieceOfInkHangsLooseBelowTheBaseline_data()
{
    QTest::addColumn<int>("baseline");
    const int baselines[] = {22, 41, 64, 82, 100, 118, 137, 155, 173};
    for (int line = 1; line <= 9; ++line)
        QTest::addRow("%d", line) << baselines[line - 1];
}

// A descender cut short at the third row under the baseline leaves the end of
// its curve as loose dots under the letter.
void InstructionPicture::noPieceOfInkHangsLooseBelowTheBaseline()
{
    QFETCH(int, baseline);
    const QImage picture = loadPicture();
    const QRect band = lineBand(baseline);
    for (int y = baseline + 1; y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (picture.pixel(x, y) == white)
                continue;
            const QList<QPoint> group = inkGroup(picture, band, QPoint(x, y));
            const bool joined =
                std::any_of(group.begin(), group.end(), [baseline](QPoint p) { return p.y() <= baseline; });
            QVERIFY2(joined, qPrintable(QStringLiteral("(%1, %2) hangs loose").arg(x).arg(y)));
        }
    }
}

void InstructionPicture::curledDescenderKeepsItsTurnOnTheLowestRow_data()
{
    QTest::addColumn<int>("baseline");
    QTest::addColumn<int>("descender"); // which inked run of the row under the baseline, from 0 at the left
    QTest::addColumn<int>("turn");      // least columns the lowest row reaches past that run; - to the left
    QTest::addColumn<int>("stroke");    // least pixels of the descender on the lowest row

    // The g's bottom stroke closes its bowl under the letter; without it the g reads as a q.
    QTest::newRow("g of Drag&Drop") << 100 << 0 << -4 << 3;
    QTest::newRow("( of (изтегли") << 100 << 2 << 2 << 1;
    QTest::newRow("у of пусни") << 100 << 3 << -2 << 2;
    QTest::newRow(") of пусни)") << 100 << 4 << -2 << 1;
}

void InstructionPicture::curledDescenderKeepsItsTurnOnTheLowestRow()
{
    QFETCH(int, baseline);
    QFETCH(int, descender);
    QFETCH(int, turn);
    QFETCH(int, stroke);
    const QImage picture = loadPicture();

    QList<QPair<int, int>> runs; // first and last column of each inked run
    for (int x = 0; x < pictureWidth; ++x) {
        if (picture.pixel(x, baseline + 1) == white)
            continue;
        if (!runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    QVERIFY(descender < runs.size());
    const auto [first, last] = runs[descender];

    // Only the rows under the baseline: the descender itself, without its letter.
    const QRect descenders(QPoint(0, baseline + 1), QPoint(pictureWidth - 1, baseline + 3));
    QList<int> lowest;
    for (QPoint p : inkGroup(picture, descenders, QPoint(first, baseline + 1))) {
        if (p.y() == descenders.bottom())
            lowest.append(p.x());
    }
    QVERIFY2(lowest.size() >= stroke,
             qPrintable(QStringLiteral("%1 pixel(s) on row %2").arg(lowest.size()).arg(descenders.bottom())));
    const int reach = turn < 0 ? *std::min_element(lowest.begin(), lowest.end()) - first
                               : *std::max_element(lowest.begin(), lowest.end()) - last;
    QVERIFY2(turn < 0 ? reach <= turn : reach >= turn,
             qPrintable(QStringLiteral("row %1 reaches %2 column(s) past columns %3-%4 above")
                            .arg(descenders.bottom()).arg(reach).arg(first).arg(last)));
}

QTEST_MAIN(InstructionPicture)
#include "tst_instructionpicture.moc"
