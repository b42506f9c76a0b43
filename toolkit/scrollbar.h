#pragma once

#include <QScrollBar>

// A horizontal scroll bar from 0 to Max in steps of 1. Change comes once for each
// finished move by the learner (arrow, track, key, wheel, thumb let go) and never
// while the thumb is being dragged. Lowering Max below Value pulls Value down and
// raises Change inside that call; raising Max raises nothing, also while the thumb
// is held. It has no context menu.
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

private:
    // The value that the last Change stood for.
    int reported_ = 0;
};
