#include "toolkit/messagebox.h"

#include <QMessageBox>

namespace MessageBox {

void Show(QWidget *owner, const QString &text, Icon icon, const QString &title)
{
    const QMessageBox::Icon qtIcon = icon == Icon::Information   ? QMessageBox::Information
                                     : icon == Icon::Exclamation ? QMessageBox::Warning
                                                                 : QMessageBox::NoIcon;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(qtIcon, title, shown, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace MessageBox
