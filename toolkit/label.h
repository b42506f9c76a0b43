#pragma once

#include <QLabel>

// A text label with a fixed single border, in the button-face colours.
class Label : public QLabel
{
    Q_OBJECT

public:
    Label(QWidget *container, const QString &caption);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
};
