#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace qm {

// Where a strings file (a map without braces) ends. The platform's reader stops silently at the first
// character that cannot start a key; a file the program keeps its own pairs in must read to the end,
// or the pairs after such a character would be lost with the next write.
enum class StringsFileEnd {
    AtFirstNonKey,
    AtEndOfText,
};

// One pair of a strings file with the place of its value in the text, so that a writer can put a
// translation there and leave every other character of the file as it was.
struct StringsPair {
    QString key;               // escapes undone
    QString value;             // escapes undone
    QString comment;           // the comments that stand right in front of the pair, without their markers
    qsizetype valueStart = 0;  // the value as written, quotes included; for `"key";` the end of the key
    qsizetype valueLength = 0; // 0 for `"key";`
};

// The old-style (OpenStep) text form, strings files included, from text already decoded. Follows the
// platform's reader, quirks included (the escapes, the end of a strings file above, `"key";` standing
// for `"key" = "key";`), except that a comment left open is an error: a file cut short is no success.
Result<PlistValue> readTextPropertyList(QStringView text, StringsFileEnd end = StringsFileEnd::AtFirstNonKey);

struct StringsFilePairs {
    QList<StringsPair> pairs;
    // Where the platform silently stops reading a strings file (at a character that cannot start a
    // key), or -1 when it reads to the end.
    qsizetype unreadFrom = -1;
};

// Every pair of a strings file (the form without braces, or one map in braces) in file order, exactly
// those the platform reads, a repeated key as often as it is written. Pairs whose value is not a text
// are left out. A failure, with line and column, wherever the platform's reader fails, and for a text
// whose root is not a map. Keys and values without escapes refer to `text`, which must outlive them
// (copy one to keep it); comments are the pairs' own.
enum class StringsPairsUse {
    Reading, // with comments
    Writing  // without comments: faster
};
Result<StringsFilePairs> readStringsFilePairs(QStringView text, StringsPairsUse use = StringsPairsUse::Reading);

// A text with the escapes of a quoted string undone exactly as the reader undoes them; a backslash at
// the very end stays. Entries hold their words in this escaped form, the dictionary as read.
QString unescapeStringsText(QStringView text);

// A character that can stand in an unquoted string: A-Z a-z 0-9 _ $ / : . - (the writers need it too).
inline bool isUnquotedStringCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
           || c == u'$' || c == u'/' || c == u':' || c == u'.' || c == u'-';
}

} // namespace qm
