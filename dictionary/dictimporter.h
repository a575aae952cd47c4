#pragma once

#include "dictionary/dictentry.h"
#include "engine/fileformat.h"
#include "platform/notificationcenter.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qm {

class DictWindowController;
class LocFile;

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
    // written.
    void importFiles(const QStringList &paths, const QStringList &bundleFileTypes);
    void importDictionaryFromApp(const QString &bundlePath);
    void importDictionaryFromAdFile(const QString &path);
    // TMX: the units with texts in both languages of the dictionary.
    void importDictionaryFromTmxFile(const QString &path);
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
