#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// The texts that the interface tools print or generate, cut into entry texts: one per localizable
// property of one object, a comment and a strings line.
QStringList ibtoolEntryTexts(const QString &generatedText);
// nibtool's output begins with the first comment; an empty output (the tool failed or found nothing)
// gives no entry text rather than one made of nothing.
QStringList nibtoolEntryTexts(const QString &output);

// The translations of a previous version's generated text by object ID and property. A look-up gives
// what a search of the whole text for the key's strings line gives (letter case ignored, the first
// line from the start of the text), from an index made in one pass instead of one search per object.
class PreviousVersionIndex {
public:
    PreviousVersionIndex() = default;
    explicit PreviousVersionIndex(const QString &previousText);

    // None when no strings line has the key, its value is not closed by "\";\n" or is empty.
    std::optional<QString> stringForObjectIDWordType(const QString &objectID, const QString &wordType) const;

private:
    std::optional<QString> searchedValue(const QString &key) const;

    QString m_text;
    QHash<QString, qsizetype> m_valueStarts; // folded key -> where the value of its first strings line starts
    QList<qsizetype> m_valueEnds;            // every position of "\";\n", ascending
};

// The translations in nibtool's output with translations, by the object reference of an entry's
// comment: the first "(reference)" in the output, then its first strings line after it. Made in one
// pass, for the same result as searching the output for every entry.
class ObjectReferenceIndex {
public:
    ObjectReferenceIndex() = default;
    explicit ObjectReferenceIndex(const QString &translatedOutput);

    // The reference is the text of the entry between "> (" and the next ")".
    std::optional<QString> localizedWordForEntry(const QString &entryText) const;

private:
    QString m_text;
    QHash<QString, qsizetype> m_referenceStarts; // reference -> position of the first "(reference)"
    QList<qsizetype> m_valueStarts;              // every position of "\" = \"", ascending
    QList<qsizetype> m_valueEnds;                // every position of "\";\n", ascending
};

} // namespace qm
