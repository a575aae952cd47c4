#pragma once

#include "document/popupbutton.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qm {

class UserDefaults;

// The window of the resource "PreferenceWindow": the two language pop-ups (filled and bound by the
// preferences controller through languageFromPp() and languageToPp()), the two entry switches, the
// interface tool paths and the autosave interval, bound to their user defaults. Its frame is kept
// under "PreferenceWindow".
class PreferenceWindow : public QObject {
    Q_OBJECT
public:
    explicit PreferenceWindow(UserDefaults &defaults, QObject *parent = nullptr);
    ~PreferenceWindow() override;

    QWidget *window() const { return m_window; }
    PopUpButton &languageFromPp() { return m_languageFromPp; }
    PopUpButton &languageToPp() { return m_languageToPp; }
    void showWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UserDefaults &m_defaults;
    PopUpButton m_languageFromPp;
    PopUpButton m_languageToPp;
    QPointer<QWidget> m_window;
};

} // namespace qm
