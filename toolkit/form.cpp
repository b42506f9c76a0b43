#include "toolkit/form.h"

#include "toolkit/program.h"
#include "toolkit/timercontrol.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

Form::Form(QSize clientSize)
{
    resize(clientSize);
}

void Form::Show()
{
    if (!loaded_) {
        loaded_ = true;
        emit Load();
        if (!loaded_ || isVisible()) // the Load handler unloaded or showed the window
            return;
    }
    if (isVisible())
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
    if (auto *program = qobject_cast<Program *>(qApp))
        program->ScheduleEndCheck();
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

void Form::placeAtScreenCentre()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    QRect client(QPoint(0, 0), size());
    client.moveCenter(screen->availableGeometry().center());
    setGeometry(client);
}
