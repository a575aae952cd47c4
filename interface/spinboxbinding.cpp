#include "interface/spinboxbinding.h"

#include "platform/userdefaults.h"

#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace qm {

void bindSpinBoxToDefault(QSpinBox *field, UserDefaults &defaults, const QString &key)
{
    if (!field)
        return;
    field->setKeyboardTracking(false);
    const auto show = [field, &defaults, key] {
        const qint64 stored = std::clamp<qint64>(defaults.integerForKey(key), field->minimum(), field->maximum());
        if (field->value() != stored) {
            const QSignalBlocker quiet(field);
            field->setValue(int(stored));
        }
    };
    show();
    QObject::connect(field, &QSpinBox::valueChanged, field, [&defaults, key](int value) { defaults.setValue(key, value); });
    defaults.observe(key, field, show);
}

} // namespace qm
