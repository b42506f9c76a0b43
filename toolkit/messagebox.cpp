#include "toolkit/messagebox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <utility>

namespace {

// Drops the repeats of held keys, so that a key pressed while the box is open answers
// it, and a key held since before it opened does not. X sends each repeat as a release
// and a press stamped with the same moment; Qt flags the pair as a repeat only when the
// press has reached it by the time it handles the release, which on a busy machine can
// fail, so the filter also knows the pair by its stamp.
class FreshKeysOnly : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->isAutoRepeat())
            return true;
        if (event->type() == QEvent::KeyRelease) {
            released_ = {key->key(), key->timestamp()};
            return false;
        }
        // A stamp of 0 says that the moment is unknown.
        return key->timestamp() != 0 && released_ == std::pair{key->key(), key->timestamp()};
    }

private:
    std::pair<int, quint64> released_;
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
