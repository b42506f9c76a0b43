#include "toolkit/scrollbar.h"

#include <QKeyEvent>

ScrollBar::ScrollBar(QWidget *container)
    : QScrollBar(Qt::Horizontal, container)
{
    setRange(0, 0);
    setSingleStep(1);
    setPageStep(1);
    setTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::Change);
}

void ScrollBar::keyPressEvent(QKeyEvent *event)
{
    // Qt's horizontal bar keeps inverted controls so that Down, Page Down and the wheel
    // turned down move on towards the end, as on every other bar the learner has seen;
    // but that also sends Right towards the start. Right and Left follow their arrows.
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
        triggerAction(event->key() == Qt::Key_Right ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}
