// Draws every built-in picture from the pixel grids and the caption texts.
// Usage: picture-generator <grids folder> <assets folder>
// The grids folder is assets/generator/grids. The pictures go to pictures/ and
// icons/ in the assets folder: assets/ itself to redraw them, a temporary folder
// to compare them with the committed ones.
#include "art.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

namespace {

bool saveBmp(const QImage &image, const QString &path)
{
    return image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

// The font files the text pictures are drawn with, one line each.
bool saveFontRecord(const QString &path)
{
    QStringList files;
    for (const QFont &font : captionFonts() + instructionFonts())
        files.append(fontFileRecord(font));
    files.removeDuplicates();
    const QByteArray record = "# The font files that the generator drew the caption strips and the instruction\n"
                              "# picture with, as Qt found them: family and style, version, checksum of the file.\n"
                              + files.join(u'\n').toUtf8() + '\n';
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(record) == record.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: picture-generator <grids folder> <assets folder>\n";
        return 2;
    }
    const QDir grids(QString::fromLocal8Bit(argv[1]));
    const QDir assets(QString::fromLocal8Bit(argv[2]));
    assets.mkpath("pictures");
    assets.mkpath("icons/16x16");
    assets.mkpath("icons/32x32");
    assets.mkpath("icons/48x48");

    bool ok = true;
    for (int i = 0; i < 16; ++i)
        ok &= saveBmp(drawCaptionStrip(i),
                      assets.filePath(QString("pictures/strip%1.bmp").arg(i, 2, 10, QChar('0'))));
    ok &= saveBmp(drawBlankStrip(), assets.filePath("pictures/blank.bmp"));
    ok &= saveBmp(drawInstructionPicture(), assets.filePath("pictures/instructions.bmp"));
    ok &= saveFontRecord(assets.filePath("pictures/fonts.txt"));
    ok &= saveBmp(drawToolBox(grids), assets.filePath("pictures/toolbox.bmp"));

    const QList<QImage> icons = drawWindowIcons(grids);
    ok &= writeIcoFile(assets.filePath("pictures/vestrane.ico"), icons);
    ok &= icons.value(0).save(assets.filePath("icons/32x32/vestrane.png"), "PNG");
    ok &= icons.value(1).save(assets.filePath("icons/16x16/vestrane.png"), "PNG");
    // The icon theme falls back to 48 x 48: the 16 x 16 pens, tripled.
    ok &= enlargePixelArt(icons.value(1), 3).save(assets.filePath("icons/48x48/vestrane.png"), "PNG");

    if (!ok)
        err << "picture-generator: could not write every picture\n";
    return ok ? 0 : 1;
}
