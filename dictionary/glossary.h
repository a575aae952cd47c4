#pragma once

#include "engine/word.h"
#include "platform/result.h"

#include <QByteArray>

#include <QStringView>

#include <vector>

namespace qm {

// One translation set of a glossary file ("ad"): a base text and its translation, each with the
// language abbreviation of its loc attribute. Every part is none when the set lacks it.
struct GlossarySet {
    Word base;
    Word baseLanguage;
    Word translation;
    Word translationLanguage;
};

// The sets of a glossary's text, split at every "<TranslationSet>", in order (the text before the
// first one is a set too). Element names are found only as element names, ignoring letter case, so a
// text such as Database or Transfer is taken whole; texts keep their spaces, entities decoded.
std::vector<GlossarySet> readGlossarySets(QStringView text);

// Why a glossary file's bytes cannot be imported whole, for an import to say: not UTF-8, no
// translation set at all, or a set left open (a file cut short).
Status checkGlossaryData(const QByteArray &bytes);

} // namespace qm
