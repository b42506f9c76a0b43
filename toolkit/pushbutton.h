#pragma once

#include <QPushButton>

// A push button that clicks by mouse, or by Space or Enter while it has the focus.
// It is never a default button: Enter elsewhere in the window does not click it. A held
// key clicks it once: Enter on its press, Space on its release; the repeats between,
// which the program marks as such, do nothing.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    PushButton(QWidget *container, const QString &caption);

signals:
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
