#pragma once

#include <QWidget>

// The frame that follows the pointer while a control is dragged. It lets every
// mouse event through, so the control under the pointer can still be found.
class DragOutline : public QWidget
{
    Q_OBJECT

public:
    DragOutline(QWidget *window, QSize size);

protected:
    void paintEvent(QPaintEvent *event) override;
};
