#pragma once

#include "platform/defaultstable.h"

#include <QObject>

namespace qm {

class PopUpButton;
class UserDefaults;

// The preferences window's logic: its two language pop-ups show and set the default languages that
// new documents start with.
class PrefWinController : public QObject {
    Q_OBJECT
public:
    explicit PrefWinController(UserDefaults &defaults, QObject *parent = nullptr);

    // `windowDidLoad`: fills both pop-ups with the languages and selects the stored ones; from then
    // on a choice in either is stored, as the window's bindings do.
    void windowDidLoad(PopUpButton *languageFromPp, PopUpButton *languageToPp);

private:
    void bind(PopUpButton *popUp, const IntegerSetting &setting);

    UserDefaults &m_defaults;
};

} // namespace qm
