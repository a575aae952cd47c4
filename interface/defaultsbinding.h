#pragma once

#include "platform/defaultstable.h"

class QAbstractButton;
class QLineEdit;

namespace qm {

class UserDefaults;

// Bindings of controls to user defaults, as window resources bind them: the control shows the value
// and follows its changes; the user's change is stored.

// A switch bound to a boolean default.
void bindSwitchToDefault(QAbstractButton *button, UserDefaults &defaults, const BooleanSetting &setting);
// A text field bound to a text default, stored when editing ends; the empty text removes the value.
void bindTextFieldToDefault(QLineEdit *field, UserDefaults &defaults, const TextSetting &setting);

} // namespace qm
