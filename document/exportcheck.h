#pragma once

#include <QList>

#include <utility>

namespace qm {

class LocEntry;
class LocFile;
class UserInterface;

// The question before an export: when the files hold translations that would break the localized
// program, the user is asked once whether to review them (the default button) or export anyway.
// True when the export goes on: no errors, or "Export Anyway".
bool shouldExportDespiteErrors(const QList<const LocFile *> &files, UserInterface &userInterface);
// The same for files already found to hold `entriesWithErrors` entries with an error.
bool shouldExportDespiteErrors(qsizetype entriesWithErrors, UserInterface &userInterface);

// The number of entries with an error among the files.
qsizetype entriesWithErrors(const QList<const LocFile *> &files);

// The first entry with an error among the files, in file and entry order, with its file; none without.
std::pair<const LocFile *, const LocEntry *> firstEntryWithError(const QList<const LocFile *> &files);

} // namespace qm
