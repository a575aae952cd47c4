#pragma once

#include "app/cli/clicommand.h"
#include "document/bundlecontents.h"

#include <QList>
#include <QString>

#include <optional>

namespace qm {
class MyDocument;
}

namespace qmcli {

// One source that `project add` reads, with its previous version (empty for none).
struct SourceToAdd {
    QString path;
    QString previous;
    QString bundleName; // the bundle (or bundle inside it) it belongs to; empty for a file added itself
};

// What one argument of `project add` stands for: the file itself, or for an application bundle the
// sources of its language folders and those of the bundles inside it, each with its previous version
// in the previous bundle; the files of those folders it leaves out go to `skipped`. None, with the
// reason, for anything else.
std::optional<QList<SourceToAdd>> sourcesToAdd(qm::MyDocument &document, const QString &source,
                                               const QString &previous, QString &problem,
                                               QList<qm::SkippedResource> &skipped);

// quillmere-cli project export FILE --to FOLDER|BUNDLE [--all | --file NAME...] [--yes]: the export of
// the toolbar's Export (the named files) or ExportAll, answering its panel with --to and its overwrite
// warning with --yes.
int runProjectExport(CommandContext &context);

} // namespace qmcli
