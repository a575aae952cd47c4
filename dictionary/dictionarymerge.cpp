#include "dictionary/dictionarymerge.h"

namespace qm {

void mergeTranslations(PlistDictionary &dictionary, const PlistDictionary &pairs)
{
    if (dictionary.isEmpty()) {
        dictionary = pairs; // what the merge gives, the pairs' keys being each other's unique: shared
        return;
    }
    for (const auto &[base, translation] : pairs) {
        if (translation.isString() && translation.text() == base && dictionary.contains(base))
            continue;
        dictionary.insert(base, translation);
    }
}

} // namespace qm
