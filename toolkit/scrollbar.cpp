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
    // Qt's own menu ("Scroll here", "Left edge", ...) has no place on a board without menus.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Qt also reports an unchanged value: a range change while the learner holds the
    // thumb away from it puts the thumb back and emits valueChanged all the same.
    connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
        if (value == reported_)
            return;
        reported_ = value;
        emit Change();
    });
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
