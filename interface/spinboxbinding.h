#pragma once

#include "platform/defaultstable.h"

class QSpinBox;

namespace qm {

class UserDefaults;

// A number field bound to a number default: it shows the value (clamped to its range) and follows
// its changes; the user's value is stored once typed in full or stepped, not at each keystroke.
void bindSpinBoxToDefault(QSpinBox *field, UserDefaults &defaults, const NumberSetting &setting);

} // namespace qm
