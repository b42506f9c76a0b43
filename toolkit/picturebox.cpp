/*
 * A sunken-frame picture box that, in automatic mode, runs a drag. beginDrag shows an outline over
 * the window, grabs the mouse, filters all application input and starts a MouseLossWatch. Moves
 * then place the outline. The release ends the drag and, over a picture box, calls that box's
 * takeDrop, which emits DragDrop. endDrag undoes the steps of beginDrag and is reached from the
 * release, a second press, Lost and the destructor.
 */
#include "toolkit/picturebox.h"

#include "toolkit/dragoutline.h"
#include "toolkit/mouselosswatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int borderWidth = 2;
}

PictureBox::PictureBox(QWidget *container, QString name, int index)
    : QFrame(container)
    , name_(std::move(name))
    , index_(index)
    , mouseLoss_(new MouseLossWatch(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(borderWidth);
    setFocusPolicy(Qt::TabFocus);
    connect(mouseLoss_, &MouseLossWatch::Lost, this, &PictureBox::endDrag);
}

PictureBox::~PictureBox()
{
    endDrag();
}

void PictureBox::SetPicture(const QPixmap &picture)
{
    picture_ = picture;
    // The box fits the picture plus the border on each side: a 32×32 picture gives a 36×36 box.
    if (autoSize_)
        resize(picture_.size() + QSize(2 * borderWidth, 2 * borderWidth));
    update();
}

void PictureBox::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    // Reapplied so that turning auto size on resizes to the current picture at once.
    SetPicture(picture_);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Clipped so that a picture larger than the box does not draw over the border.
    painter.setClipRect(contentsRect());
    painter.drawPixmap(contentsRect().topLeft(), picture_);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (Dragging()) {
        // A second press: the release of the first went where the program could not see it.
        endDrag();
        return;
    }
    if (dragMode_ == DragMode::Automatic) {
        // grip_ is the press point within the box; moveOutline subtracts it, so the pointer keeps
        // the same spot on the outline.
        beginDrag(event->position().toPoint());
        moveOutline(event->globalPosition());
    }
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    if (Dragging() && (event->buttons() & Qt::LeftButton))
        moveOutline(event->globalPosition());
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!Dragging() || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->globalPosition().toPoint();
    // The drag is over before the drop is taken, so a DragDrop handler runs with no grab or filter
    // left.
    endDrag();
    if (PictureBox *target = dropTargetAt(at))
        target->takeDrop(this, at);
}

bool PictureBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // The grab sends the pointer to this box; anything else is swallowed.
        return watched != this && watched->isWidgetType();
    default:
        return false;
    }
}

void PictureBox::beginDrag(QPoint grip)
{
    grip_ = grip;
    // Deleting this outline in endDrag nulls outline_ through the QPointer, and that is what makes
    // Dragging false.
    outline_ = new DragOutline(window(), size());
    outline_->show();
    outline_->raise();
    // The filter below takes the keys, Space's release included.
    if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget()))
        button->setDown(false);
    qApp->installEventFilter(this);
    mouseLoss_->Start();
    grabMouse();
}

void PictureBox::moveOutline(QPointF globalPos)
{
    outline_->move(window()->mapFromGlobal(globalPos.toPoint()) - grip_);
}

void PictureBox::endDrag()
{
    // Makes repeated calls harmless, since several paths reach this.
    if (!Dragging())
        return;
    releaseMouse();
    qApp->removeEventFilter(this);
    mouseLoss_->Stop();
    delete outline_;
}

void PictureBox::takeDrop(PictureBox *source, QPoint globalPos)
{
    // The drop point is given in this target box's own coordinates.
    emit DragDrop(index_, source, mapFromGlobal(globalPos));
}

PictureBox *PictureBox::dropTargetAt(QPoint globalPos)
{
    // Lines let the mouse through, so over a line inside a box this finds the box.
    return qobject_cast<PictureBox *>(QApplication::widgetAt(globalPos));
}
