#include "app/prefwincontroller.h"

#include "document/languagetable.h"
#include "document/popupbutton.h"
#include "platform/userdefaults.h"

using namespace Qt::StringLiterals;

namespace qm {

PrefWinController::PrefWinController(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
}

void PrefWinController::windowDidLoad(PopUpButton *languageFromPp, PopUpButton *languageToPp)
{
    setLanguageNameForPopupButtons({languageFromPp, languageToPp});
    bind(languageFromPp, u"BaseLanguage"_s);
    bind(languageToPp, u"TargetLanguage"_s);
}

void PrefWinController::bind(PopUpButton *popUp, const QString &key)
{
    if (!popUp)
        return;
    popUp->ppSelectItemWithTag(int(m_defaults.integerForKey(key)));
    connect(popUp, &PopUpButton::selectionChanged, this, [this, popUp, key] {
        if (const std::optional<int> tag = popUp->selectedTag())
            m_defaults.setValue(key, *tag);
    });
}

} // namespace qm
