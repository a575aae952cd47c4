/*
 * Ties a control to a stored setting in both directions. The control is filled before its signal
 * is connected, so the first fill stores nothing. The lambdas hold the defaults by reference, so
 * the defaults must outlive the control.
 */
#include "interface/defaultsbinding.h"

#include "platform/userdefaults.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace qm {

void bindSwitchToDefault(QAbstractButton *button, UserDefaults &defaults, const BooleanSetting &setting)
{
    if (!button)
        return;
    button->setCheckable(true);
    button->setChecked(defaults.value(setting));
    QObject::connect(button, &QAbstractButton::toggled, button, [&defaults, setting](bool on) { defaults.setValue(setting, on); });
    // Setting a state the button already has emits no toggled, which ends the round from button to
    // store and back.
    defaults.observe(setting, button, [button, &defaults, setting] { button->setChecked(defaults.value(setting)); });
}

void bindTextFieldToDefault(QLineEdit *field, UserDefaults &defaults, const TextSetting &setting)
{
    if (!field)
        return;
    field->setText(defaults.value(setting).value_or(QString()));
    QObject::connect(field, &QLineEdit::editingFinished, field, [field, &defaults, setting] {
        const QString text = field->text().trimmed();
        if (text.isEmpty())
            defaults.remove(setting);
        else
            defaults.setValue(setting, text);
    });
    defaults.observe(setting, field, [field, &defaults, setting] {
        const QString stored = defaults.value(setting).value_or(QString());
        // A field showing "abc " matches a stored "abc", so its text and cursor are left alone.
        if (field->text().trimmed() != stored)
            field->setText(stored);
    });
}

} // namespace qm
