#pragma once

#include <QString>

class QSpinBox;

namespace qm {

class UserDefaults;

// A number field bound to an integer default: it shows the value (clamped to its range) and follows
// its changes; the user's value is stored once typed in full or stepped, not at each keystroke.
void bindSpinBoxToDefault(QSpinBox *field, UserDefaults &defaults, const QString &key);

} // namespace qm
