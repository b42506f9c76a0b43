#include "toolkit/messagebox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// Drops the repeats of held keys, so that a key pressed while the box is open answers
// it, and a key held since before it opened does not. The program marks every repeat
// as one, also those that X sends unmarked.
class FreshKeysOnly : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
               && static_cast<const QKeyEvent *>(event)->isAutoRepeat();
    }
};

} // namespace

namespace MessageBox {

void Show(QWidget *owner, const QString &text, Icon icon)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information : QMessageBox::Warning, QString(), shown,
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // The box is the one window that takes keys while it is open, whichever of its
    // controls has the focus: the filter sits on the application for as long.
    FreshKeysOnly freshKeysOnly;
    qApp->installEventFilter(&freshKeysOnly);
    box.exec();
    qApp->removeEventFilter(&freshKeysOnly);
}

} // namespace MessageBox
