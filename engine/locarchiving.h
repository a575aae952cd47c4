#pragma once

#include "engine/fileformat.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <vector>

namespace qm {

class LocFile;

// The list of a project's files as an archive of its own (the project file's "files" data): an
// NSMutableArray of LocFile objects.
QByteArray archivedDataWithFiles(const std::vector<std::unique_ptr<LocFile>> &files);
// Every file read back, their shown entries built with environment's filter; a failure, and no
// file, when any part does not decode. Where data lies in `storage` (the project file's bytes), the
// entries keep their texts there, shared, rather than a copy of each.
Result<std::vector<std::unique_ptr<LocFile>>> unarchiveFilesWithData(QByteArrayView data,
                                                                     const FormatEnvironment &environment,
                                                                     const QByteArray &storage = {});

} // namespace qm
