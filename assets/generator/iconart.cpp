// The window icon: two marker pens, drawn as text grids in grids/icon/ in the
// sixteen standard colours, and written as a classic 4-bit .ico.
#include "art.h"
#include "pixelgrid.h"

#include <QDir>
#include <QSaveFile>
#include <QtEndian>

namespace {

// The standard 16-colour palette, in the order that 4-bit icons index it.
constexpr QRgb standardColours[16] = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

int standardIndex(QRgb colour)
{
    for (int i = 0; i < 16; ++i)
        if (standardColours[i] == (colour | 0xff000000u))
            return i;
    return -1;
}

void append16(QByteArray &out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void append32(QByteArray &out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

// One icon image as stored in the file: a BITMAPINFOHEADER whose height counts
// both the colour rows and the mask rows, the palette, the 4-bit colour rows
// and the 1-bit AND mask (1 = transparent), both bottom-up and each row padded
// to four bytes. Empty when a pixel is neither transparent nor a standard colour.
QByteArray iconImageData(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int colourStride = (width * 4 + 31) / 32 * 4;
    const int maskStride = (width + 31) / 32 * 4;

    QByteArray colourRows(colourStride * height, '\0');
    QByteArray maskRows(maskStride * height, '\0');
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128) {
                maskRows[row * maskStride + x / 8] = char(maskRows[row * maskStride + x / 8] | (0x80 >> (x % 8)));
                continue;
            }
            const int index = standardIndex(pixel);
            if (index < 0)
                return {};
            char &pair = colourRows[row * colourStride + x / 2];
            pair = char(pair | (x % 2 == 0 ? index << 4 : index));
        }
    }

    QByteArray data;
    append32(data, 40);
    append32(data, quint32(width));
    append32(data, quint32(height * 2));
    append16(data, 1);  // planes
    append16(data, 4);  // bits per pixel
    append32(data, 0);  // no compression
    append32(data, quint32(colourRows.size() + maskRows.size()));
    append32(data, 0);
    append32(data, 0);
    append32(data, 16); // colours used
    append32(data, 0);
    for (const QRgb colour : standardColours) {
        data.append(char(qBlue(colour)));
        data.append(char(qGreen(colour)));
        data.append(char(qRed(colour)));
        data.append('\0');
    }
    return data + colourRows + maskRows;
}

} // namespace

QList<QImage> drawWindowIcons(const QDir &grids)
{
    const QDir icon(grids.filePath(QStringLiteral("icon")));
    const PixelGrid::Palette palette = PixelGrid::readPalette(icon.filePath(QStringLiteral("palette.txt")));
    if (palette.isEmpty())
        return {};

    QList<QImage> icons;
    for (const int size : {32, 16}) {
        const PixelGrid::Grid grid = PixelGrid::readGrid(icon.filePath(QStringLiteral("pens-%1.grid").arg(size)), palette);
        if (grid.image.size() != QSize(size, size)) {
            qWarning("the %dx%d window icon grid is missing or not %d pixels square", size, size, size);
            return {};
        }
        icons.append(grid.image);
    }
    return icons;
}

QImage enlargePixelArt(const QImage &image, int factor)
{
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool writeIcoFile(const QString &path, const QList<QImage> &images)
{
    QList<QByteArray> imageData;
    for (const QImage &image : images) {
        if (image.isNull() || image.width() > 256 || image.height() > 256)
            return false;
        imageData.append(iconImageData(image));
        if (imageData.last().isEmpty()) {
            qWarning("%s: an icon image uses a colour outside the standard sixteen", qPrintable(path));
            return false;
        }
    }
    if (imageData.isEmpty())
        return false;

    // ICONDIR, then one ICONDIRENTRY per image, then the images in that order.
    QByteArray file;
    append16(file, 0); // reserved
    append16(file, 1); // icon, not cursor
    append16(file, quint16(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (int i = 0; i < images.size(); ++i) {
        file.append(char(images[i].width() % 256));
        file.append(char(images[i].height() % 256));
        file.append(char(16)); // colours in the palette
        file.append('\0');
        append16(file, 1);  // planes
        append16(file, 4);  // bits per pixel
        append32(file, quint32(imageData[i].size()));
        append32(file, offset);
        offset += quint32(imageData[i].size());
    }
    for (const QByteArray &data : imageData)
        file += data;

    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.commit();
}
