#include "toolkit/form.h"

#include "toolkit/program.h"
#include "toolkit/timercontrol.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScreen>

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
    // activation after that is the first moment its frame is known.
    if (awaitingFrame_ && (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate))
        placeFramed(event->type() == QEvent::WindowActivate);
    return QWidget::event(event);
}

void Form::placeAtScreenCentre()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // This window's own frame is not known before it is shown. The frame of a window
    // framed before stands in for it, so that the window opens at its place; the first
    // window has none to go by, and is moved once framed.
    const Program *program = theProgram();
    const QMargins frame = program ? program->WindowFrame() : QMargins();
    const QPoint corner = centredFrameCorner(screen->availableGeometry(), size().grownBy(frame));
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
    awaitingFrame_ = true;
}

void Form::placeFramed(bool activated)
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (frame == client) {
        // Not framed yet. Activated with no frame, the window has no window manager
        // to frame it: it stands where it was shown.
        if (activated)
            awaitingFrame_ = false;
        return;
    }
    // From here on the window is the user's to move.
    awaitingFrame_ = false;
    if (Program *program = theProgram())
        program->SetWindowFrame(QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                         frame.right() - client.right(), frame.bottom() - client.bottom()));
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QPoint corner = centredFrameCorner(screen->availableGeometry(), frame.size());
    if (frame.topLeft() != corner)
        move(corner); // a window's position is its frame's
}
