#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Tells a control that holds the mouse (a drag, a pressed scroll bar) when the program
// loses it: the window system takes the pointer from a window that is hidden, minimised
// or no longer active, and from an application that is left, and the button's release
// then never reaches the program. Lost comes once per Start.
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

    QWidget *control_;
    QPointer<QWidget> window_;
    QMetaObject::Connection applicationLeft_;
};
