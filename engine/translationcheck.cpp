/*
 * Compares a translation with its base text and lists the differences as problems with localized
 * messages. Format arguments are compared on the texts as stored, and what this step finds counts
 * as an error. White space, line breaks and endings are compared after the escapes are resolved,
 * and count as less than errors. checkTranslation() runs both steps for one pair,
 * hasTranslationError() the first alone. checkEntries() needs two passes over its list, because
 * reporting an untranslated text depends on the other entries.
 */
#include "engine/translationcheck.h"

#include "engine/formatconversions.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// A localized template with its "%@" placeholders filled in order.
QString fill(const QString &key, const QStringList &arguments)
{
    QString text = localizedString(key);
    qsizetype from = 0;
    for (const QString &argument : arguments) {
        const qsizetype at = text.indexOf(u"%@", from);
        // Arguments beyond the template's last placeholder are dropped.
        if (at < 0)
            break;
        text.replace(at, 2, argument);
        // The search goes on behind the inserted text, so a "%@" inside an argument, such as a
        // quoted piece of the translation, is not taken for the next placeholder.
        from = at + argument.size();
    }
    return text;
}

TranslationProblem problem(ProblemKind kind, const QString &key, const QStringList &arguments = {})
{
    return {kind, fill(key, arguments)};
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString argumentText(const FormatArgument &argument)
{
    return describeArgumentType(argument.type) + u" ("_s + argument.specifier + u')';
}

// Whether the base text is a format at all: a conversion that is no stray percent sign before a
// word, or "%%".
bool isFormat(const FormatScan &scan)
{
    // "%%" stands for one percent sign only where the text is used as a format, so it settles the
    // question without a conversion.
    if (scan.hasPercentEscape)
        return true;
    for (const FormatSpecifier &specifier : scan.specifiers) {
        // In "50% done" the "% d" has the form of a conversion with the space flag, so such a
        // match alone does not make the text a format.
        if (!specifier.spaceFlag)
            return true;
    }
    return false;
}

// Walks both lists side by side as a merge does, which needs them in ascending order of position.
// With positions 1, 2 in the base and 1, 3 in the translation, 1 is compared by type, 2 is
// reported missing and 3 extra.
void compareArguments(const QList<FormatArgument> &base, const QList<FormatArgument> &translation,
                      QList<TranslationProblem> &problems)
{
    qsizetype b = 0;
    qsizetype t = 0;
    while (b < base.size() || t < translation.size()) {
        // Once one list is used up, the other one's next argument comes first. The size tests
        // stand in front of the indexing, so neither list is read past its end.
        const bool baseFirst = t >= translation.size() || (b < base.size() && base[b].position < translation[t].position);
        const bool translationFirst = b >= base.size() || (t < translation.size() && translation[t].position < base[b].position);
        if (baseFirst) {
            problems.append(problem(ProblemKind::MissingArgument, u"The translation lacks argument %@, %@."_s,
                                    {QString::number(base[b].position), argumentText(base[b])}));
            ++b;
        } else if (translationFirst) {
            problems.append(problem(ProblemKind::ExtraArgument,
                                    u"The translation reads argument %@, %@, which the base text does not pass."_s,
                                    {QString::number(translation[t].position), argumentText(translation[t])}));
            ++t;
        } else {
            if (base[b].type != translation[t].type) {
                problems.append(problem(ProblemKind::DifferentKind,
                                        u"Argument %@ is %@ in the base text and %@ in the translation."_s,
                                        {QString::number(base[b].position), argumentText(base[b]),
                                         argumentText(translation[t])}));
            }
            ++b;
            ++t;
        }
    }
}

// Works on the stored texts, since the offsets of the scan are used to cut pieces out of the
// translation. The early returns matter: a pair that cannot be compared by position must not reach
// compareArguments(), which would report misleading differences.
void checkFormat(QStringView base, QStringView translation, QList<TranslationProblem> &problems)
{
    if (!base.contains(u'%') && !translation.contains(u'%'))
        return;
    const FormatScan baseScan = scanFormat(base);
    QList<FormatArgument> baseConflicts;
    const QList<FormatArgument> baseArguments = formatArguments(base, baseScan, &baseConflicts);
    const FormatScan scan = scanFormat(translation);
    if (!isFormat(baseScan)) {
        // Plain text: only a real conversion that the translation brings in reads an argument.
        for (const FormatSpecifier &specifier : scan.specifiers) {
            // With the base "Half done", a translation holding "%d" is reported, while one holding
            // "50% done" is not, as its "% d" carries the space flag.
            if (!specifier.spaceFlag) {
                problems.append(problem(ProblemKind::ExtraArgument,
                                        u"The translation holds %@, which reads an argument the base text does not pass."_s,
                                        {translation.sliced(specifier.offset, specifier.length).toString()}));
            }
        }
        return;
    }
    // A base text whose arguments cannot be told leaves nothing to compare with.
    if (baseScan.mixesForms() || !baseConflicts.isEmpty())
        return;
    // Percent signs that the base text gets wrong as well are not the translator's doing.
    for (const FormatFault &fault : baseScan.faults.isEmpty() ? scan.faults : QList<FormatFault>()) {
        // When the base text has faults of its own, the loop runs over an empty list and none of
        // the translation's faults are reported.
        problems.append(problem(ProblemKind::UnknownSpecifier,
                                u"The translation holds %@, which is no format specifier the platform knows."_s,
                                {quoted(translation.sliced(fault.offset, fault.length).toString())}));
    }
    if (scan.mixesForms()) {
        // No arguments are passed here, so fill() leaves the "%@" in this message standing as an
        // example for the reader.
        problems.append(problem(ProblemKind::MixedForms,
                                u"The translation mixes numbered specifiers (%1$@) with plain ones (%@)."_s));
        // Plain specifiers take their position from their order and numbered ones name it, so a
        // mixture gives no positions to compare.
        return;
    }
    QList<FormatArgument> conflicts;
    const QList<FormatArgument> arguments = formatArguments(translation, scan, &conflicts);
    for (const FormatArgument &conflict : conflicts) {
        // The binary search relies on formatArguments() giving its list in ascending order of
        // position and keeping one argument for a position it also reports as a conflict; that
        // argument is the first of the two kinds named.
        const auto first = std::lower_bound(arguments.begin(), arguments.end(), conflict.position,
                                            [](const FormatArgument &a, int position) { return a.position < position; });
        problems.append(problem(ProblemKind::DifferentKind, u"The translation reads argument %@ as %@ and as %@."_s,
                                {QString::number(conflict.position), argumentText(*first), argumentText(conflict)}));
    }
    compareArguments(baseArguments, arguments, problems);
}

// The text as the program shows it, for the escapes that matter here: \n \t \r \\ \" and \Uxxxx:
// the text itself without a backslash, else made in `shown`.
QStringView shownText(QStringView text, QString &shown)
{
    // The view returned points into either `text` or `shown`, so both must stay alive and
    // unchanged while it is used.
    if (!text.contains(u'\\'))
        return text;
    shown.clear();
    // No escape grows when resolved, so the source length is room enough.
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 >= text.size()) {
            shown.append(c);
            continue;
        }
        // Stepping over the escaped character here keeps it from starting an escape itself: two
        // backslashes and an n give a backslash and an n, not a line feed.
        const QChar next = text[++i];
        switch (next.unicode()) {
        case u'n': shown.append(u'\n'); break;
        case u't': shown.append(u'\t'); break;
        case u'r': shown.append(u'\r'); break;
        case u'U':
        case u'u': {
            bool ok = false;
            // `i` stands on the U, and the digits are at i + 1 to i + 4. In \U2026, of length 6,
            // `i` is 1 and 5 < 6 holds, so 2026 is read. With fewer characters left, `ok` stays
            // false and the escape is kept as written.
            const uint code = i + 4 < text.size() ? text.sliced(i + 1, 4).toUInt(&ok, 16) : 0;
            if (ok) {
                shown.append(QChar(char16_t(code)));
                i += 4;
            } else {
                shown.append(c).append(next);
            }
            break;
        }
        default: shown.append(next); break;
        }
    }
    return QStringView(shown);
}

QStringView leadingSpace(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end].isSpace())
        ++end;
    return text.first(end);
}

// A text of nothing but white space is returned whole here and by leadingSpace() too, so a
// difference in it is reported for both ends.
QStringView trailingSpace(QStringView text)
{
    qsizetype start = text.size();
    while (start > 0 && text[start - 1].isSpace())
        --start;
    return text.sliced(start);
}

qsizetype lineBreaks(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR counts only when no LF follows, so CR LF is one break, counted at its LF:
        // "a\r\nb\rc" has two.
        if (c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++count;
    }
    return count;
}

bool endsWithAny(QStringView text, std::initializer_list<QStringView> endings)
{
    for (QStringView ending : endings) {
        if (text.endsWith(ending))
            return true;
    }
    return false;
}

bool endsWithEllipsis(QStringView text)
{
    // The translation may use another form than the base text: the single character, three dots,
    // the raised dots or three ideographic full stops.
    return endsWithAny(text, {u"\u2026", u"...", u"\u22ef", u"\u3002\u3002\u3002"});
}

bool endsWithColon(QStringView text)
{
    // The full-width colon and its form for vertical text count as well as the plain one.
    return endsWithAny(text, {u":", u"\uff1a", u"\ufe13"});
}

// Counts the runs between white space that hold at least one letter, so numbers and lone signs do
// not count: "Page 2 of 10" has two words.
qsizetype wordCount(QStringView text)
{
    qsizetype words = 0;
    bool inWord = false;
    bool hasLetter = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            words += inWord && hasLetter;
            inWord = hasLetter = false;
        } else {
            inWord = true;
            hasLetter = hasLetter || c.isLetter();
        }
    }
    // The last run has no white space after it to close it, so it is added here.
    return words + (inWord && hasLetter);
}

// Expects texts with their escapes resolved, else a line feed written as backslash and n would be
// seen neither as white space nor as a line break. One slip can give two problems: a lost line
// feed at the end changes both the trailing white space and the number of breaks.
void checkShape(QStringView base, QStringView translation, QList<TranslationProblem> &problems)
{
    if (leadingSpace(base) != leadingSpace(translation))
        problems.append(problem(ProblemKind::LeadingWhiteSpace,
                                u"The translation starts with other white space than the base text."_s));
    if (trailingSpace(base) != trailingSpace(translation))
        problems.append(problem(ProblemKind::TrailingWhiteSpace,
                                u"The translation ends with other white space than the base text."_s));
    const qsizetype baseBreaks = lineBreaks(base);
    const qsizetype breaks = lineBreaks(translation);
    if (baseBreaks != breaks)
        problems.append(problem(ProblemKind::LineBreaks, u"The translation has %@ line breaks, the base text %@."_s,
                                {QString::number(breaks), QString::number(baseBreaks)}));
    // Trimmed, so that white space after an ellipsis or colon does not hide it. Only a lost ending
    // is reported, not one the translation adds.
    const QStringView baseEnd = base.trimmed();
    const QStringView end = translation.trimmed();
    if (endsWithEllipsis(baseEnd) && !endsWithEllipsis(end))
        problems.append(problem(ProblemKind::MissingEllipsis,
                                u"The base text ends in an ellipsis and the translation does not."_s));
    else if (endsWithColon(baseEnd) && !endsWithColon(end))
        problems.append(problem(ProblemKind::MissingColon,
                                u"The base text ends in a colon and the translation does not."_s));
}

} // namespace

// The kinds that give true are the ones checkFormat() can append. hasTranslationError() relies on
// this when it takes a non-empty list for an error, so a milder kind added to checkFormat() would
// break it.
bool isError(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::MissingArgument:
    case ProblemKind::ExtraArgument:
    case ProblemKind::DifferentKind:
    case ProblemKind::MixedForms:
    case ProblemKind::UnknownSpecifier: return true;
    case ProblemKind::LeadingWhiteSpace:
    case ProblemKind::TrailingWhiteSpace:
    case ProblemKind::LineBreaks:
    case ProblemKind::MissingEllipsis:
    case ProblemKind::MissingColon:
    case ProblemKind::Untranslated: return false;
    }
    return false;
}

// Unlike the messages, these names do not pass through localizedString(), so they stay the same in
// all languages.
QString problemKindName(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::MissingArgument: return u"missing-argument"_s;
    case ProblemKind::ExtraArgument: return u"extra-argument"_s;
    case ProblemKind::DifferentKind: return u"different-kind"_s;
    case ProblemKind::MixedForms: return u"mixed-forms"_s;
    case ProblemKind::UnknownSpecifier: return u"unknown-specifier"_s;
    case ProblemKind::LeadingWhiteSpace: return u"leading-white-space"_s;
    case ProblemKind::TrailingWhiteSpace: return u"trailing-white-space"_s;
    case ProblemKind::LineBreaks: return u"line-breaks"_s;
    case ProblemKind::MissingEllipsis: return u"missing-ellipsis"_s;
    case ProblemKind::MissingColon: return u"missing-colon"_s;
    case ProblemKind::Untranslated: return u"untranslated"_s;
    }
    return {};
}

QList<TranslationProblem> checkTranslation(QStringView base, QStringView translation, bool fileHasOtherTranslations)
{
    QList<TranslationProblem> problems;
    // An empty translation is work still to be done, not a wrong translation, and gives no
    // problems.
    if (translation.isEmpty())
        return problems;
    if (base == translation) {
        QString shown;
        // A single word such as "OK" may rightly stay the same, and in a file with no translations
        // yet the report would only repeat itself. The words are counted in the shown text,
        // because "Save\nAll" with a written-out escape holds no white space and would pass for
        // one word.
        if (fileHasOtherTranslations && wordCount(shownText(base, shown)) > 1)
            problems.append(problem(ProblemKind::Untranslated, u"The translation is the same as the base text."_s));
        return problems;
    }
    checkFormat(base, translation, problems); // the errors
    QString shownBase;
    QString shownTranslation;
    // Each text has its own buffer, since both views are in use at the same time.
    checkShape(shownText(base, shownBase), shownText(translation, shownTranslation), problems);
    return problems;
}

bool hasTranslationError(QStringView base, QStringView translation)
{
    // Equal texts can at most be untranslated, which is no error, so they need no scan.
    if (translation.isEmpty() || base == translation)
        return false;
    QList<TranslationProblem> problems;
    checkFormat(base, translation, problems);
    return !problems.isEmpty();
}

QList<EntryProblem> checkEntries(const QList<LocEntry *> &entries)
{
    struct Pair {
        QString base;
        QString translation;
    };
    std::vector<Pair> pairs;
    pairs.reserve(entries.size());
    // Must be complete before the first pair is checked, hence the separate loop below.
    qsizetype translated = 0;
    QString buffer; // an entry's text read from a project, converted once for both of its words
    for (const LocEntry *entry : entries) {
        const QStringView text = entry->entryView(buffer);
        const std::optional<QStringView> translation = LocEntry::localizedWordViewOf(text);
        // The views may lie in `buffer`, which the next entry reuses, so the pair keeps copies. A
        // missing localized word becomes an empty translation, which checkTranslation() passes
        // over.
        Pair pair{wordText(LocEntry::baseWordOf(text)), translation ? translation->toString() : QString()};
        translated += !pair.translation.isEmpty() && pair.translation != pair.base;
        pairs.push_back(std::move(pair));
    }
    QList<EntryProblem> found;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Pair &pair = pairs[size_t(i)];
        // A pair with equal texts was not counted in `translated`, so for such a pair a count
        // above zero does speak of other entries.
        for (TranslationProblem &one : checkTranslation(pair.base, pair.translation, translated > 0))
            found.append({entries[i], std::move(one)});
    }
    return found;
}

namespace {

bool entryHasError(const LocEntry &entry)
{
    // Without a percent sign checkFormat() finds nothing, so this test spares most plain entries
    // the cutting out of their words and loses no error.
    return entry.textContains('%') && hasTranslationError(wordText(entry.baseWord()), wordText(entry.localizedWord()));
}

} // namespace

// Counts entries, not problems: one with three errors adds one.
qsizetype countEntriesWithErrors(const QList<LocEntry *> &entries)
{
    return std::count_if(entries.begin(), entries.end(), [](const LocEntry *entry) { return entryHasError(*entry); });
}

// Follows the order of the list and stops at the first hit; null when no entry has an error.
const LocEntry *firstEntryWithError(const QList<LocEntry *> &entries)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [](const LocEntry *entry) { return entryHasError(*entry); });
    return found == entries.end() ? nullptr : *found;
}

} // namespace qm
