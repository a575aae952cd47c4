#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

namespace qm {

class DictBrowserWindow;
class DictWindowController;
class UserDefaults;
class UserInterface;

// The windows of the dictionary browsers: one per browser, made at its first showing and kept while
// the browser lives, so that asking again for a pair shows the same window. It answers the
// application controller's request to show a browser.
class DictBrowserWindowKeeper : public QObject {
    Q_OBJECT
public:
    // `userInterface` answers the windows' open panels; none: Qt's dialogs.
    DictBrowserWindowKeeper(UserDefaults &defaults, QStringList bundleFileTypes,
                            UserInterface *userInterface = nullptr, QObject *parent = nullptr);
    ~DictBrowserWindowKeeper() override;

    // The browser's window, or none before its first showing.
    DictBrowserWindow *windowFor(const DictWindowController *browser) const;
    qsizetype windowCount() const { return m_windows.size(); }

    // Makes the browser's window on its first request, then shows it and brings it to the front.
    DictBrowserWindow *showDictBrowserWindow(qm::DictWindowController *browser);

private:
    UserDefaults &m_defaults;
    QStringList m_bundleFileTypes;
    UserInterface *m_userInterface;
    QHash<const DictWindowController *, DictBrowserWindow *> m_windows; // owned
};

} // namespace qm
