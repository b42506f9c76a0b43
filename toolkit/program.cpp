#include "toolkit/program.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

Program::Program(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Closing one window and showing the next inside one handler must not end the
    // program, so the program decides the end itself (WindowUnloaded).
    setQuitOnLastWindowClosed(false);
}

Program::~Program()
{
    // Unloaded windows wait for a deferred delete that a finished event loop no
    // longer delivers; windows still loaded end with the program.
    for (auto *windows : {&unloaded_, &loaded_})
        for (const QPointer<QWidget> &window : std::exchange(*windows, {}))
            delete window;
}

bool Program::notify(QObject *receiver, QEvent *event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && receiver->isWindowType()
        && keyRepeats_.Take(static_cast<QWindow *>(receiver), *static_cast<QKeyEvent *>(event)))
        return true;
    return QApplication::notify(receiver, event);
}

void Program::WindowLoaded(QWidget *window)
{
    forget(window);
    loaded_.emplace_back(window);
}

void Program::WindowUnloaded(QWidget *window)
{
    forget(window);
    unloaded_.emplace_back(window);
    scheduleEndCheck();
}

void Program::forget(const QWidget *window)
{
    for (auto *windows : {&loaded_, &unloaded_})
        std::erase_if(*windows, [window](const QPointer<QWidget> &known) {
            return known.isNull() || known == window;
        });
}

bool Program::AnyWindowLoaded() const
{
    // A window deleted while loaded counts no more.
    return std::any_of(loaded_.cbegin(), loaded_.cend(),
                       [](const QPointer<QWidget> &window) { return !window.isNull(); });
}

void Program::scheduleEndCheck()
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
