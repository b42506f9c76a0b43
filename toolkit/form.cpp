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

// A top-left corner moved right and down, as little as it takes, onto `area`.
QPoint keptOn(const QRect &area, QPoint topLeft)
{
    return QPoint(std::max(topLeft.x(), area.left()), std::max(topLeft.y(), area.top()));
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
    // The window manager frames the window only once it is shown; the first
    // activation or move after that is the first moment its frame is known.
    if (keepingFrameOnScreen_ && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Move)) {
        keepFrameOnScreen();
        if (event->type() == QEvent::WindowActivate && frameGeometry() != geometry())
            keepingFrameOnScreen_ = false; // framed and placed
    }
    return QWidget::event(event);
}

void Form::placeAtScreenCentre()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect client(QPoint(0, 0), size());
    client.moveCenter(area.center());
    // The frame is not known yet: keep the client area on the screen for now.
    client.moveTopLeft(keptOn(area, client.topLeft()));
    setGeometry(client);
    keepingFrameOnScreen_ = true;
}

void Form::keepFrameOnScreen()
{
    // A window larger than the screen, centred, would start above and left of it,
    // with its title bar out of reach: its frame's top left stays on the screen.
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint corner = frameGeometry().topLeft();
    if (const QPoint kept = keptOn(area, corner); kept != corner)
        move(kept); // a window's position is its frame's
}
