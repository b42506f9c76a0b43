// The tool-box picture and the window icon, read as the program embeds them.
#include "testsupport.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

namespace {

// Ground of the tool box behind every cell except the pressed one.
constexpr QRgb beige = 0xffece9d8;
constexpr QRgb white = 0xffffffff;
// Colour of the straight parts of the pressed cell's outline; the rounded corners must be lighter
// than it.
constexpr QRgb pressedOutline = 0xff7a98af;

// The only colours a tool icon may use.
const QList<QRgb> toolColours = {
    0xff000000, 0xffffffff, 0xffc0c0c0, 0xff808080, 0xffffff00,
    0xffbfbf00, 0xff00bfbf, 0xff0000bf, 0xff0000ff, 0xffbf0000,
};

// The sixteen colours of a 4-bit icon.
const QList<QRgb> standardColours = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// Cell (column 0 or 1, row 1 to 8) of the tool box's grid, in picture pixels.
QRect toolCell(int column, int row)
{
    // Cells are 25 px squares with the grid's top-left at (7, 13), and rows count from 1, so
    // toolCell(0, 4) starts at y = 13 + 25 * 3 = 88 and spans (7, 88) to (31, 112).
    return QRect(7 + 25 * column, 13 + 25 * (row - 1), 25, 25);
}

// The pencil's cell is the one drawn pressed, so the tests check its outline and white ground
// apart from the other cells.
const QRect pencilCell = toolCell(0, 4);

QImage toolBox()
{
    // RGB32 stores every pixel with alpha 0xff, so pixel() can be compared directly with the
    // opaque colour constants whatever format the bitmap decodes to.
    return QImage(QStringLiteral(":/pictures/toolbox.bmp")).convertToFormat(QImage::Format_RGB32);
}

QImage windowIconImage(int size)
{
    QImageReader reader(QStringLiteral(":/pictures/vestrane.ico"));
    // Returns the first image of the requested size, converted to ARGB32 so that its transparency
    // shows in the alpha channel.
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        if (reader.size() == QSize(size, size))
            return reader.read().convertToFormat(QImage::Format_ARGB32);
    }
    // A null image has size 0 x 0, so a missing size fails the caller's size comparison instead of
    // crashing.
    return {};
}

QRect opaqueBounds(const QImage &image, const QRect &area)
{
    // Starts as a null rect: uniting a null rect with a pixel gives that pixel, so the first
    // opaque pixel sets the bounds and later ones grow them. A fully transparent area leaves the
    // result null.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QString pixelText(QPoint at, QRgb colour)
{
    // Drops the alpha and writes the colour as six zero-padded hex digits, so 0xff00ff00 at (3, 4)
    // reads "(3, 4) is #00ff00".
    return QStringLiteral("(%1, %2) is #%3").arg(at.x()).arg(at.y()).arg(colour & 0xffffff, 6, 16, QChar(u'0'));
}

} // namespace

class ToolBoxPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void toolBoxFrameIsFiveRings_data();
    void toolBoxFrameIsFiveRings();
    void groundAroundTheCellsIsBeige();
    void pencilCellIsWhiteWithARoundedBlueGreyOutline();
    void eachIconStaysInItsBoxInToolColours_data();
    void eachIconStaysInItsBoxInToolColours();
    void windowIconHoldsBothSizesIn16Colours();
    void windowIconShowsTwoPensOnTransparentGround_data();
    void windowIconShowsTwoPensOnTransparentGround();
};

void ToolBoxPicturesTest::toolBoxFrameIsFiveRings_data()
{
    // Inset n selects the one-pixel ring n pixels in from each edge of the picture.
    QTest::addColumn<int>("inset");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("outer white") << 0 << QRgb(0xffffffff);
    QTest::newRow("first grey") << 1 << QRgb(0xff808080);
    QTest::newRow("second grey") << 2 << QRgb(0xff808080);
    QTest::newRow("dark olive grey") << 3 << QRgb(0xff716f64);
    QTest::newRow("inner light grey") << 4 << QRgb(0xffaca899);
}

void ToolBoxPicturesTest::toolBoxFrameIsFiveRings()
{
    QFETCH(int, inset);
    QFETCH(QRgb, colour);
    const QImage image = toolBox();
    // Shrinks the picture's rect by inset on every side, so inset 0 gives the outermost border.
    const QRect ring = image.rect().adjusted(inset, inset, -inset, -inset);
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            // Only the four edges of the shrunk rect form the ring; pixels inside it are checked
            // by larger insets or by the other tests.
            const bool onRing = x == ring.left() || x == ring.right() || y == ring.top() || y == ring.bottom();
            if (onRing && image.pixel(x, y) != colour)
                QFAIL(qPrintable(pixelText({x, y}, image.pixel(x, y))));
        }
    }
}

void ToolBoxPicturesTest::groundAroundTheCellsIsBeige()
{
    const QImage image = toolBox();
    // Spans x 5 to 59 and y 5 to 215, so it starts just inside the ring at inset 4.
    const QRect ground(5, 5, 55, 211);
    // The first and last cells are opposite corners of the 2 x 8 grid, so their union covers all
    // sixteen cells. Column 1, row 8 ends at x 32 + 24 = 56 and y 188 + 24 = 212.
    const QRect cells = toolCell(0, 1) | toolCell(1, 8);
    QCOMPARE(cells, QRect(QPoint(7, 13), QPoint(56, 212)));
    for (int y = ground.top(); y <= ground.bottom(); ++y)
        for (int x = ground.left(); x <= ground.right(); ++x)
            if (!cells.contains(x, y) && image.pixel(x, y) != beige)
                QFAIL(qPrintable(pixelText({x, y}, image.pixel(x, y))));
}

void ToolBoxPicturesTest::pencilCellIsWhiteWithARoundedBlueGreyOutline()
{
    const QImage image = toolBox();
    const QRect cell = pencilCell;
    QCOMPARE(cell, QRect(QPoint(7, 88), QPoint(31, 112)));

    // Straight parts of the outline; the two pixels nearest each corner are rounded off.
    for (int i = 2; i <= 22; ++i) {
        for (const QPoint at : {QPoint(cell.left() + i, cell.top()), QPoint(cell.left() + i, cell.bottom()),
                                QPoint(cell.left(), cell.top() + i), QPoint(cell.right(), cell.top() + i)}) {
            QVERIFY2(image.pixel(at) == pressedOutline, qPrintable(pixelText(at, image.pixel(at))));
        }
    }

    for (const QPoint corner : {cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight()}) {
        // inX and inY step from a corner along its two sides toward the cell's inside. For the
        // top-right corner (31, 88) they are -1 and 1, so the checked pixels are (31, 88), (30,
        // 88) and (31, 89).
        const int inX = corner.x() == cell.left() ? 1 : -1;
        const int inY = corner.y() == cell.top() ? 1 : -1;
        for (const QPoint at : {corner, corner + QPoint(inX, 0), corner + QPoint(0, inY)}) {
            const QRgb shade = image.pixel(at);
            // Red no more than green and green no more than blue keeps the corner shades on the
            // blue-grey side.
            const bool blueGrey = qRed(shade) <= qGreen(shade) && qGreen(shade) <= qBlue(shade);
            const bool lighter = qGray(shade) > qGray(pressedOutline) && shade != white;
            QVERIFY2(blueGrey && lighter, qPrintable(pixelText(at, shade)));
        }
    }

    // Inside the outline the cell is white wherever the pencil is not drawn.
    const QRect pencilBox(QPoint(16, 93), QPoint(24, 107));
    // Shrinking by 2 skips the outline and the row of pixels just inside it, which this test
    // leaves unchecked.
    const QRect inside = cell.adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!pencilBox.contains(x, y) && image.pixel(x, y) != white)
                QFAIL(qPrintable(pixelText({x, y}, image.pixel(x, y))));
}

void ToolBoxPicturesTest::eachIconStaysInItsBoxInToolColours_data()
{
    // Each row gives the cell and the exact bounding box, in picture pixels, of the icon drawn in
    // it.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QRect>("box");
    QTest::newRow("free-form select") << 0 << 1 << QRect(QPoint(11, 17), QPoint(26, 32));
    QTest::newRow("rectangular select") << 1 << 1 << QRect(QPoint(36, 19), QPoint(50, 29));
    QTest::newRow("eraser") << 0 << 2 << QRect(QPoint(11, 44), QPoint(24, 54));
    QTest::newRow("fill with colour") << 1 << 2 << QRect(QPoint(36, 43), QPoint(51, 56));
    QTest::newRow("pick colour") << 0 << 3 << QRect(QPoint(11, 68), QPoint(26, 82));
    QTest::newRow("magnifier") << 1 << 3 << QRect(QPoint(36, 67), QPoint(50, 82));
    QTest::newRow("pencil") << 0 << 4 << QRect(QPoint(16, 93), QPoint(24, 107));
    QTest::newRow("brush") << 1 << 4 << QRect(QPoint(39, 92), QPoint(47, 107));
    QTest::newRow("airbrush") << 0 << 5 << QRect(QPoint(11, 118), QPoint(26, 130));
    QTest::newRow("text") << 1 << 5 << QRect(QPoint(36, 118), QPoint(49, 129));
    QTest::newRow("line") << 0 << 6 << QRect(QPoint(12, 143), QPoint(25, 155));
    QTest::newRow("curve") << 1 << 6 << QRect(QPoint(40, 142), QPoint(45, 156));
    QTest::newRow("rectangle") << 0 << 7 << QRect(QPoint(11, 169), QPoint(25, 179));
    QTest::newRow("polygon") << 1 << 7 << QRect(QPoint(36, 168), QPoint(49, 180));
    QTest::newRow("ellipse") << 0 << 8 << QRect(QPoint(11, 195), QPoint(25, 204));
    QTest::newRow("rounded rectangle") << 1 << 8 << QRect(QPoint(36, 194), QPoint(50, 204));
}

void ToolBoxPicturesTest::eachIconStaysInItsBoxInToolColours()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QRect, box);
    const QImage image = toolBox();
    const QRect cell = toolCell(column, row);
    const bool pressed = cell == pencilCell;
    // The pressed cell's outline is checked on its own; every other cell is bare beige ground.
    const QRect area = pressed ? cell.adjusted(2, 2, -2, -2) : cell;
    const QRgb ground = pressed ? white : beige;

    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == ground)
                continue;
            // Any pixel that is not ground must lie in the icon's box and be one of the tool
            // colours.
            if (!box.contains(x, y) || !toolColours.contains(pixel))
                QFAIL(qPrintable(pixelText({x, y}, pixel)));
            ink |= QRect(x, y, 1, 1);
        }
    }

    // Drawn on its box exactly, up to each of the four sides.
    QCOMPARE(ink, box);
    // No icon is wider or taller than 16 px.
    QVERIFY(ink.width() <= 16 && ink.height() <= 16);
    // Working in QRectF keeps half pixels. The free-form select box (11, 17) to (26, 32) has its
    // centre at (19, 25), and its cell's centre is (19.5, 25.5), so it is off by 0.5 on each axis.
    const QPointF offCentre = QRectF(ink).center() - QRectF(cell).center();
    QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2, "the icon is centred in its cell");
}

void ToolBoxPicturesTest::windowIconHoldsBothSizesIn16Colours()
{
    const QIcon icon(QStringLiteral(":/pictures/vestrane.ico"));
    const QList<QSize> sizes = icon.availableSizes();
    // Both sizes must be readable through QIcon before the raw file is inspected.
    QVERIFY(sizes.contains(QSize(32, 32)));
    QVERIFY(sizes.contains(QSize(16, 16)));

    QFile file(QStringLiteral(":/pictures/vestrane.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An .ico file opens with a 6-byte header, whose type is at offset 2 and image count at offset
    // 4, followed by one 16-byte directory entry per image.
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // Guards the reads below: the header plus two directory entries must be present.
    QVERIFY(bytes.size() >= 6 + 2 * 16);
    QCOMPARE(qFromLittleEndian<quint16>(data + 2), quint16(1)); // an icon, not a cursor
    QCOMPARE(qFromLittleEndian<quint16>(data + 4), quint16(2)); // two images
    for (int entry = 0; entry < 2; ++entry) {
        const uchar *header = data + 6 + 16 * entry;
        // In each directory entry, byte 2 holds the palette size and bytes 6 and 7 hold the bits
        // per pixel, little-endian.
        QCOMPARE(int(header[2]), 16);                                  // palette colours
        QCOMPARE(qFromLittleEndian<quint16>(header + 6), quint16(4)); // bits per pixel
    }
}

void ToolBoxPicturesTest::windowIconShowsTwoPensOnTransparentGround_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QRect>("leftPen");
    QTest::addColumn<QRect>("rightPen");
    QTest::newRow("32 x 32") << 32 << QRect(QPoint(2, 1), QPoint(13, 30)) << QRect(QPoint(15, 2), QPoint(28, 30));
    QTest::newRow("16 x 16") << 16 << QRect(QPoint(1, 1), QPoint(6, 15)) << QRect(QPoint(8, 1), QPoint(14, 15));
}

void ToolBoxPicturesTest::windowIconShowsTwoPensOnTransparentGround()
{
    QFETCH(int, size);
    QFETCH(QRect, leftPen);
    QFETCH(QRect, rightPen);
    const QImage image = windowIconImage(size);
    // Also fails when windowIconImage found no image of this size and returned a null image.
    QCOMPARE(image.size(), QSize(size, size));

    bool hasBrightGreen = false;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Transparent pixels are skipped; any other pixel must be fully opaque, lie in one
            // pen's box and be one of the sixteen standard colours.
            if (qAlpha(pixel) == 0)
                continue;
            const bool onAPen = leftPen.contains(x, y) || rightPen.contains(x, y);
            if (qAlpha(pixel) != 255 || !onAPen || !standardColours.contains(pixel))
                QFAIL(qPrintable(pixelText({x, y}, pixel)));
            // At least one pixel of the right pen must be the bright green of the standard
            // palette.
            hasBrightGreen |= rightPen.contains(x, y) && pixel == 0xff00ff00;
        }
    }
    // Each pen's opaque pixels must reach all four sides of its box, so the boxes in the data rows
    // are exact and not merely bounds.
    QCOMPARE(opaqueBounds(image, leftPen), leftPen);
    QCOMPARE(opaqueBounds(image, rightPen), rightPen);
    QVERIFY(hasBrightGreen);

    // The pens are shapes, not a square: their boxes' outer corners show through.
    for (const QPoint corner : {leftPen.topLeft(), leftPen.bottomRight(), rightPen.topLeft(), rightPen.bottomRight()})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
}

QTEST_MAIN(ToolBoxPicturesTest)
#include "tst_toolboxpictures.moc"
