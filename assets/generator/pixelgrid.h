// Reads the pixel-art sources of the generator: text grids with one character
// per pixel, and a palette file that gives each character its colour.
//
// Palette file: one "<character> <#RRGGBB or none> <name>" line per colour;
// "none" leaves the pixel transparent.
// Grid file: an optional "at <x> <y>" line placing the grid's top-left pixel,
// then the rows of the grid, all of one width. Blank lines and lines starting
// with '#' are comments in both files.
#pragma once

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace PixelGrid {

using Palette = QHash<QChar, QRgb>;

struct Grid
{
    QPoint origin;
    QImage image; // Format_ARGB32; transparent where the palette says "none"
};

inline QStringList contentLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("cannot read %s", qPrintable(path));
        return {};
    }
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    return lines;
}

// An empty palette means the file could not be read or is malformed.
inline Palette readPalette(const QString &path)
{
    static const QRegularExpression separator(QStringLiteral("\\s+"));
    Palette palette;
    for (const QString &line : contentLines(path)) {
        const QStringList fields = line.split(separator);
        bool ok = fields.size() >= 2 && fields[0].size() == 1;
        QRgb colour = qRgba(0, 0, 0, 0);
        if (ok && fields[1] != QLatin1String("none")) {
            bool hex = false;
            colour = 0xff000000u | fields[1].mid(1).toUInt(&hex, 16);
            ok = hex && fields[1].size() == 7 && fields[1].startsWith(u'#');
        }
        if (!ok) {
            qWarning("%s: bad palette line \"%s\"", qPrintable(path), qPrintable(line));
            return {};
        }
        palette.insert(fields[0][0], colour);
    }
    return palette;
}

// A null image in the result means the file could not be read or is malformed.
inline Grid readGrid(const QString &path, const Palette &palette)
{
    Grid grid;
    QStringList rows;
    for (const QString &line : contentLines(path)) {
        if (line.startsWith(QLatin1String("at "))) {
            const QStringList xy = line.mid(3).simplified().split(u' ');
            grid.origin = QPoint(xy.value(0).toInt(), xy.value(1).toInt());
        } else {
            rows.append(line);
        }
    }
    if (rows.isEmpty())
        return {};

    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        if (rows[y].size() != image.width()) {
            qWarning("%s: row %d is not %d characters wide", qPrintable(path), y + 1, image.width());
            return {};
        }
        for (int x = 0; x < image.width(); ++x) {
            const auto colour = palette.constFind(rows[y][x]);
            if (colour == palette.cend()) {
                qWarning("%s: row %d has a character missing from the palette", qPrintable(path), y + 1);
                return {};
            }
            image.setPixel(x, y, *colour);
        }
    }
    grid.image = image;
    return grid;
}

} // namespace PixelGrid
