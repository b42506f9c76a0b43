// Names the font file that Qt draws a font with. The record goes beside the
// pictures, so that a check of the pictures with text can first tell whether
// it has the same font files to draw with.
#include "art.h"

#include <QRawFont>
#include <QStringDecoder>
#include <QtEndian>

namespace {

quint16 read16(const QByteArray &table, qsizetype at)
{
    return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
}

// The version text of a font from its naming table ("name"): the record of
// name 5 for Windows in Unicode, in UTF-16 big-endian.
QString versionName(const QByteArray &names)
{
    constexpr quint16 windows = 3;
    constexpr quint16 unicode = 1;
    constexpr quint16 version = 5;
    const int count = read16(names, 2);
    const int strings = read16(names, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        if (read16(names, record) == windows && read16(names, record + 2) == unicode
            && read16(names, record + 6) == version) {
            QStringDecoder utf16(QStringConverter::Utf16BE);
            return utf16(names.mid(strings + read16(names, record + 10), read16(names, record + 8)));
        }
    }
    return QStringLiteral("no version");
}

} // namespace

QString fontFileRecord(const QFont &font)
{
    const QRawFont file = QRawFont::fromFont(font);
    // The header table's checkSumAdjustment makes the sum of the whole file come
    // out at a fixed value: it is a checksum of the file.
    const QByteArray head = file.fontTable("head");
    const quint32 checksum = head.size() >= 12 ? qFromBigEndian<quint32>(head.constData() + 8) : 0;
    return QStringLiteral("%1 %2, %3, file checksum %4")
        .arg(file.familyName(), file.styleName(), versionName(file.fontTable("name")))
        .arg(checksum, 8, 16, QChar(u'0'));
}
