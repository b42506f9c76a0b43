#pragma once

#include <QString>

class QWidget;

// A modal message with an OK button alone. CR LF in the text breaks a line.
// Returns when the learner has closed it; no window takes input until then. It
// answers a fresh key press only: a key held since before it opened (Enter on the
// check button) repeats without closing it.
namespace MessageBox {

enum class Icon { None, Information, Exclamation };

void Show(QWidget *owner, const QString &text, Icon icon, const QString &title);

} // namespace MessageBox
