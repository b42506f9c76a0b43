#include "toolkit/scrollbar.h"

#include "toolkit/mouselosswatch.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

ScrollBar::ScrollBar(QWidget *container)
    : QScrollBar(Qt::Horizontal, container)
    , mouseLoss_(new MouseLossWatch(this))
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
    connect(mouseLoss_, &MouseLossWatch::Lost, this, &ScrollBar::letGo);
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

void ScrollBar::mousePressEvent(QMouseEvent *event)
{
    QScrollBar::mousePressEvent(event);
    // Qt holds the thumb down, or repeats an arrow or the track, until the release.
    if (isSliderDown() || repeatAction() != SliderNoAction)
        mouseLoss_->Start();
}

void ScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton) // Qt lets go only once every button is up
        mouseLoss_->Stop();
}

void ScrollBar::letGo()
{
    // Letting go of the thumb away from Value would make its place the new Value.
    setSliderPosition(value());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
    // The thumb went back from under the pointer, which has not moved: the part lit
    // is the one the pointer is over now, not the thumb it last passed.
    const QPointF pointer = QCursor::pos();
    const QPointF at = mapFromGlobal(pointer);
    QHoverEvent hover(QEvent::HoverMove, at, pointer, at);
    QCoreApplication::sendEvent(this, &hover);
}
