#include "toolkit/program.h"

#include "toolkit/form.h"

#include <QTimer>

Program::Program(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Closing one window and showing the next inside one handler must not end the
    // program, so the toolkit decides the end itself (ScheduleEndCheck).
    setQuitOnLastWindowClosed(false);
}

Program::~Program()
{
    // Unloaded windows wait for a deferred delete that a finished event loop no
    // longer delivers; windows still loaded end with the program.
    const QWidgetList windows = topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<Form *>(window))
            delete window;
    }
}

void Program::ScheduleEndCheck()
{
    if (endCheckPending_)
        return;
    endCheckPending_ = true;
    // A zero-time timer runs from the event loop, after the current handler returns.
    QTimer::singleShot(0, this, &Program::endIfNoWindowLoaded);
}

void Program::endIfNoWindowLoaded()
{
    endCheckPending_ = false;
    if (AnyWindowLoaded())
        return;
    emit Ended();
    quit();
}

bool Program::AnyWindowLoaded()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        const auto *form = qobject_cast<const Form *>(window);
        return form && form->Loaded();
    });
}
