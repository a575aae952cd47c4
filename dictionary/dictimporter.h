#pragma once

#include "dictionary/dictentry.h"
#include "engine/fileformat.h"
#include "platform/notificationcenter.h"
#include "platform/result.h"

#include <QList>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qm {

class DictWindowController;
class LocFile;

// What an import of chosen files did not take: each file with its reason (missing, a glossary that is
// not UTF-8, has no translation set or is cut short, a translation memory that does not read, a
// string table that does not read); and how the dictionary's save went.
struct DictImportReport {
    QList<Failure> refused;
    Status saved = success();
};

// The dictionary browser's imports: pairs from string tables, from the base and target folders of
// an application bundle, from glossaries and translation memories (TMX), each merged into the browser's list with an undo of
// its own where the browser offers one. Interface files read by nibtool bring their pairs when
// their read ends on the event loop; the importer owns them until then.
class DictImporter {
public:
    enum class Source {
        StringTables,
        Applications,
        Glossaries,
    };
    explicit DictImporter(DictWindowController &browser);
    ~DictImporter();

    // The extensions the open panel of each import accepts, compared exactly: the string tables' of
    // the format table, the bundle types, the glossaries'.
    static QStringList extensions(Source source, const QStringList &bundleFileTypes);

    void setFormatEnvironment(const FormatEnvironment &environment) { m_environment = environment; }
    // The end of the open panel: each path by its extension (others are skipped), then the file is
    // written. A file that cannot be taken whole is named in the report; what it holds that reads, and
    // the other files, are imported all the same.
    DictImportReport importFiles(const QStringList &paths, const QStringList &bundleFileTypes);
    void importDictionaryFromApp(const QString &bundlePath);
    // The sets that read are imported even when the file is not whole; the failure says why it is not.
    Status importDictionaryFromAdFile(const QString &path);
    // TMX: the units with texts in both languages of the dictionary.
    Status importDictionaryFromTmxFile(const QString &path);
    // How many interface files of an application import are still being read.
    int pendingImportCount() const { return int(m_pendingFiles.size()); }

private:
    void registerUndoOfImport();
    void importDictionaryFromLocFile(const Notification &notification);

    DictWindowController &m_browser;
    FormatEnvironment m_environment;
    struct PendingRead {
        std::unique_ptr<LocFile> file;
        NotificationCenter::Observation observation;
    };
    std::vector<PendingRead> m_pendingFiles;
};

} // namespace qm
