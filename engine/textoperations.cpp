#include "engine/textoperations.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Most delimiters hold no letter; for them the exact search is the same and much cheaper.
Qt::CaseSensitivity caseFor(QStringView needle)
{
    const bool hasLetter = std::any_of(needle.begin(), needle.end(), [](QChar c) { return c.isLetter(); });
    return hasLetter ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

qsizetype find(QStringView text, QStringView needle, qsizetype from = 0)
{
    if (caseFor(needle) == Qt::CaseSensitive)
        return indexOfExact(text, needle, from);
    return text.indexOf(needle, from, Qt::CaseInsensitive);
}

Word cut(QStringView text, qsizetype start, qsizetype end)
{
    if (end <= start)
        return std::nullopt;
    return text.sliced(start, end - start).toString();
}

} // namespace

qsizetype indexOfExact(QStringView text, QStringView needle, qsizetype from)
{
    if (needle.isEmpty() || from < 0)
        return -1;
    const QChar first = needle.front();
    const QStringView rest = needle.sliced(1);
    const qsizetype last = text.size() - needle.size();
    for (qsizetype at = text.indexOf(first, from); at >= 0 && at <= last; at = text.indexOf(first, at + 1)) {
        if (text.sliced(at + 1, rest.size()) == rest)
            return at;
    }
    return -1;
}

Word substringFromTo(QStringView text, QStringView from, QStringView to)
{
    const qsizetype at = find(text, from);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + from.size();
    if (start >= text.size())
        return std::nullopt;
    const qsizetype end = find(text, to, start);
    if (end < 0)
        return std::nullopt;
    return cut(text, start, end);
}

Word substringFromToInRange(QStringView text, QStringView from, QStringView to, qsizetype start, qsizetype length)
{
    if (start < 0 || length < 0 || start > text.size() || length > text.size() - start)
        return std::nullopt;
    const qsizetype at = find(text.sliced(start, length), from);
    if (at < 0)
        return std::nullopt;
    const qsizetype valueStart = start + at + from.size();
    const qsizetype end = find(text, to, valueStart);
    if (end < 0)
        return std::nullopt;
    return cut(text, valueStart, end);
}

Word substringFrom(QStringView text, QStringView from)
{
    const qsizetype at = find(text, from);
    if (at < 0)
        return std::nullopt;
    return cut(text, at + from.size(), text.size());
}

Word substringTo(QStringView text, QStringView to)
{
    const qsizetype at = find(text, to);
    if (at < 0)
        return std::nullopt;
    return cut(text, 0, at);
}

QString replaceStringFromTo(const QString &text, QStringView from, QStringView to)
{
    // Most texts hold no occurrence: give them back without setting up a replacement.
    if (indexOfExact(text, from) < 0)
        return text;
    QString result = text;
    return result.replace(from.data(), from.size(), to.data(), to.size(), Qt::CaseSensitive);
}

QString removeString(const QString &text, QStringView from)
{
    return replaceStringFromTo(text, from, QStringView());
}

QString replaceReturnCode(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    return replaceStringFromTo(replaceStringFromTo(text, u"\r\n", u"\n"), u"\r", u"\n");
}

QString escapeForStringsFile(const QString &text)
{
    // The line feed goes first: its backslash then meets the halving of doubled backslashes in this
    // same pass, so a backslash typed before a line break cannot turn into a doubled backslash that a
    // second escaping would halve again. Escaping twice gives what escaping once gives.
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'\\' || c == u'"' || c == u'\n'; });
    if (plain)
        return text;
    QString result = replaceStringFromTo(text, u"\n", u"\\n");
    result = replaceStringFromTo(result, u"\\\\", u"\\");
    result = replaceStringFromTo(result, u"\\\"", u"\"");
    result = replaceStringFromTo(result, u"\"", u"\\\"");
    return replaceStringFromTo(result, u"\\;", u";");
}

} // namespace qm
