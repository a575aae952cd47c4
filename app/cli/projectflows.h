#pragma once

#include "app/cli/clicommand.h"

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
};

// What one argument of `project add` stands for: the file itself, or for an application bundle the
// sources of its base-language folder, each paired with the same name in the previous bundle's
// target-language folder. None, with the reason, for anything else.
std::optional<QList<SourceToAdd>> sourcesToAdd(qm::MyDocument &document, const QString &source,
                                               const QString &previous, QString &problem);

// quillmere-cli project export FILE --to FOLDER|BUNDLE [--all | --file NAME...] [--yes]: the export of
// the toolbar's Export (the named files) or ExportAll, answering its panel with --to and its overwrite
// warning with --yes.
int runProjectExport(CommandContext &context);

} // namespace qmcli
