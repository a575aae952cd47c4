#pragma once

#include "formats/plistvalue.h"

namespace qm {

// Puts an export's pairs (base text -> translation) into a dictionary: a new translation replaces the
// old one, but a pair whose translation is its base text (a text left as it is) only fills a gap, so
// that an untranslated "Open" never replaces "Ouvrir".
void mergeTranslations(PlistDictionary &dictionary, const PlistDictionary &pairs);

} // namespace qm
