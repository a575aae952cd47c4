#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QStringView>

namespace qm {

// The old-style (OpenStep) text form, strings files included, from text already decoded. Follows the
// platform's reader to the letter, quirks included: see the escapes, the silent end of a strings
// file at a character that cannot start a key, and `"key";` standing for `"key" = "key";`.
Result<PlistValue> readTextPropertyList(QStringView text);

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
