#pragma once

#include "engine/statuscolor.h"
#include "engine/word.h"
#include "platform/object.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace qm {

class ArchiveDecoder;
class Archiver;
struct ArchivingClass;
class PlistDictionary;

// One localizable text: a piece of strings-file text (a comment and one strings line, in one of four
// forms) and a done mark. Every word is cut out of the text when asked for; setting a translation
// rewrites the text. A file may hold a million of these, so an entry is its texts, a few flags and a
// vtable; read from a project file, its texts stay there, in UTF-8, until the entry changes.
class LocEntry final : public Object {
public:
    // Posted on the default notification center by every setCheck(), with the entry as the object.
    static QString hasModifiedNotification() { return QStringLiteral("LocEntryHasModified"); }

    // Both post "LocEntryHasModified" at least once, while the entry is being made.
    static std::unique_ptr<LocEntry> initWithEntry(const QString &entry);
    // A plain entry "B" = "T"; (or "B" = "B"; without a translation); done at once when they differ.
    static std::unique_ptr<LocEntry> initWithBaseWord(const QString &baseWord, const Word &locWord);
    // An entry whose reader has found its done mark by the rules that initWithEntry() and a set
    // translation apply, without making it twice; posts "LocEntryHasModified" once.
    static std::unique_ptr<LocEntry> initWithReadEntry(QString entry, QString comment, bool done);

    LocEntry(const LocEntry &) = delete;
    LocEntry &operator=(const LocEntry &) = delete;

    QString entry() const
    {
        const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts);
        return utf8 ? QString::fromUtf8(utf8->entry()) : std::get<Utf16Texts>(m_texts).entry;
    }
    // The same without a copy where the entry holds it in UTF-16; else converted into `buffer`, which
    // the view then shows.
    QStringView entryView(QString &buffer) const
    {
        const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts);
        if (!utf8)
            return std::get<Utf16Texts>(m_texts).entry;
        buffer = QString::fromUtf8(utf8->entry());
        return buffer;
    }
    // For loops over every entry: ask for the entry's own memory, then for its text, a few entries
    // ahead of their use. An entry may straddle two cache lines, and which of its texts it holds is
    // read from the second.
    void prefetch() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char *>(this) + sizeof(LocEntry) - 1);
    }
    void prefetchText() const
    {
        const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts);
        __builtin_prefetch(utf8 ? static_cast<const void *>(utf8->entry().data()) : std::get<Utf16Texts>(m_texts).entry.constData());
    }
    // Whether the entry's text (not its comment) holds the ASCII character, read where the text lies
    // and converting nothing: a test that spares most entries the cutting of their words.
    bool textContains(char ascii) const
    {
        const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts);
        return utf8 ? utf8->entry().contains(ascii) : std::get<Utf16Texts>(m_texts).entry.contains(QLatin1Char(ascii));
    }
    // The comment that stands in front of the entry's pair in its source (the developer's note, or the
    // interface tool's class, property and object ID), for the translator; empty for none.
    QString comment() const
    {
        const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts);
        return utf8 ? QString::fromUtf8(utf8->comment()) : std::get<Utf16Texts>(m_texts).comment;
    }
    bool hasComment() const
    {
        const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts);
        return utf8 ? utf8->commentSize != 0 : !std::get<Utf16Texts>(m_texts).comment.isEmpty();
    }
    void setComment(const QString &comment);
    // Replaces the text with no further effect.
    void setEntry(const QString &entry) { setText(entry); }
    // For an interface tool's entry not yet translated: word (escaped as a strings line holds it) as
    // its base word, in the comment's field of the property and in the strings line, as if the
    // interface file held it. Nothing for another kind of entry.
    void setInterfaceBaseWord(const QString &word);

    // Unset only while the entry is being made.
    std::optional<bool> check() const { return m_hasCheck ? std::optional<bool>(m_check) : std::nullopt; }
    bool isDone() const { return m_hasCheck && m_check; }
    // Stores the mark and posts "LocEntryHasModified", every time.
    void setCheck(bool check);
    // Goes up at every setCheck() of any entry: a count of done marks made at one value still holds.
    static quint64 checkGeneration();

    Word baseWord() const
    {
        QString buffer;
        return baseWordOf(entryView(buffer), m_leopard);
    }
    Word localizedWord() const
    {
        QString buffer;
        return localizedWordOf(entryView(buffer));
    }
    Word keyWord() const
    {
        QString buffer;
        return keyWordOf(entryView(buffer), m_leopard);
    }
    Word objectID() const;
    Word wordType() const
    {
        QString buffer;
        return wordTypeOf(entryView(buffer));
    }
    bool isLeopardNibEntry() const { return m_leopard; }
    Word entryName() const { return localizedWord(); }
    QString entryDescription() const { return entry(); }
    // The strings line that stands for the entry in a localized strings file.
    QString entryBody() const;
    // The same line as the strings writer computes it.
    QString entryBodyAsString() const;
    StatusColor color() const { return isDone() ? StatusColor::Black : StatusColor::Red; }

    // The words as a person reads them, the form the dictionary holds: the escapes of the strings
    // line undone. A plain entry holds its base word as read, and its translation too while that is
    // the base word; a translation set into it is escaped like any other.
    Word baseText() const;
    Word localizedText() const;
    // The same translation as a view of `unescaped`, which holds the entry's text or the translation
    // with its escapes undone: for loops over every entry of a file, with one buffer for them all.
    std::optional<QStringView> localizedTextView(QString &unescaped) const;
    // The name the entry goes by in its file, as read: the strings key (for an interface file the
    // object ID and property), or the base word for an entry without a key.
    QString lookUpKey() const;

    // Does nothing for none; marks the entry done (before the text changes) when the translation
    // differs from the current one.
    void setLocalizedWord(const Word &word);
    // The same for a translation as a person reads it (from the dictionary or a previous version):
    // escaped exactly, so that the strings line reads back to it, backslashes included.
    void setLocalizedText(const Word &text);
    void checkNeedToLocalize();
    void checkNeedToLocalizeWithDictionary(const PlistDictionary *dictionary);

    // "entry", "check", "comment", "baseWord", "localizedWord", "keyWord" and every word and display value by
    // its name; "entry", "check" and "localizedWord" can be set. A none word reads as an invalid
    // QVariant, a colour as its name.
    QVariant valueForKey(QStringView key) const override;
    bool setValueForKey(QStringView key, const QVariant &value) override;

    // Archived as LocEntry version 1: the entry text, then the check, then the comment where there is
    // one; read back without a notification or check rule (engine/locarchiving.cpp).
    static const ArchivingClass &archivingClass();
    void encodeWithCoder(Archiver &coder) const;
    // The texts are shared with `storage` where they lie in it (the project file being read).
    static Result<std::unique_ptr<LocEntry>> initWithCoder(ArchiveDecoder &coder, const QByteArray &storage);

    // The words of an entry text, for readers that need them without making an entry.
    static Word baseWordOf(QStringView text) { return baseWordOf(text, isLeopardNibEntryText(text)); }
    static Word localizedWordOf(QStringView text);
    static std::optional<QStringView> localizedWordViewOf(QStringView text); // the same, in place
    static Word keyWordOf(QStringView text) { return keyWordOf(text, isLeopardNibEntryText(text)); }
    static Word wordTypeOf(QStringView text);
    static bool isLeopardNibEntryText(QStringView text);

private:
    LocEntry() = default;
    void finishInitWithEntry(const QString &entry);
    void setText(const QString &text);
    void setEscapedLocalizedWord(QStringView escaped, bool changed);
    bool isPlainEntry() const
    {
        const Utf8Texts *utf8 = std::get_if<Utf8Texts>(&m_texts);
        return utf8 ? !utf8->entry().startsWith("/*") : !std::get<Utf16Texts>(m_texts).entry.startsWith(u"/*");
    }
    void storeTexts(QByteArrayView entry, QByteArrayView comment);
    // Both texts in UTF-8 where they lie in storage, shared; copied when they lie elsewhere. Finds the
    // entry's kind as setText() does.
    void shareTexts(const QByteArray &storage, QByteArrayView entry, QByteArrayView comment);
    static Word baseWordOf(QStringView text, bool leopard);
    static Word keyWordOf(QStringView text, bool leopard);

    // The texts in UTF-16 where they were made or changed here, so that reading and searching a
    // source's entries converts nothing.
    struct Utf16Texts {
        QString entry;
        QString comment;
    };
    // Read from a project: both in UTF-8, pieces of the project file's buffer or of a copy of their own.
    struct Utf8Texts {
        QByteArray bytes;
        quint32 entryStart = 0;
        quint32 entrySize = 0;
        quint32 commentStart = 0;
        quint32 commentSize = 0;
        QByteArrayView entry() const { return QByteArrayView(bytes).sliced(entryStart, entrySize); }
        QByteArrayView comment() const { return QByteArrayView(bytes).sliced(commentStart, commentSize); }
    };
    std::variant<Utf16Texts, Utf8Texts> m_texts;
    bool m_check = false;
    bool m_hasCheck = false;
    bool m_leopard = false; // the kind, found once per text rather than at every word
};

} // namespace qm

Q_DECLARE_METATYPE(qm::LocEntry *)
