// Drawing functions of the picture generator. Each returns finished pixels;
// main.cpp writes them to assets/pictures/ and assets/icons/. `grids` is the
// folder of the pixel-art sources (assets/generator/grids).
#pragma once

#include <QDir>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

// Caption strips and the blank strip: 298 x 32, Format_RGB888.
QImage drawCaptionStrip(int stripIndex); // stripIndex 0..15
QImage drawBlankStrip();
QList<QFont> captionFonts(); // the fonts the captions are set in

// The instruction picture: 650 x 230, Format_RGB888.
QImage drawInstructionPicture();
QList<QFont> instructionFonts(); // the fonts its lines are set in

// The tool box: 65 x 221, Format_RGB888.
QImage drawToolBox(const QDir &grids);

// The window icon: the 32 x 32 image first, then the 16 x 16 one, Format_ARGB32
// with fully transparent pixels around the pens and only the 16 standard colours.
QList<QImage> drawWindowIcons(const QDir &grids);

// Pixel art `factor` times as large, each pixel a square block of its colour:
// no smoothing, so the edges stay as sharp as in the small picture.
QImage enlargePixelArt(const QImage &image, int factor);

// Writes a .ico with one 4-bit, 16-colour image per entry and its AND mask.
bool writeIcoFile(const QString &path, const QList<QImage> &images);

// One line naming the font file that Qt draws `font` with: family, style,
// version and the checksum of the file.
QString fontFileRecord(const QFont &font);
