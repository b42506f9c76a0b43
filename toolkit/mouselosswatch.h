#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Tells a control that holds the mouse (a drag, a pressed scroll bar) when the program
// loses it. The window system takes the pointer from a window that is hidden, minimised
// or no longer active, and from an application that is left, and the button's release
// then never reaches the program; or the release goes where the program cannot see it,
// and the pointer moves on with the button up. Lost comes once per Start.
//
// After Lost, the watch also ends the press that Qt itself still believes held: it sends
// the window a release of the button at the pointer. Until then Qt keeps sending every
// move to the pressed control, and the control that the pointer leaves keeps its hover
// look, until the learner clicks again somewhere.
class MouseLossWatch : public QObject
{
    Q_OBJECT

public:
    explicit MouseLossWatch(QWidget *control);

    void Start();
    void Stop();

signals:
    void Lost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lose();

    QWidget *control_ = nullptr;
    QPointer<QWidget> window_;
    QMetaObject::Connection applicationLeft_;
};
