#pragma once

#include <QColor>
#include <QWidget>

// A straight line, 1 pixel wide, from (x1, y1) up to but not including (x2, y2), in
// the coordinates of its container's inner area: the window's client area, or the
// area inside a picture box's border, where it is drawn over the box's picture.
// Mouse events pass through it to whatever lies below.
class Line : public QWidget
{
    Q_OBJECT

public:
    Line(QWidget *container, QPoint from, QPoint to, QColor color);

    // The line's own flag, unlike Qt's isVisible(): true even while its window is
    // hidden or not yet shown.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The smallest rectangle holding both ends.
    QRect bounds() const;

    QPoint from_;
    QPoint to_;
    QColor color_;
};
