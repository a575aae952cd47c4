#pragma once

#include <QString>

namespace qm {

// The dictionary notifications of the program. A pair posts the first on every change of its key or
// value; a document's export posts the other two around its write of the dictionary file, so that
// every browser first saves its edits and then merges the file again.
inline QString dictEntryChangedNotification() { return QStringLiteral("QmDictEntryChanged"); }
inline QString dictWillExportFileNotification() { return QStringLiteral("QmDictWillExportFile"); }
inline QString dictExportFileAndAddEntriesNotification() { return QStringLiteral("QmDictExportFileAndAddEntries"); }

} // namespace qm
