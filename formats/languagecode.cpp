/*
 * Matches language codes in two passes: first the whole code, then the code without its region,
 * accepted only when the result is unambiguous. Comparison works on normalized copies, but the
 * caller gets the spelling found in the list.
 */
#include "formats/languagecode.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

QString normalized(const QString &code)
{
    return code.toLower().replace(u'_', u'-');
}

// A region is the subtag of two letters or three digits after the language (and its script).
QString withoutRegion(const QString &code)
{
    QStringList subtags = normalized(code).split(u'-');
    // Starts after the language, or "fr" itself would count as a region. "zh_Hant_TW" gives
    // "zh-hant".
    for (qsizetype i = 1; i < subtags.size(); ++i) {
        const QString &subtag = subtags.at(i);
        const bool isRegion = (subtag.size() == 2 && subtag.at(0).isLetter() && subtag.at(1).isLetter())
                              || (subtag.size() == 3 && subtag.at(0).isDigit() && subtag.at(1).isDigit()
                                  && subtag.at(2).isDigit());
        if (isRegion) {
            subtags.remove(i);
            break;
        }
    }
    return subtags.join(u'-');
}

} // namespace

std::optional<QString> matchingLanguageCode(const QStringList &present, const QString &wanted)
{
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QString &code : present) {
        if (normalized(code) == normalized(wanted))
            return code;
    }
    const QString language = withoutRegion(wanted);
    // A set, so that "pt-BR" and "pt_br" count as one code, while "pt-BR" and "pt-PT" are two and
    // give no match.
    QSet<QString> left;
    QString match;
    for (const QString &code : present) {
        if (withoutRegion(code) == language) {
            left.insert(normalized(code));
            match = code;
        }
    }
    return left.size() == 1 ? std::optional<QString>(match) : std::nullopt;
}

} // namespace qm
