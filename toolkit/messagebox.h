#pragma once

#include <QString>

class QWidget;

// A modal message with an OK button alone and an empty title, which the window system
// fills with the program's name. CR LF in the text breaks a line. Returns when the
// learner has closed it; no window takes input until then. It answers a fresh key
// press only: a key held since before it opened (Enter on the check button) repeats
// without closing it.
namespace MessageBox {

enum class Icon { Information, Exclamation };

void Show(QWidget *owner, const QString &text, Icon icon);

} // namespace MessageBox
