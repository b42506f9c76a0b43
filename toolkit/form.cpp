#include "toolkit/form.h"

#include "toolkit/program.h"
#include "toolkit/timercontrol.h"
#include "toolkit/windowmanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// The program that the windows tell of their loads and unloads, if there is one.
Program *theProgram()
{
    return qobject_cast<Program *>(QCoreApplication::instance());
}

// The top left of a frame of `size` centred on `area`. A frame larger than the area,
// centred, would start above and left of it, with its title bar out of reach: its top
// left stays on the area.
QPoint centredFrameCorner(const QRect &area, QSize size)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(area.center());
    return QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

// The frame that the window manager gave another window of the program, if any has
// been framed; the window being unloaded by the handler that shows this one counts.
std::optional<QMargins> frameOfAnotherWindow(const Form *form)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        const auto *other = qobject_cast<const Form *>(window);
        if (other && other != form && other->Frame())
            return other->Frame();
    }
    return std::nullopt;
}

} // namespace

Form::Form(QSize clientSize)
{
    resize(clientSize);
}

void Form::Show()
{
    if (!loaded_) {
        loaded_ = true;
        if (Program *program = theProgram())
            program->WindowLoaded(this);
        emit Load();
        if (!loaded_) // the Load handler unloaded the window
            return;
    }
    if (isVisible()) // shown already, perhaps by the Load handler
        return;
    if (!placed_) {
        placeAtScreenCentre();
        const auto first = std::find_if(tabOrder_.cbegin(), tabOrder_.cend(), [](const QWidget *control) {
            return !control->isHidden() && control->focusPolicy() != Qt::NoFocus;
        });
        if (first != tabOrder_.cend())
            (*first)->setFocus(Qt::OtherFocusReason);
        placed_ = true;
    }
    show();
    activateWindow();
}

void Form::Unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    const QList<TimerControl *> timers = findChildren<TimerControl *>();
    for (TimerControl *timer : timers)
        timer->SetEnabled(false);
    hide();
    deleteLater();
    if (Program *program = theProgram())
        program->WindowUnloaded(this);
}

void Form::SetPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void Form::SetTabIndexes(std::vector<std::pair<int, QWidget *>> controls)
{
    std::sort(controls.begin(), controls.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    tabOrder_.clear();
    for (const auto &[tabIndex, control] : controls)
        tabOrder_.push_back(control);
    for (std::size_t i = 1; i < tabOrder_.size(); ++i)
        setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

void Form::closeEvent(QCloseEvent *event)
{
    Unload();
    event->accept();
}

void Form::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

bool Form::event(QEvent *event)
{
    // The window manager frames the window only once it is shown; the first move or
    // activation after that is the first moment Qt may know its frame.
    if (awaitingFrame_ && (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate))
        placeFramed(event->type() == QEvent::WindowActivate);
    return QWidget::event(event);
}

void Form::placeAtScreenCentre()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // The frame of a window framed before stands in for this one's, or, asked before the
    // window is shown, the window manager tells the frame it will give it: the window
    // opens at its place. Where neither is known, the window opens with its client area
    // centred and moves once it is framed.
    winId(); // the window system's window, which the window manager is asked about
    QWindow *handle = windowHandle();
    windowManagerRunning_ = WindowManager::Running(handle);
    std::optional<QMargins> known = frameOfAnotherWindow(this);
    if (!known && windowManagerRunning_)
        known = WindowManager::RequestFrame(handle);
    const QMargins frame = known.value_or(QMargins());
    const QPoint corner = centredFrameCorner(screen->availableGeometry(), size().grownBy(frame));
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
    awaitingFrame_ = true;
    // Some window managers tell the frame only after the window is active, and do not
    // move it then.
    frameWatch_ = new FrameWatch(handle);
    connect(frameWatch_, &FrameWatch::FrameChanged, this, [this] {
        if (awaitingFrame_)
            placeFramed(false);
    });
}

void Form::placeFramed(bool activated)
{
    const QRect client = geometry();
    // A frame told before the window was shown (when asked) holds once the window
    // manager has put the window on the screen.
    const bool onScreen = activated || windowHandle()->isExposed();
    const std::optional<QMargins> told = onScreen ? WindowManager::Frame(windowHandle()) : std::nullopt;
    const QRect frame = told ? client.marginsAdded(*told) : frameGeometry();
    if (!told && frame == client) {
        // Not framed yet. Activated with no window manager running to frame it, the
        // window stands where it was shown.
        if (activated && !windowManagerRunning_)
            stopAwaitingFrame();
        return;
    }
    // From here on the window is the user's to move.
    stopAwaitingFrame();
    frame_ = QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                      frame.bottom() - client.bottom());
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QPoint corner = centredFrameCorner(screen->availableGeometry(), frame.size());
    if (frame.topLeft() != corner)
        // The client area's place: Qt may not know yet the frame the window manager told.
        setGeometry(QRect(client.topLeft() + corner - frame.topLeft(), client.size()));
}

void Form::stopAwaitingFrame()
{
    awaitingFrame_ = false;
    delete frameWatch_;
}
