/*
 * Keeps a hash from each dictionary controller to its browser window, creating the window on the
 * first request and deleting it when the controller is destroyed or this keeper ends.
 */
#include "interface/dictbrowserwindowkeeper.h"

#include "interface/windowplacement.h"

#include "dictionary/dictwindowcontroller.h"
#include "interface/dictbrowserwindow.h"

namespace qm {

DictBrowserWindowKeeper::DictBrowserWindowKeeper(UserDefaults &defaults, QStringList bundleFileTypes,
                                                 UserInterface *userInterface, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_bundleFileTypes(std::move(bundleFileTypes))
    , m_userInterface(userInterface)
{
}

DictBrowserWindowKeeper::~DictBrowserWindowKeeper()
{
    qDeleteAll(m_windows);
}

DictBrowserWindow *DictBrowserWindowKeeper::windowFor(const DictWindowController *browser) const
{
    return m_windows.value(browser);
}

DictBrowserWindow *DictBrowserWindowKeeper::showDictBrowserWindow(DictWindowController *browser)
{
    if (!browser)
        return nullptr;
    // operator[] adds a null entry for a browser not seen before, and the reference lets the new
    // window be stored in that same entry.
    DictBrowserWindow *&window = m_windows[browser];
    if (!window) {
        window = new DictBrowserWindow(browser, m_defaults, m_bundleFileTypes, m_userInterface);
        // A window never outlives the browser it shows.
        connect(browser, &QObject::destroyed, this, [this, browser] { delete m_windows.take(browser); });
    }
    // Only a hidden window is placed, so one already on screen stays where the user moved it.
    if (!window->isVisible())
        centerOverWindow(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace qm
