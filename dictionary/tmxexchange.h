#pragma once

#include "dictionary/dictentry.h"
#include "formats/tmxdocument.h"
#include "platform/result.h"

#include <QString>

namespace qm {

// A dictionary as a translation memory: one unit per pair, the base text under the base language's
// code and the translation under the target's (BCP 47 codes, as the Language table's abbreviations).
TmxDocument tmxForDictEntries(const DictEntryList &entries, const QString &baseCode, const QString &targetCode,
                              const QString &toolVersion);

// The pairs of a translation memory for a language pair: its languages matched to the pair's codes
// (a region dropped when that leaves one language), one pair per unit that has both. A memory in
// which either language cannot be found is a failure.
Result<DictEntryList> dictEntriesOfTmx(const TmxDocument &memory, const QString &baseCode, const QString &targetCode);

// The file read and taken apart as above; a file past the size the reader takes is refused unread.
Result<DictEntryList> dictEntriesOfTmxFile(const QString &path, const QString &baseCode, const QString &targetCode);

} // namespace qm
