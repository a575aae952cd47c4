/*
 * Keeps the dictionary browsers, by file path, and the preferences controller, and emits signals
 * to have their windows shown instead of making windows itself. The format environment is stored
 * and passed on both to the browsers that exist and to those made later, so it can be set at any
 * time. Two static functions rewrite dictionary files as text and work without this state.
 */
#include "app/qmcontroller.h"

#include "app/prefwincontroller.h"
#include "dictionary/dictwindowcontroller.h"
#include "document/bundletypes.h"
#include "document/languagetable.h"
#include "engine/textoperations.h"
#include "platform/defaultstable.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "formats/propertylist.h"
#include "platform/userdefaults.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

QString strippedOfLineFeeds(const QString &text)
{
    return removeString(text, u"\n");
}

QString stringsLine(const QString &key, const QString &value)
{
    return u'"' + key + u"\" = \""_s + value + u"\";\n"_s;
}

QString besideFile(const QString &path, const QString &name)
{
    return QFileInfo(path).dir().filePath(name);
}

} // namespace

void QMController::initialize(UserDefaults &defaults)
{
    registerDefaultsTable(defaults);
}

QMController::QMController(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_bundleFileTypes(bundleTypesResource())
{
}

QMController::~QMController() = default;

void QMController::setFormatEnvironment(const FormatEnvironment &environment)
{
    m_environment = environment;
    for (DictWindowController *browser : std::as_const(m_dictBrowsers))
        browser->importer().setFormatEnvironment(environment);
}

QString QMController::dictionaryPathrForBase(const QString &base, const QString &target)
{
    // The order of the languages counts: "en" and "de" give en-de.strings, the reverse
    // de-en.strings, so each direction has its own file and browser.
    return QDir(applicationSupportPathForName(u"Quillmere"_s)).filePath(base + u'-' + target + u".strings"_s);
}

DictWindowController *QMController::showDictBrowserForBase(const QString &base, const QString &target)
{
    const QString path = dictionaryPathrForBase(base, target);
    // The first request inserts a null pointer, which is then filled through this reference.
    // Nothing may insert into the hash while the reference is in use, including slots of the
    // signal below.
    DictWindowController *&browser = m_dictBrowsers[path];
    if (!browser) {
        browser = new DictWindowController(path, languageDictionary(), this);
        browser->importer().setFormatEnvironment(m_environment);
        // The window loads at its first showing; the browser follows the notifications from then on.
        browser->registerMyNotifications();
    }
    emit showDictBrowserWindow(browser);
    return browser;
}

PrefWinController *QMController::showPreferenceWindow()
{
    if (!m_prefWinController)
        m_prefWinController = new PrefWinController(m_defaults, this);
    // Emitted at each call, not just the first, so a window that was closed is shown again.
    emit showPreferenceWindowRequested(m_prefWinController);
    return m_prefWinController;
}

Status QMController::makeDict(const QString &firstTable, const QString &secondTable)
{
    // A table that cannot be read counts as empty, which leaves no pairs to write. The returned
    // status tells only whether the writing worked.
    const PlistDictionary first = dictionaryWithContentsOfFile(firstTable).value_or(PlistDictionary());
    const PlistDictionary second = dictionaryWithContentsOfFile(secondTable).value_or(PlistDictionary());
    QString text;
    for (const auto &[key, value] : first) {
        // With "k" as "Save" in the first table and "Sichern" in the second, the line is "Sichern"
        // = "Save". A key whose text is missing or empty in the second table is left out.
        const QString other = second.string(key);
        if (!other.isEmpty())
            text += stringsLine(strippedOfLineFeeds(other), strippedOfLineFeeds(value.toString()));
    }
    return writeFileAtomically(besideFile(firstTable, u"conbined.txt"_s), text.toUtf8());
}

Status QMController::invertDictionary(const QString &path)
{
    // Unlike in makeDict, a failed read is returned and no file is written.
    Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure();
    QString text;
    // Each line is handled alone, so a pair must stand on one line: "Open" = "Ouvrir"; becomes
    // "Ouvrir" = "Open";. The input file itself is not changed.
    for (const QString &piece : QString::fromUtf8(*bytes).split(u'\n')) {
        const Word key = substringFromTo(piece, u"\"", u"\" = ");
        const Word value = substringFromTo(piece, u" = \"", u"\"");
        // A piece without either is no pair: an empty line, or the piece after the last line feed.
        if (key && value)
            text += stringsLine(*value, *key);
    }
    return writeFileAtomically(besideFile(path, u"inverted.txt"_s), text.toUtf8());
}

QVariant QMController::valueForKey(QStringView key) const
{
    if (key == u"bundleFileTypes")
        return m_bundleFileTypes;
    // An unknown key gives an invalid QVariant.
    return {};
}

} // namespace qm
