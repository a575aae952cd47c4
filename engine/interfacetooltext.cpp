#include "engine/interfacetooltext.h"

#include "engine/textoperations.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString s_pieceSeparator = u"\";\n\n/*"_s;
const QString s_valueStart = u"\" = \""_s;
const QString s_valueEnd = u"\";\n"_s;
// Keys and references up to this length are indexed, longer ones (no tool writes them) are searched
// for, so that a hostile text cannot make the index quadratic.
constexpr qsizetype s_indexedLength = 512;

// Every position where `needle` starts, overlapping ones included, ascending.
QList<qsizetype> occurrences(const QString &text, const QString &needle)
{
    QList<qsizetype> positions;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1))
        positions.append(at);
    return positions;
}

// The first of `positions` at or after `from`, or -1.
qsizetype firstFrom(const QList<qsizetype> &positions, qsizetype from)
{
    const auto found = std::lower_bound(positions.cbegin(), positions.cend(), from);
    return found == positions.cend() ? -1 : *found;
}

// The text from `start` up to the first `"\";\n"` at or after it; none when that is missing or the
// text between is empty.
std::optional<QString> valueUpTo(const QString &text, const QList<qsizetype> &valueEnds, qsizetype start)
{
    if (start >= text.size())
        return std::nullopt;
    const qsizetype end = firstFrom(valueEnds, start);
    if (end <= start)
        return std::nullopt;
    return text.mid(start, end - start);
}

} // namespace

QStringList ibtoolEntryTexts(const QString &generatedText)
{
    QStringList texts;
    for (QString piece : generatedText.split(s_pieceSeparator)) {
        if (piece.isEmpty())
            continue;
        if (piece.startsWith(u'\n'))
            piece.remove(0, 1);
        if (piece.size() < 2)
            continue;
        if (piece.startsWith(u"/*"))
            piece.remove(0, 2);
        texts.append(u"/*"_s + piece + u"\";"_s);
    }
    return texts;
}

QStringList nibtoolEntryTexts(const QString &output)
{
    QStringList texts;
    if (output.isEmpty())
        return texts;
    const QStringList pieces = output.split(s_pieceSeparator);
    texts.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        texts.append((i == 0 ? QString() : u"/*"_s) + pieces.at(i) + u"\";"_s);
    return texts;
}

// A strings line of the previous text matches the key K when the text holds "\n\"K\" = \"" there. Every
// line start "\n\"" is paired with every "\" = \"" on its line: a key without a line feed can match
// nowhere else, and each "\" = \"" lies on one line, so the index stays linear in the text.
PreviousVersionIndex::PreviousVersionIndex(const QString &previousText)
    : m_text(previousText)
    , m_valueEnds(occurrences(previousText, s_valueEnd))
{
    const QList<qsizetype> valueStarts = occurrences(previousText, s_valueStart);
    auto nextValueStart = valueStarts.cbegin();
    for (qsizetype lineBreak : occurrences(previousText, u"\n\""_s)) {
        const qsizetype keyStart = lineBreak + 2;
        qsizetype lineEnd = previousText.indexOf(u'\n', keyStart);
        if (lineEnd < 0)
            lineEnd = previousText.size();
        nextValueStart = std::lower_bound(nextValueStart, valueStarts.cend(), keyStart);
        for (auto at = nextValueStart; at != valueStarts.cend() && *at < lineEnd; ++at) {
            if (*at - keyStart > s_indexedLength)
                break;
            const QString key = previousText.mid(keyStart, *at - keyStart).toCaseFolded();
            if (!m_valueStarts.contains(key))
                m_valueStarts.insert(key, *at + s_valueStart.size());
        }
    }
}

std::optional<QString> PreviousVersionIndex::stringForObjectIDWordType(const QString &objectID,
                                                                       const QString &wordType) const
{
    const QString key = objectID + u'.' + wordType;
    if (key.size() > s_indexedLength || key.contains(u'\n'))
        return searchedValue(key);
    const auto found = m_valueStarts.constFind(key.toCaseFolded());
    if (found == m_valueStarts.cend())
        return std::nullopt;
    return valueUpTo(m_text, m_valueEnds, *found);
}

// A key that spans lines or is very long is not in the index; it is searched for as it stands.
std::optional<QString> PreviousVersionIndex::searchedValue(const QString &key) const
{
    const QString line = u"\n\""_s + key + s_valueStart;
    const qsizetype at = m_text.indexOf(line, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    return valueUpTo(m_text, m_valueEnds, at + line.size());
}

// "(R)" can only start at a "(" and end at the first ")" after it, since R is cut at a ")": each "("
// of the output names exactly one candidate reference.
ObjectReferenceIndex::ObjectReferenceIndex(const QString &translatedOutput)
    : m_text(translatedOutput)
    , m_valueStarts(occurrences(translatedOutput, s_valueStart))
    , m_valueEnds(occurrences(translatedOutput, s_valueEnd))
{
    const QList<qsizetype> closings = occurrences(translatedOutput, u")"_s);
    auto nextClosing = closings.cbegin();
    for (qsizetype opening : occurrences(translatedOutput, u"("_s)) {
        nextClosing = std::lower_bound(nextClosing, closings.cend(), opening + 1);
        if (nextClosing == closings.cend())
            break;
        const qsizetype length = *nextClosing - opening - 1;
        if (length == 0 || length > s_indexedLength)
            continue;
        const QString reference = translatedOutput.mid(opening + 1, length);
        if (!m_referenceStarts.contains(reference))
            m_referenceStarts.insert(reference, opening);
    }
}

std::optional<QString> ObjectReferenceIndex::localizedWordForEntry(const QString &entryText) const
{
    const Word reference = substringFromTo(entryText, u"> (", u")");
    if (!reference)
        return std::nullopt;
    qsizetype start = -1;
    if (reference->size() > s_indexedLength) {
        start = m_text.indexOf(u'(' + *reference + u')');
    } else {
        const auto found = m_referenceStarts.constFind(*reference);
        start = found == m_referenceStarts.cend() ? -1 : *found;
    }
    if (start < 0)
        return std::nullopt;
    const qsizetype valueStart = firstFrom(m_valueStarts, start);
    if (valueStart < 0)
        return std::nullopt;
    return valueUpTo(m_text, m_valueEnds, valueStart + s_valueStart.size());
}

} // namespace qm
