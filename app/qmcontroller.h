#pragma once

#include "app/prefwincontroller.h"
#include "dictionary/dictwindowcontroller.h"
#include "engine/fileformat.h"
#include "platform/object.h"
#include "platform/result.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace qm {

class UserDefaults;

// The application's one controller, without its menus: the registered defaults, the extensions that
// count as bundles, one dictionary browser per dictionary file (kept until the program ends) and the
// preferences controller. The desktop program shows the windows it asks for.
class QMController : public QObject, public Object {
    Q_OBJECT
public:
    // `initialize`: registers the defaults table, before anything reads a setting.
    static void initialize(UserDefaults &defaults);

    // `awakeFromNib`: an empty map of browsers and the bundle types of the "BundleTypes" resource.
    explicit QMController(UserDefaults &defaults, QObject *parent = nullptr);
    ~QMController() override;

    const QStringList &bundleFileTypes() const { return m_bundleFileTypes; }
    // What the browsers' application imports are told (tool paths, system version, ...).
    void setFormatEnvironment(const FormatEnvironment &environment);

    // "%@-%@.strings" with the two language keys, in the product's Application Support folder.
    static QString dictionaryPathrForBase(const QString &base, const QString &target);
    // The browser of the pair, made on the first request and kept; asks for its window to be shown.
    DictWindowController *showDictBrowserForBase(const QString &base, const QString &target);
    qsizetype dictBrowserCount() const { return m_dictBrowsers.size(); }

    // Made on the first request, then kept; asks for its window to be shown.
    PrefWinController *showPreferenceWindow();

    bool applicationShouldOpenUntitledFile() const { return true; }

    // "conbined.txt" beside the first table: for each key of the first, the second table's text and
    // the first's, line breaks removed.
    static Status makeDict(const QString &firstTable, const QString &secondTable);
    // "inverted.txt" beside the file: each "key" = "value" line with its two texts swapped.
    static Status invertDictionary(const QString &path);

    QVariant valueForKey(QStringView key) const override;

signals:
    void showDictBrowserWindow(qm::DictWindowController *browser);
    void showPreferenceWindowRequested(qm::PrefWinController *controller);

private:
    UserDefaults &m_defaults;
    QStringList m_bundleFileTypes;
    FormatEnvironment m_environment;
    QHash<QString, DictWindowController *> m_dictBrowsers; // children of this controller
    PrefWinController *m_prefWinController = nullptr;
};

} // namespace qm
