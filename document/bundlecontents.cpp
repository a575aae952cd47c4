/*
 * Lists what can be translated in a bundle and in the bundles nested inside it.
 * ResourceFolderCollector walks the bundle tree and gives the resource folders as paths relative
 * to the outer bundle; ContentsCollector takes them one at a time and sorts the files of the base
 * language's folder and of Base.lproj into sources and skipped files. The same relative path,
 * looked up in the previous bundle, leads to each source's earlier version. The functions on
 * language folders rest on the Language table, which maps folder names to language numbers.
 */
#include "document/bundlecontents.h"

#include "document/languagetable.h"
#include "document/mydocument.h"
#include "document/pathnames.h"
#include "engine/fileformat.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Where bundles live inside a bundle's Contents folder: frameworks, plug-ins and app extensions,
// XPC services, helper and login-item applications.
const QStringList &nestedBundleFolders()
{
    // Paths are taken from Contents, or from Versions/Current when the outer bundle is a
    // framework.
    static const QStringList folders = {u"Frameworks"_s, u"PlugIns"_s, u"XPCServices"_s,
                                        u"Helpers"_s, u"Library/LoginItems"_s, u"Library/Helpers"_s};
    return folders;
}

// Used twice: visitNested enters only folders with these extensions, and innerBundleName counts
// only path parts with them as bundles. An extension added here changes both.
const QStringList &nestedBundleExtensions()
{
    static const QStringList extensions = {u"framework"_s, u"app"_s, u"appex"_s, u"xpc"_s,
                                           u"plugin"_s, u"bundle"_s, u"prefPane"_s, u"qlgenerator"_s,
                                           u"mdimporter"_s, u"saver"_s, u"service"_s};
    return extensions;
}

// The outer bundle has depth 0, so bundles up to four levels down give their resources, and
// nothing inside the fourth level is looked at. The limit also ends a walk that a link leads back
// to a folder above.
constexpr int MaxNesting = 4;

bool isInterfaceName(const QString &name)
{
    const QString extension = pathExtension(name);
    return extension == u"xib" || extension == u"nib" || extension == u"storyboard";
}

// A dot in first place does not start an extension: "Main.nib" gives "Main", "a.b.xib" gives
// "a.b", while ".strings" stays whole.
QString stemOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.first(dot) : name;
}

class ResourceFolderCollector {
public:
    explicit ResourceFolderCollector(const QString &bundle)
        : m_bundle(QDir::cleanPath(bundle))
    {
    }

    QList<ResourceFolder> collect()
    {
        visit(m_bundle, 0);
        return m_folders;
    }

private:
    // Takes a candidate only if it exists, is a folder and was not reached before by another path.
    // In a framework where Resources links to Versions/Current/Resources and Current links to A,
    // the three candidates have one canonical path, so only the first is listed.
    void add(const QString &bundleName, const QString &resources)
    {
        // Empty for a missing path or a broken link, which drops the candidates a bundle does not
        // have.
        const QString canonical = QFileInfo(resources).canonicalFilePath();
        if (canonical.isEmpty() || m_seen.contains(canonical) || !QFileInfo(resources).isDir())
            return;
        m_seen.insert(canonical);
        // The path is kept as it was reached, not in canonical form, and is relative to the
        // outermost bundle even for a nested one: collect() appends it to the previous bundle as
        // well.
        m_folders.append({bundleName, QDir(m_bundle).relativeFilePath(resources)});
    }

    // A bundle's own folder is added before its nested bundles are visited, which puts the outer
    // one first in the result.
    void visit(const QString &bundle, int depth)
    {
        const QString name = lastPathComponent(bundle);
        if (pathExtension(bundle) == u"framework") {
            // A framework's Resources is a link to its current version's; older ones have only that.
            for (const QString &resources :
                 {u"Resources"_s, u"Versions/Current/Resources"_s, u"Versions/A/Resources"_s})
                add(name, appendingPathComponent(bundle, resources));
            // Nested bundles of a framework are looked for in its current version only, and the
            // return keeps the Contents layout below from being tried on it.
            visitNested(appendingPathComponent(bundle, u"Versions/Current"_s), depth);
            return;
        }
        add(name, appendingPathComponent(bundle, u"Contents/Resources"_s));
        visitNested(appendingPathComponent(bundle, u"Contents"_s), depth);
    }

    void visitNested(const QString &contents, int depth)
    {
        if (depth >= MaxNesting)
            return;
        for (const QString &folder : nestedBundleFolders()) {
            const QString path = appendingPathComponent(contents, folder);
            // A folder that cannot be listed, such as one the bundle does not have, is passed over
            // and the walk goes on with the next.
            const Result<QStringList> names = contentsOfFolderAtPath(path);
            if (!names)
                continue;
            for (const QString &name : *names) {
                if (isPlainFileName(name) && nestedBundleExtensions().contains(pathExtension(name)))
                    visit(appendingPathComponent(path, name), depth + 1);
            }
        }
    }

    QString m_bundle;
    QList<ResourceFolder> m_folders;
    QSet<QString> m_seen;
};

// Appends to the BundleContents it was given by reference, which must outlive it. One collector
// serves every resource folder of a bundle, so the results of the calls to collect add up.
class ContentsCollector {
public:
    ContentsCollector(BundleContents &contents, std::optional<qint64> base, std::optional<qint64> target)
        : m_contents(contents)
        , m_base(base)
        , m_target(target)
        , m_extensions(acceptedExtensions())
    {
    }

    // Handles one resource folder: it clears leftovers, lists the names, and then takes Base.lproj
    // before the base language's folder. The leftovers must go before the names are read, or the
    // lists would still hold them.
    void collect(const QString &bundle, const Word &previousBundle, const ResourceFolder &folder)
    {
        const QString resources = appendingPathComponent(bundle, folder.relativePath);
        const Word development = languageFolderIn(resources, m_base);
        const QString baseFolder = appendingPathComponent(resources, u"Base.lproj"_s);
        const bool hasBase = QFileInfo(baseFolder).isDir();
        // The target folder is searched for by language and not by name, so the previous bundle
        // may spell it differently from this one. With no previous bundle, or no such folder in
        // it, the sources get no previous version.
        const Word target =
            previousBundle ? languageFolderIn(appendingPathComponent(*previousBundle, folder.relativePath), m_target)
                           : std::nullopt;
        // What killed runs of ours left in these folders goes first; a reader never takes it anyway.
        for (const Word &listed : {development, hasBase ? Word(baseFolder) : std::nullopt, target}) {
            if (listed)
                removeLeftoversIn(*listed);
        }
        const QStringList baseNames = hasBase ? contentsOfFolderAtPath(baseFolder).toOptional().value_or(QStringList())
                                              : QStringList();
        const QStringList developmentNames =
            development ? contentsOfFolderAtPath(*development).toOptional().value_or(QStringList()) : QStringList();
        // The target folder is left out here, since no source comes from it.
        for (const Word &listed : {development, hasBase ? Word(baseFolder) : std::nullopt}) {
            if (!listed)
                continue;
            for (const QString &name : namesOutsideTheFileNameEncoding(*listed))
                m_contents.skipped.append({appendingPathComponent(*listed, name),
                                           u"its name is not valid UTF-8, so it cannot be named in a project; "
                                           "rename it to add it"_s,
                                           true});
        }
        // The stems of the interface files in Base.lproj. With Main.storyboard there, "Main" is in
        // the set, and Main.strings in the base language's folder is later known as that file's
        // texts and not as a source of its own.
        QSet<QString> baseInterfaces;
        for (const QString &name : baseNames) {
            if (isInterfaceName(name))
                baseInterfaces.insert(stemOf(name));
        }
        if (!development && !hasBase) {
            m_contents.skipped.append({resources, folder.bundleName + u": no folder of the base language and no "
                                                                      "Base.lproj, so nothing of it is added"_s});
            return;
        }
        for (const QString &name : baseNames) {
            const QString path = appendingPathComponent(baseFolder, name);
            if (!isTaken(path, name))
                continue;
            // Whole names are compared. Localizable.strings in both folders is taken once, from
            // the base language's folder; an interface file in both is likewise taken from there
            // and paired with the target file of the same full name.
            if (developmentNames.contains(name)) {
                m_contents.skipped.append(
                    {path, u"the base language's folder holds the same file, which is the source"_s});
                continue;
            }
            // A Base interface file is localized by the target folder's strings file of its name.
            const QString previousName = isInterfaceName(name) ? stemOf(name) + u".strings"_s : name;
            add(path, target, previousName, folder.bundleName);
        }
        noteCatalogsOutsideLanguageFolders(resources);
        // Without a development folder the list of names is empty, so the dereference in the loop
        // is reached only when the folder exists.
        for (const QString &name : developmentNames) {
            const QString path = appendingPathComponent(*development, name);
            if (!isTaken(path, name))
                continue;
            // Only the extension "strings" is matched, so a file of another kind with the same
            // stem goes on as a source.
            if (pathExtension(name) == u"strings" && baseInterfaces.contains(stemOf(name))) {
                m_contents.skipped.append({path, u"the English side of the interface file "_s + stemOf(name)
                                                     + u" in Base.lproj, whose texts it gives"_s});
                continue;
            }
            add(path, target, name, folder.bundleName);
        }
    }

private:
    // Catalogs lie in the resources folder or in mul.lproj only in a project's sources (a built bundle
    // holds the strings files made of them): they are not taken, but the user is told where they are.
    void noteCatalogsOutsideLanguageFolders(const QString &resources)
    {
        // A folder that is missing or cannot be read counts as empty, so a bundle without
        // mul.lproj adds no note.
        for (const QString &folder : {resources, appendingPathComponent(resources, u"mul.lproj"_s)}) {
            for (const QString &name : contentsOfFolderAtPath(folder).toOptional().value_or(QStringList())) {
                if (pathExtension(name) == u"xcstrings")
                    m_contents.skipped.append({appendingPathComponent(folder, name),
                                               u"a string catalog outside the language folders, which Xcode "
                                               "builds into them; add it on its own to translate it"_s});
            }
        }
    }

    // Whether a name of a language folder is a source; a name that is not says why in the list.
    bool isTaken(const QString &path, const QString &name)
    {
        // These names are dropped without an entry in the skipped list, unlike those refused
        // below.
        if (!isPlainFileName(name) || name.startsWith(u'.'))
            return false;
        // Tested before the extension, so that a name such as "Main~.nib" is listed as a backup
        // whatever the accepted extensions are.
        if (name.contains(u"~.nib")) {
            m_contents.skipped.append({path, u"a backup copy that an interface editor left"_s});
            return false;
        }
        if (!m_extensions.contains(pathExtension(name))) {
            m_contents.skipped.append({path, u"not a kind of file that holds texts to translate"_s});
            return false;
        }
        if (!isSourceFileName(name)) {
            m_contents.skipped.append({path, u"a side file that an interrupted run left behind"_s});
            return false;
        }
        return true;
    }

    // The previous path is put together from folder and name without a look at the disk, so it may
    // name a file that the previous bundle does not have. For Main.nib of Base.lproj it ends in
    // Main.strings.
    void add(const QString &path, const Word &target, const QString &previousName, const QString &bundleName)
    {
        const Word previous = target ? Word(appendingPathComponent(*target, previousName)) : std::nullopt;
        m_contents.sources.append({path, previous, bundleName});
    }

    BundleContents &m_contents;
    std::optional<qint64> m_base;
    std::optional<qint64> m_target;
    QStringList m_extensions;
};

} // namespace

// The first bundle in the path counts as the outer one, and each later one replaces the answer, so
// the deepest wins. "Sample.app/Contents/Frameworks/X.framework/Resources/en.lproj/A.strings"
// gives "X.framework"; a path with a single bundle in it gives an empty string.
QString innerBundleName(const QString &path)
{
    const QStringList parts = QDir::cleanPath(path).split(u'/');
    qsizetype outer = -1;
    QString inner;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!nestedBundleExtensions().contains(pathExtension(parts.at(i))))
            continue;
        if (outer < 0)
            outer = i;
        else
            inner = parts.at(i);
    }
    return inner;
}

QList<ResourceFolder> resourceFoldersOfBundle(const QString &bundle)
{
    return ResourceFolderCollector(bundle).collect();
}

Word languageFolderIn(const QString &resources, std::optional<qint64> language)
{
    if (!language)
        return std::nullopt;
    // The key, then the abbreviation, as the program always looked; then any other spelling.
    for (const QString &folder : MyDocument::languageFolderNames(language)) {
        if (QFileInfo(appendingPathComponent(resources, folder)).isDir())
            return appendingPathComponent(resources, folder);
    }
    const Result<QStringList> names = contentsOfFolderAtPath(resources);
    if (!names)
        return std::nullopt;
    // The language is known to be set by now, so a folder name the table does not know, which has
    // no number, cannot compare equal. If several spellings are there, the first one listed is
    // taken.
    for (const QString &name : *names) {
        if (name.endsWith(u".lproj") && isPlainFileName(name) && languageNumberForFolderName(name) == language
            && QFileInfo(appendingPathComponent(resources, name)).isDir())
            return appendingPathComponent(resources, name);
    }
    return std::nullopt;
}

// Each folder already there speaks for names or for codes. The code is chosen only when codes
// alone were found and the language has an abbreviation; a mixed folder, an empty one or one that
// cannot be read gets the key.
QString newLanguageFolderName(const QString &resources, std::optional<qint64> language)
{
    const Word key = MyDocument::languageKeyForLanguage(language);
    const Word abbreviation = MyDocument::languageAbbreviationForLanguage(language);
    bool byName = false;
    bool byCode = false;
    for (const QString &name : contentsOfFolderAtPath(resources).toOptional().value_or(QStringList())) {
        // Base internationalization came with language codes.
        if (name == u"Base.lproj")
            byCode = true;
        if (!name.endsWith(u".lproj") || name == u"Base.lproj")
            continue;
        const std::optional<qint64> number = languageNumberForFolderName(name);
        // A folder of an unknown language says nothing about the convention.
        if (!number)
            continue;
        // The six characters are those of ".lproj".
        const QString stem = name.first(name.size() - 6);
        // Only the exact name in the Language table counts as a name. If that is "French", then
        // French.lproj speaks for names and fr.lproj, or any other known spelling, for codes.
        const Word numberName = languageField(languageDictionary(), number, u"name"_s);
        if (numberName && stem == *numberName)
            byName = true;
        else
            byCode = true;
    }
    const Word chosen = byCode && !byName && abbreviation ? abbreviation : key;
    return wordText(MyDocument::folderNameForKey(chosen));
}

BundleContents bundleContents(const QString &bundle, const Word &previousBundle, std::optional<qint64> base,
                              std::optional<qint64> target)
{
    BundleContents contents;
    ContentsCollector collector(contents, base, target);
    // The bundle's path is cleaned in the same way as in ResourceFolderCollector, so the relative
    // paths are appended to the root they were taken from.
    for (const ResourceFolder &folder : resourceFoldersOfBundle(bundle))
        collector.collect(QDir::cleanPath(bundle), previousBundle, folder);
    return contents;
}

} // namespace qm
