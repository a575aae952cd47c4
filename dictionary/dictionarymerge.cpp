/*
 * Walks the new pairs once and changes the dictionary in place, skipping only untranslated ones
 * whose key already exists.
 */
#include "dictionary/dictionarymerge.h"

namespace qm {

void mergeTranslations(PlistDictionary &dictionary, const PlistDictionary &pairs)
{
    for (const auto &[base, translation] : pairs) {
        if (translation.isString() && translation.text() == base && dictionary.contains(base))
            continue;
        dictionary.insert(base, translation);
    }
}

} // namespace qm
