#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyleOptionSlider>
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

QRect ScrollBarPart(const QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    return rect.translated(bar->mapTo(bar->window(), QPoint(0, 0)));
}

StrayBoxes::StrayBoxes()
{
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++count_;
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer_.start();
}
