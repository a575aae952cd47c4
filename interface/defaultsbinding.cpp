#include "interface/defaultsbinding.h"

#include "platform/userdefaults.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace qm {

void bindSwitchToDefault(QAbstractButton *button, UserDefaults &defaults, const QString &key)
{
    if (!button)
        return;
    button->setCheckable(true);
    button->setChecked(defaults.boolForKey(key));
    QObject::connect(button, &QAbstractButton::toggled, button, [&defaults, key](bool on) { defaults.setValue(key, on); });
    defaults.observe(key, button, [button, &defaults, key] { button->setChecked(defaults.boolForKey(key)); });
}

void bindTextFieldToDefault(QLineEdit *field, UserDefaults &defaults, const QString &key)
{
    if (!field)
        return;
    field->setText(defaults.stringForKey(key).value_or(QString()));
    QObject::connect(field, &QLineEdit::editingFinished, field, [field, &defaults, key] {
        const QString text = field->text().trimmed();
        defaults.setValue(key, text.isEmpty() ? QVariant() : QVariant(text));
    });
    defaults.observe(key, field, [field, &defaults, key] {
        const QString stored = defaults.stringForKey(key).value_or(QString());
        if (field->text().trimmed() != stored)
            field->setText(stored);
    });
}

} // namespace qm
