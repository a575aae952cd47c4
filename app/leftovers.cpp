/*
 * Sweeps the temporary folder, the product's data folder and that folder's direct subfolders,
 * going one level deep and skipping symbolic links so that the sweep does not follow them
 * elsewhere.
 */
#include "app/leftovers.h"

#include "document/mydocument.h"
#include "platform/files.h"
#include "platform/folders.h"

#include <QDir>

namespace qm {

void removeLeftoversOfKilledRuns()
{
    removeLeftoversIn(QDir::tempPath());
    const QString data = QDir(folderPathForFolderType(FolderType::ApplicationSupport)).filePath(MyDocument::productName());
    removeLeftoversIn(data);
    for (const QString &name : QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        removeLeftoversIn(QDir(data).filePath(name));
}

} // namespace qm
