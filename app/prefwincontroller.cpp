/*
 * Ties two language pop-ups to two integer settings, in both directions. The pop-ups are filled
 * first, since a stored tag can only be selected once its item exists.
 */
#include "app/prefwincontroller.h"

#include "document/languagetable.h"
#include "document/popupbutton.h"
#include "platform/userdefaults.h"

namespace qm {

PrefWinController::PrefWinController(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

void PrefWinController::windowDidLoad(PopUpButton *languageFromPp, PopUpButton *languageToPp)
{
    setLanguageNameForPopupButtons({languageFromPp, languageToPp});
    bind(languageFromPp, settings::baseLanguage);
    bind(languageToPp, settings::targetLanguage);
}

void PrefWinController::bind(PopUpButton *popUp, const IntegerSetting &setting)
{
    if (!popUp)
        return;
    popUp->ppSelectItemWithTag(int(m_defaults.value(setting).value_or(0)));
    // Connected after the stored tag is selected, so showing it does not write it back. The lambda
    // copies `setting`, because the reference may not outlive this call.
    connect(popUp, &PopUpButton::selectionChanged, this, [this, popUp, setting] {
        if (const std::optional<int> tag = popUp->selectedTag())
            m_defaults.setValue(setting, *tag);
    });
}

} // namespace qm
