#include "toolkit/scrollbar.h"

ScrollBar::ScrollBar(QWidget *container)
    : QScrollBar(Qt::Horizontal, container)
{
    setRange(0, 0);
    setSingleStep(1);
    setPageStep(1);
    setTracking(false);
    // Right means up, as on every other horizontal bar the learner has seen.
    setInvertedControls(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::Change);
}
