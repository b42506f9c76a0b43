#include "toolkit/pushbutton.h"

#include <QKeyEvent>

PushButton::PushButton(QWidget *container, const QString &caption)
    : QPushButton(caption, container)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &PushButton::Click);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    // QPushButton answers Enter only as a default button; this one answers it
    // whenever it has the focus, and only then.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
