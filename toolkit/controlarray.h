#pragma once

#include <QList>

// Indexed controls of one kind, reached as Array(i); each element knows its own
// Name (the array's) and Index (its place).
template <typename Control>
class ControlArray
{
public:
    void Add(Control *control) { controls_.append(control); }
    Control &operator()(int index) { return *controls_.at(index); }
    const Control &operator()(int index) const { return *controls_.at(index); }
    int Count() const { return int(controls_.size()); }

private:
    QList<Control *> controls_;
};
