/*
 * Paints a dotted outline in the window's text colour, on a widget sized once when it is built.
 */
#include "toolkit/dragoutline.h"

#include <QPainter>

DragOutline::DragOutline(QWidget *window, QSize size)
    : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(size);
}

void DragOutline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText), 2, Qt::DotLine);
    painter.setPen(pen);
    // Inset by one pixel so the two-pixel pen is not clipped at the edges.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}
