#include "toolkit/label.h"

Label::Label(QWidget *container, const QString &caption)
    : QLabel(caption, container)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Text runs up to the border, as in the layout the label was sized for.
    setIndent(0);
    setTextFormat(Qt::PlainText);
    setBackgroundRole(QPalette::Button);
    setForegroundRole(QPalette::ButtonText);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}
