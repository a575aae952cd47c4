#pragma once

#include "engine/statuscolor.h"
#include "engine/word.h"
#include "platform/object.h"
#include "platform/result.h"

#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ArchiveDecoder;
class Archiver;
struct ArchivingClass;
class PlistDictionary;

// One localizable text: a piece of strings-file text (a comment and one strings line, in one of four
// forms) and a done mark. Every word is cut out of the text when asked for; setting a translation
// rewrites the text. A file may hold a million of these, so an entry is a text, a flag and a vtable.
class LocEntry final : public Object {
public:
    // Posted on the default notification center by every setCheck(), with the entry as the object.
    static QString hasModifiedNotification() { return QStringLiteral("LocEntryHasModified"); }

    // Both post "LocEntryHasModified" at least once, while the entry is being made.
    static std::unique_ptr<LocEntry> initWithEntry(const QString &entry);
    // A plain entry "B" = "T"; (or "B" = "B"; without a translation); done at once when they differ.
    static std::unique_ptr<LocEntry> initWithBaseWord(const QString &baseWord, const Word &locWord);

    LocEntry(const LocEntry &) = delete;
    LocEntry &operator=(const LocEntry &) = delete;

    const QString &entry() const { return m_entry; }
    // The comment that stands in front of the entry's pair in its source (the developer's note, or the
    // interface tool's class, property and object ID), for the translator; empty for none.
    const QString &comment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }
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

    Word baseWord() const { return baseWordOf(m_entry, m_leopard); }
    Word localizedWord() const { return localizedWordOf(m_entry); }
    Word keyWord() const { return keyWordOf(m_entry, m_leopard); }
    Word objectID() const;
    Word wordType() const { return wordTypeOf(m_entry); }
    bool isLeopardNibEntry() const { return m_leopard; }
    Word entryName() const { return localizedWord(); }
    const QString &entryDescription() const { return m_entry; }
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
    // The same translation without a copy where the entry's text holds it without escapes; else it is
    // put into `unescaped`, which the view then shows. For loops over every entry of a file.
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
    static Result<std::unique_ptr<LocEntry>> initWithCoder(ArchiveDecoder &coder);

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
    bool isPlainEntry() const { return !m_entry.startsWith(u"/*"); }
    static Word baseWordOf(QStringView text, bool leopard);
    static Word keyWordOf(QStringView text, bool leopard);

    QString m_entry;
    QString m_comment;
    bool m_check = false;
    bool m_hasCheck = false;
    bool m_leopard = false; // the kind, found once per text rather than at every word
};

} // namespace qm

Q_DECLARE_METATYPE(qm::LocEntry *)
