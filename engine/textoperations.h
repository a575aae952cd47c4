#pragma once

#include "engine/word.h"

#include <QString>
#include <QStringView>

// The cutting and replacing of texts that every reader and entry relies on. The cutting searches
// ignore letter case and give none, never the empty text, for an empty cut or a missing delimiter;
// an empty delimiter counts as missing. The replacing operations compare exactly.
namespace qm {

// The text between the first `from` and the first `to` after it.
Word substringFromTo(QStringView text, QStringView from, QStringView to);
// The same with `from` searched inside [start, start + length) and `to` searched from there to the
// end of the text, not only to the end of the range. None when the range reaches past the end.
Word substringFromToInRange(QStringView text, QStringView from, QStringView to, qsizetype start, qsizetype length);
// The text after the first `from`.
Word substringFrom(QStringView text, QStringView from);
// The text in front of the first `to`.
Word substringTo(QStringView text, QStringView to);

// The first exact occurrence of `needle` at or after `from`, or -1; an empty needle is never found.
// Quicker than a general search on the short texts of entries, where the first character is rare.
qsizetype indexOfExact(QStringView text, QStringView needle, qsizetype from = 0);

// Every occurrence of `from`, left to right without overlap, replaced by `to`; the text itself when
// `from` is empty.
QString replaceStringFromTo(const QString &text, QStringView from, QStringView to);
QString removeString(const QString &text, QStringView from);
// CR LF and then every remaining CR become LF.
QString replaceReturnCode(const QString &text);
// A text as it stands inside a quoted value of an entry's strings line: quotes escaped once (an
// escaped quote stays escaped once), doubled backslashes halved, a backslash before a semicolon
// dropped, and a line feed written as backslash and n, so that the line stays one line.
QString escapeForStringsFile(const QString &text);

} // namespace qm
