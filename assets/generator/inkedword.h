// Words drawn one at a time as coverage masks, for setting a line word by word.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QtMath>

// Coverage of one word drawn alone, cut to its inked columns; rows are the rows of
// the picture the line goes into.
struct InkedWord {
    QImage coverage;   // Format_Alpha8
    qreal naturalLeft; // first inked column, counted from the line's pen start
};

// Draws each word of `line` with its baseline on row `baseline` of a canvas
// `height` rows high. `trim(canvas, baseline)` may clear coverage first (faint
// wisps, over-long descenders); the word is then cut to the columns left inked.
template <typename Trim>
QList<InkedWord> inkWords(const QString &line, const QFont &font, int height, int baseline, Trim trim)
{
    const QFontMetricsF metrics(font);
    QList<InkedWord> words;
    qsizetype from = 0;
    for (const QString &word : line.split(u' ')) {
        constexpr int margin = 4;
        QImage canvas(qCeil(metrics.horizontalAdvance(word)) + 2 * margin, height, QImage::Format_Alpha8);
        canvas.fill(0);
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(margin, baseline + 1), word);
        painter.end();
        trim(canvas, baseline);

        int firstColumn = canvas.width();
        int lastColumn = -1;
        for (int y = 0; y < canvas.height(); ++y) {
            const uchar *row = canvas.constScanLine(y);
            for (int x = 0; x < canvas.width(); ++x) {
                if (row[x] > 0) {
                    firstColumn = qMin(firstColumn, x);
                    lastColumn = qMax(lastColumn, x);
                }
            }
        }
        const qreal pen = metrics.horizontalAdvance(line.left(from));
        words.append({canvas.copy(firstColumn, 0, lastColumn - firstColumn + 1, height),
                      pen + firstColumn - margin});
        from += word.size() + 1;
    }
    return words;
}
