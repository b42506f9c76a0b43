#pragma once

#include <QFrame>
#include <QPixmap>
#include <QPointer>

class DragOutline;
class MouseLossWatch;

// A picture in a 2-pixel sunken border, with a text Tag.
//
// In automatic drag mode a left press on the box starts a drag at once: an outline
// follows the pointer, and letting go over a picture box (or a line inside one) raises
// that box's DragDrop, naming this box as the source; that also happens when the
// pointer is let go over this box itself. Anywhere else the drag ends without effect,
// and so it does when the program loses the mouse: its window hidden, minimised or
// deactivated, the application left, or the button found up without a release.
// While a drag is under way no other input reaches the program: a key or the wheel
// could otherwise change the board under the dragged control. So a button that Space
// holds down comes up, unclicked, when a drag starts: it would never see the release.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    enum class DragMode { Manual, Automatic };

    PictureBox(QWidget *container, QString name, int index = -1);
    ~PictureBox() override;

    QString Name() const { return name_; }
    int Index() const { return index_; }

    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap &picture);
    QString Tag() const { return tag_; }
    void SetTag(const QString &tag) { tag_ = tag; }
    // The box's own flag, unlike Qt's isVisible(): true even while its window is
    // hidden or not yet shown.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }
    void SetAutoSize(bool autoSize);
    void SetDragMode(DragMode mode) { dragMode_ = mode; }

    bool Dragging() const { return !outline_.isNull(); }

signals:
    void DragDrop(int index, PictureBox *source, QPoint at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginDrag(QPoint grip);
    void moveOutline(QPointF globalPos);
    void endDrag();
    void takeDrop(PictureBox *source, QPoint globalPos);
    static PictureBox *dropTargetAt(QPoint globalPos);

    QString name_;
    int index_;
    QPixmap picture_;
    QString tag_;
    bool autoSize_ = false;
    DragMode dragMode_ = DragMode::Manual;
    QPoint grip_;
    QPointer<DragOutline> outline_;
    MouseLossWatch *mouseLoss_ = nullptr;
};
