// The tool box: a framed beige panel with two columns of eight tool cells. The
// sixteen tool icons are pixel art kept as text grids in grids/toolbox/, one
// file per tool, each naming where its top-left pixel goes.
#include "art.h"
#include "pixelgrid.h"

#include <QDir>

namespace {

constexpr QRgb ground = 0xffece9d8;

// Cell geometry: two columns of eight 25 x 25 cells, touching one another.
constexpr int cellSize = 25;
constexpr int gridLeft = 7;
constexpr int gridTop = 13;

void fillRect(QImage &image, const QRect &rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            image.setPixel(x, y, colour);
}

// The pencil is the tool that is selected when the exercise opens, so its
// cell looks pressed: white, with a thin blue-grey outline whose corners are
// cut round by a lighter shade, the corner pixel itself lighter still.
void drawPressedCell(QImage &image, const QRect &cell)
{
    constexpr QRgb outline = 0xff7a98af;
    constexpr QRgb cornerShade = 0xffa6b9c8;
    constexpr QRgb cornerTip = 0xffd7e0e7;

    fillRect(image, cell, 0xffffffff);
    fillRect(image, QRect(cell.left(), cell.top(), cell.width(), 1), outline);
    fillRect(image, QRect(cell.left(), cell.bottom(), cell.width(), 1), outline);
    fillRect(image, QRect(cell.left(), cell.top(), 1, cell.height()), outline);
    fillRect(image, QRect(cell.right(), cell.top(), 1, cell.height()), outline);

    const QPoint corners[] = {cell.topLeft(), cell.topRight(), cell.bottomLeft(), cell.bottomRight()};
    for (const QPoint &corner : corners) {
        const int inwardX = corner.x() == cell.left() ? 1 : -1;
        const int inwardY = corner.y() == cell.top() ? 1 : -1;
        image.setPixel(corner, cornerTip);
        image.setPixel(corner.x() + inwardX, corner.y(), cornerShade);
        image.setPixel(corner.x(), corner.y() + inwardY, cornerShade);
        image.setPixel(corner.x() + inwardX, corner.y() + inwardY, cornerShade);
    }
}

} // namespace

QImage drawToolBox(const QDir &grids)
{
    QImage image(65, 221, QImage::Format_RGB32);

    // Five one-pixel rings, from the outside in, then the ground inside them.
    const QRgb rings[] = {0xffffffff, 0xff808080, 0xff808080, 0xff716f64, 0xffaca899};
    int inset = 0;
    for (const QRgb ring : rings) {
        fillRect(image, image.rect().adjusted(inset, inset, -inset, -inset), ring);
        ++inset;
    }
    fillRect(image, image.rect().adjusted(inset, inset, -inset, -inset), ground);

    drawPressedCell(image, QRect(gridLeft, gridTop + 3 * cellSize, cellSize, cellSize));

    const QDir toolbox(grids.filePath(QStringLiteral("toolbox")));
    const PixelGrid::Palette palette = PixelGrid::readPalette(toolbox.filePath(QStringLiteral("palette.txt")));
    const QStringList tools = toolbox.entryList({QStringLiteral("*.grid")}, QDir::Files, QDir::Name);
    if (palette.isEmpty() || tools.size() != 16) {
        qWarning("the tool box needs a palette and sixteen grids in %s", qPrintable(toolbox.path()));
        return {};
    }

    for (const QString &tool : tools) {
        const PixelGrid::Grid icon = PixelGrid::readGrid(toolbox.filePath(tool), palette);
        if (icon.image.isNull())
            return {};
        for (int y = 0; y < icon.image.height(); ++y) {
            for (int x = 0; x < icon.image.width(); ++x) {
                const QRgb pixel = icon.image.pixel(x, y);
                if (qAlpha(pixel) != 0)
                    image.setPixel(icon.origin + QPoint(x, y), pixel);
            }
        }
    }
    return image.convertToFormat(QImage::Format_RGB888);
}
