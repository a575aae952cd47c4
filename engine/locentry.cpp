#include "engine/locentry.h"

#include "engine/textoperations.h"
#include "platform/notificationcenter.h"
#include "formats/plisttextreader.h"
#include "formats/plistvalue.h"
#include "formats/stringsfilewriter.h"

#include <atomic>
#include <limits>
#include <string_view>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr QStringView kObjectIdField = u"; ObjectID = \"";
constexpr QByteArrayView kObjectIdFieldUtf8 = "; ObjectID = \"";
constexpr QStringView kValueStart = u" = \"";
constexpr QStringView kValueEnd = u"\";";

// The quoted value from `start` up to the first quote and semicolon whose quote is not escaped. A
// translation may hold an escaped quote before a semicolon; passing over it keeps that translation
// whole. A line whose only ending is escaped ends there as before.
std::optional<QStringView> valueViewFrom(QStringView text, qsizetype start)
{
    if (start >= text.size())
        return std::nullopt;
    qsizetype first = -1;
    for (qsizetype end = indexOfExact(text, kValueEnd, start); end >= 0; end = indexOfExact(text, kValueEnd, end + 1)) {
        if (first < 0)
            first = end;
        qsizetype backslashes = 0;
        while (end - backslashes > start && text[end - backslashes - 1] == u'\\')
            ++backslashes;
        if (backslashes % 2 == 0) {
            first = end;
            break;
        }
    }
    if (first <= start)
        return std::nullopt;
    return text.sliced(start, first - start);
}

Word valueFrom(QStringView text, qsizetype start)
{
    const std::optional<QStringView> value = valueViewFrom(text, start);
    return value ? Word(value->toString()) : std::nullopt;
}

// The same after the first " = \"" at or after `from`.
std::optional<QStringView> valueViewAfter(QStringView text, qsizetype from)
{
    const qsizetype at = indexOfExact(text, kValueStart, from);
    if (at < 0)
        return std::nullopt;
    return valueViewFrom(text, at + kValueStart.size());
}

Word valueAfter(QStringView text, qsizetype from)
{
    const std::optional<QStringView> value = valueViewAfter(text, from);
    return value ? Word(value->toString()) : std::nullopt;
}

// The strings line of an entry whose base word is empty ("" = ...): the cutting rules would reach
// into the comment or give the two quotes, so such a line reads an empty base word.
bool hasEmptyKeyLine(QStringView text)
{
    const qsizetype line = indexOfExact(text, u"\n\"");
    if (line >= 0)
        return text.sliced(line + 2).startsWith(u"\" = ");
    return text.startsWith(u"\"\" = ");
}

// Where the strings line of an entry starts: after the comment line that an interface tool or an
// older reader puts in front of it. Reading and writing the translation both start here, so that an
// edit never reaches into the comment, whatever the comment holds.
qsizetype pairLineStart(QStringView text)
{
    const qsizetype lineFeed = text.indexOf(u'\n');
    return lineFeed < 0 ? 0 : lineFeed + 1;
}

QString stringsLine(const Word &key, const Word &value)
{
    return u"\""_s + wordText(key) + u"\" = \""_s + wordText(value) + u"\";"_s;
}

QVariant wordVariant(const Word &word)
{
    return word ? QVariant(*word) : QVariant();
}

} // namespace

std::unique_ptr<LocEntry> LocEntry::initWithEntry(const QString &entry)
{
    std::unique_ptr<LocEntry> result(new LocEntry);
    result->finishInitWithEntry(entry);
    return result;
}

std::unique_ptr<LocEntry> LocEntry::initWithBaseWord(const QString &baseWord, const Word &locWord)
{
    std::unique_ptr<LocEntry> result(new LocEntry);
    const QString text = stringsLine(baseWord, locWord ? locWord : Word(baseWord));
    result->setText(text);
    if (!wordsEqual(result->localizedWord(), result->baseWord()))
        result->setCheck(true);
    result->finishInitWithEntry(text);
    return result;
}

std::unique_ptr<LocEntry> LocEntry::initWithReadEntry(QString entry, QString comment, bool done)
{
    std::unique_ptr<LocEntry> result(new LocEntry);
    result->m_leopard = isLeopardNibEntryText(entry);
    result->m_texts = Utf16Texts{std::move(entry), std::move(comment)};
    result->setCheck(done);
    return result;
}

void LocEntry::setText(const QString &text)
{
    if (const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts))
        m_texts = Utf16Texts{text, QString::fromUtf8(utf8->comment())}; // the project file's bytes let go
    else
        std::get<Utf16Texts>(m_texts).entry = text;
    m_leopard = isLeopardNibEntryText(text);
}

void LocEntry::setComment(const QString &comment)
{
    if (const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts))
        storeTexts(utf8->entry(), comment.toUtf8());
    else
        std::get<Utf16Texts>(m_texts).comment = comment;
}

void LocEntry::storeTexts(QByteArrayView entry, QByteArrayView comment)
{
    QByteArray texts;
    texts.reserve(entry.size() + comment.size());
    texts.append(entry).append(comment);
    const quint32 entrySize = quint32(entry.size());
    // Assigned after the copy: both may lie in the old texts.
    m_texts = Utf8Texts{std::move(texts), 0, entrySize, entrySize, quint32(comment.size())};
}

void LocEntry::shareTexts(const QByteArray &storage, QByteArrayView entry, QByteArrayView comment)
{
    const auto offset = [&storage](QByteArrayView piece) -> qsizetype {
        if (piece.isEmpty())
            return 0;
        const quintptr begin = quintptr(storage.constData());
        const quintptr at = quintptr(piece.data());
        const bool inside = at >= begin && at - begin <= quintptr(storage.size() - piece.size());
        return inside ? qsizetype(at - begin) : -1;
    };
    // The mark isLeopardNibEntryText() looks for, found by its rare first byte as indexOfExact() does:
    // a general search costs more than the rest of reading the entry.
    m_leopard = std::string_view(entry.data(), size_t(entry.size()))
                    .find(std::string_view(kObjectIdFieldUtf8.data(), size_t(kObjectIdFieldUtf8.size())))
                != std::string_view::npos;
    const qsizetype entryAt = offset(entry);
    const qsizetype commentAt = offset(comment);
    // Bytes the array does not own (capacity 0) may go away: only an allocated buffer is shared.
    if (storage.capacity() == 0 || storage.size() > qsizetype(std::numeric_limits<quint32>::max()) || entryAt < 0
        || commentAt < 0) {
        storeTexts(entry, comment);
        return;
    }
    m_texts = Utf8Texts{storage, quint32(entryAt), quint32(entry.size()), quint32(commentAt), quint32(comment.size())};
}

void LocEntry::setInterfaceBaseWord(const QString &word)
{
    const Word type = wordType();
    if (!m_leopard || !type)
        return;
    QString text = entry();
    // The value that starts at start, or -1 when none is closed there.
    auto valueLength = [&text](qsizetype start) -> qsizetype {
        if (const Word value = valueFrom(text, start))
            return value->size();
        return QStringView(text).sliced(std::min(start, text.size())).startsWith(kValueEnd) ? 0 : -1;
    };
    // The strings line first: what comes before it stays where it is.
    const qsizetype line = pairLineStart(text);
    if (const qsizetype at = indexOfExact(text, kValueStart, line); at >= 0) {
        const qsizetype start = at + kValueStart.size();
        if (const qsizetype length = valueLength(start); length >= 0)
            text.replace(start, length, word);
    }
    const QString field = *type + kValueStart.toString();
    if (const qsizetype at = text.indexOf(field, 0, Qt::CaseInsensitive); at >= 0 && at < line) {
        const qsizetype start = at + field.size();
        if (const qsizetype length = valueLength(start); length >= 0)
            text.replace(start, length, word);
    }
    setText(text);
}

void LocEntry::finishInitWithEntry(const QString &entry)
{
    setText(entry);
    if (!m_hasCheck)
        setCheck(false);
    const std::optional<QStringView> translation = localizedWordViewOf(entry);
    const qsizetype translationLength = translation ? translation->size() : 0;
    // The base word is cut only when the translation leaves the rule open.
    if (translationLength != 0 && *translation != u" ")
        return;
    const Word base = baseWord();
    const bool bothEmpty = wordLength(base) == 0 && translationLength == 0;
    const bool bothSpace = base == u" "_s && translation && *translation == u" ";
    if (bothEmpty || bothSpace)
        setCheck(true);
}

namespace {
std::atomic<quint64> g_checkGeneration{0};
} // namespace

quint64 LocEntry::checkGeneration()
{
    return g_checkGeneration.load(std::memory_order_relaxed);
}

void LocEntry::setCheck(bool check)
{
    m_check = check;
    m_hasCheck = true;
    g_checkGeneration.fetch_add(1, std::memory_order_relaxed);
    NotificationCenter::defaultCenter().post(hasModifiedNotification(), this);
}

bool LocEntry::isLeopardNibEntryText(QStringView text)
{
    return indexOfExact(text, kObjectIdField) >= 0;
}

Word LocEntry::wordTypeOf(QStringView text)
{
    return substringFromTo(text, u"\"; ", kValueStart);
}

Word LocEntry::objectID() const
{
    QString buffer;
    return substringFromTo(entryView(buffer), kObjectIdField, u"\"; */");
}

Word LocEntry::keyWordOf(QStringView text, bool leopard)
{
    if (leopard)
        return substringFromTo(text, u"*/\n\"", u"\"");
    const qsizetype commentEnd = indexOfExact(text, u"*/\n\"");
    if (commentEnd <= 0)
        return std::nullopt;
    const QStringView head = text.first(commentEnd);
    // Every cut starts after the first quote of the comment; only the end differs.
    const qsizetype quote = indexOfExact(head, u"\"");
    if (quote < 0 || quote + 1 >= head.size())
        return std::nullopt;
    const qsizetype start = quote + 1;
    for (QStringView end : {u"\" = \"", u"\"= \"", u"\" =\"", u"\"=\"", u"\""}) {
        const qsizetype at = indexOfExact(head, end, start);
        if (at > start)
            return head.sliced(start, at - start).toString();
    }
    return std::nullopt;
}

Word LocEntry::baseWordOf(QStringView text, bool leopard)
{
    if (leopard) {
        const Word type = wordTypeOf(text);
        if (!type)
            return std::nullopt;
        // The tool escapes a quote in the value: a quote and semicolon there do not end it.
        const QString field = *type + kValueStart.toString();
        const qsizetype at = text.indexOf(field, 0, Qt::CaseInsensitive);
        return at < 0 ? std::nullopt : valueFrom(text, at + field.size());
    }
    if (hasEmptyKeyLine(text))
        return QString(u""_s);
    if (Word word = substringFromTo(text, u"\n\"", u"\" = "))
        return word;
    if (Word word = substringFromTo(text, u"\"", u"\" = "))
        return word;
    if (Word word = substringTo(text, u" = "))
        return word;
    return QString(u""_s);
}

Word LocEntry::localizedWordOf(QStringView text)
{
    const std::optional<QStringView> word = localizedWordViewOf(text);
    return word ? Word(word->toString()) : std::nullopt;
}

std::optional<QStringView> LocEntry::localizedWordViewOf(QStringView text)
{
    const qsizetype line = pairLineStart(text);
    if (line >= text.size())
        return std::nullopt;
    return valueViewAfter(text, line);
}

QString LocEntry::entryBody() const
{
    QString buffer;
    Word key = substringFromTo(entryView(buffer), u"\"", u"\"=\"");
    if (!key)
        key = baseWord();
    return stringsLine(key, localizedWord());
}

QString LocEntry::entryBodyAsString() const
{
    QString buffer;
    const QStringView text = entryView(buffer);
    Word key = substringFromTo(text, u"/* \"", u"\"=\"");
    if (!key)
        key = baseWord();
    constexpr QStringView commentEnd = u"\" */\n";
    Word value;
    const qsizetype at = indexOfExact(text, commentEnd);
    if (at >= 0)
        value = valueAfter(text, at + commentEnd.size());
    if (!value)
        value = localizedWord();
    return stringsLine(key, value);
}

Word LocEntry::baseText() const
{
    const Word base = baseWord();
    if (!base || isPlainEntry() || !base->contains(u'\\'))
        return base; // without a backslash the text is the word itself, shared rather than copied
    return unescapeStringsText(*base);
}

QString LocEntry::lookUpKey() const
{
    Word key = keyWord();
    if (!key)
        key = baseWord();
    return unescapeStringsText(wordText(key));
}

std::optional<QStringView> LocEntry::localizedTextView(QString &unescaped) const
{
    if (isPlainEntry()) {
        const Word text = localizedText();
        if (!text)
            return std::nullopt;
        unescaped = *text;
        return QStringView(unescaped);
    }
    const std::optional<QStringView> translation = localizedWordViewOf(entryView(unescaped));
    if (!translation || !translation->contains(u'\\'))
        return translation;
    unescaped = unescapeStringsText(*translation);
    return QStringView(unescaped);
}

Word LocEntry::localizedText() const
{
    if (!isPlainEntry()) {
        const Word translation = localizedWord();
        if (!translation || !translation->contains(u'\\'))
            return translation;
        return unescapeStringsText(*translation);
    }
    // A base word put in as read may hold a quote and a semicolon of its own: the value of a plain
    // entry "B" = "V"; runs to the end of its text.
    const Word base = baseWord();
    const QString head = u'"' + wordText(base) + u'"' + kValueStart.toString();
    QString buffer;
    const QStringView text = entryView(buffer);
    if (!base || !text.startsWith(head) || !text.endsWith(kValueEnd) || text.size() < head.size() + 2)
        return localizedWord();
    const QStringView value = QStringView(text).sliced(head.size(), text.size() - head.size() - kValueEnd.size());
    if (value.isEmpty())
        return std::nullopt;
    return value == *base ? *base : unescapeStringsText(value);
}

void LocEntry::setLocalizedWord(const Word &word)
{
    if (!word)
        return;
    setEscapedLocalizedWord(escapeForStringsFile(*word), !wordsEqual(localizedWord(), word));
}

void LocEntry::setLocalizedText(const Word &text)
{
    if (!text)
        return;
    QString store;
    const QStringView escaped = escapedStringsText(*text, store);
    QString buffer;
    const QStringView entryText = entryView(buffer);
    const std::optional<QStringView> current = localizedWordViewOf(entryText);
    setEscapedLocalizedWord(escaped, !current || *current != escaped);
}

void LocEntry::setEscapedLocalizedWord(QStringView escaped, bool changed)
{
    if (changed)
        setCheck(true);
    QString buffer;
    const QStringView current = entryView(buffer);
    const qsizetype line = pairLineStart(current);
    const qsizetype at = line < current.size() ? indexOfExact(current, kValueStart, line) : -1;
    if (at < 0)
        return;
    const qsizetype valueStart = at + kValueStart.size();
    QString text;
    text.reserve(valueStart + escaped.size() + kValueEnd.size());
    text.append(QStringView(current).first(valueStart)).append(escaped).append(kValueEnd);
    setText(text);
}

void LocEntry::checkNeedToLocalize()
{
    QString buffer;
    const QStringView text = entryView(buffer);
    const std::optional<QStringView> translation = localizedWordViewOf(text);
    if (!translation)
        return;
    const Word base = baseWord();
    if (base && *translation == *base)
        setCheck(true);
}

void LocEntry::checkNeedToLocalizeWithDictionary(const PlistDictionary *dictionary)
{
    if (!dictionary)
        return;
    if (!wordsEqual(localizedWord(), baseWord()))
        return;
    const QString base = *baseText();
    const PlistValue *translation = dictionary->value(base);
    if (translation && translation->isString() && translation->toString() == base)
        setCheck(true);
}

QVariant LocEntry::valueForKey(QStringView key) const
{
    if (key == u"entry" || key == u"entryDescription")
        return entry();
    if (key == u"check")
        return m_hasCheck ? QVariant(m_check) : QVariant();
    if (key == u"comment")
        return comment();
    if (key == u"baseWord")
        return wordVariant(baseWord());
    if (key == u"localizedWord" || key == u"entryName")
        return wordVariant(localizedWord());
    if (key == u"keyWord")
        return wordVariant(keyWord());
    if (key == u"objectID")
        return wordVariant(objectID());
    if (key == u"wordType")
        return wordVariant(wordType());
    if (key == u"isLeopardNibEntry")
        return isLeopardNibEntry();
    if (key == u"entryBody")
        return entryBody();
    if (key == u"entryBodyAsString")
        return entryBodyAsString();
    if (key == u"color")
        return statusColorName(color());
    return {};
}

bool LocEntry::setValueForKey(QStringView key, const QVariant &value)
{
    if (key == u"entry") {
        setEntry(value.toString());
        return true;
    }
    if (key == u"check") {
        if (!value.isValid())
            return false;
        setCheck(value.toBool());
        return true;
    }
    if (key == u"localizedWord") {
        setLocalizedWord(value.isValid() && !value.isNull() ? Word(value.toString()) : std::nullopt);
        return true;
    }
    return false;
}

} // namespace qm
