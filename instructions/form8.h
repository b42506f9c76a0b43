#pragma once

#include "toolkit/form.h"

class PushButton;

// The first window: the task and three hints as one picture, and an OK button
// that closes it and opens the board.
class Form8 : public Form
{
    Q_OBJECT

public:
    Form8();

    PushButton *Command1 = nullptr;

    void OpenBoard();
};
