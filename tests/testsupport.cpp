#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

void AnswerNextMessageBox(ShownMessage *seen, std::function<void()> whileOpen)
{
    QTimer::singleShot(0, qApp, [seen, whileOpen = std::move(whileOpen)] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY2(box, "no message box is open");
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->shown = true;
        if (whileOpen)
            whileOpen();
        box->button(QMessageBox::Ok)->click();
    });
}
