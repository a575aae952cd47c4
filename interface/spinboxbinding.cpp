/*
 * Ties a spin box to a stored number in both directions: the default fills the field first, then
 * the field's changes are stored and the default's changes are shown. The defaults are held by
 * reference and must outlive the field.
 */
#include "interface/spinboxbinding.h"

#include "platform/userdefaults.h"

#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace qm {

void bindSpinBoxToDefault(QSpinBox *field, UserDefaults &defaults, const NumberSetting &setting)
{
    if (!field)
        return;
    field->setKeyboardTracking(false);
    const auto show = [field, &defaults, setting] {
        // A fraction shows as its whole seconds, as an integer field can.
        const int stored = int(std::clamp(std::trunc(defaults.value(setting).value_or(0)), double(field->minimum()),
                                          double(field->maximum())));
        if (field->value() != stored) {
            // With its signal live, the field would store the cut or clamped number over the real
            // default.
            const QSignalBlocker quiet(field);
            field->setValue(stored);
        }
    };
    show();
    QObject::connect(field, &QSpinBox::valueChanged, field, [&defaults, setting](int value) { defaults.setValue(setting, value); });
    defaults.observe(setting, field, show);
}

} // namespace qm
