#pragma once

#include <QScrollBar>

class MouseLossWatch;

// A horizontal scroll bar from 0 to Max in steps of 1. Change comes once for each
// finished move by the learner (arrow, track, key, wheel, thumb let go) and never
// while the thumb is being dragged. Lowering Max below Value pulls Value down and
// raises Change inside that call; raising Max raises nothing, also while the thumb
// is held. It has no context menu. When the program loses the mouse while a part of
// the bar is held, the press ends as if let go with the thumb on Value: no Change, and
// no arrow or track repeating on.
class ScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit ScrollBar(QWidget *container);

    int Max() const { return maximum(); }
    void SetMax(int max) { setMaximum(max); }
    int Value() const { return value(); }

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void letGo();

    MouseLossWatch *mouseLoss_ = nullptr;
    // The value that the last Change stood for.
    int reported_ = 0;
};
