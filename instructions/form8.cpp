/*
 * Shows the instruction picture with an OK button; clicking it unloads this form and opens a new
 * board that uses the default system clock.
 */
#include "instructions/form8.h"

#include "board/pazzel.h"
#include "toolkit/pushbutton.h"

#include <QIcon>

Form8::Form8()
    : Form(QSize(651, 231))
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Vestrane"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/vestrane.ico")));
    SetPicture(QPixmap(QStringLiteral(":/pictures/instructions.bmp")));

    Command1 = new PushButton(this, QStringLiteral("OK"));
    Command1->setGeometry(272, 192, 91, 29);
    SetTabIndexes({{0, Command1}});

    connect(Command1, &PushButton::Click, this, &Form8::OpenBoard);
}

void Form8::OpenBoard()
{
    Unload();
    (new Pazzel)->Show();
}
