#include "toolkit/line.h"

#include <QFrame>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

Line::Line(QWidget *container, QPoint from, QPoint to, QColor color)
    : QWidget(container)
    , from_(from)
    , to_(to)
    , color_(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPoint origin;
    if (const auto *frame = qobject_cast<const QFrame *>(container))
        origin = frame->contentsRect().topLeft();
    setGeometry(bounds().translated(origin));
}

QRect Line::bounds() const
{
    // Not QRect(from, to).normalized(): for a line drawn up or to the left that
    // moves the swapped edges inward and cuts off the line's first pixels.
    return QRect(QPoint(std::min(from_.x(), to_.x()), std::min(from_.y(), to_.y())),
                 QPoint(std::max(from_.x(), to_.x()), std::max(from_.y(), to_.y())));
}

void Line::paintEvent(QPaintEvent *)
{
    // Bresenham's walk, the end point left out, so that a line from x 18 to x 280
    // is 262 pixels long whatever the paint engine would do with a pen.
    QPainter painter(this);
    const QPoint offset = -bounds().topLeft();
    int x = from_.x(), y = from_.y();
    const int dx = std::abs(to_.x() - x), dy = -std::abs(to_.y() - y);
    const int sx = x < to_.x() ? 1 : -1, sy = y < to_.y() ? 1 : -1;
    int error = dx + dy;
    while (x != to_.x() || y != to_.y()) {
        painter.fillRect(QRect(QPoint(x, y) + offset, QSize(1, 1)), color_);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}
