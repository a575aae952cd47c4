#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace qm {

// What a format reads one argument as. Kinds that the platform passes alike in a variadic call
// (an int and a short, %c and %C) are one kind; the size marks the differences that make a program
// read the wrong number of bytes (an int where a long was passed, a char string for a unichar one).
enum class FormatKind : quint8 {
    Object,
    SignedInteger,
    UnsignedInteger,
    Size,
    FloatingPoint,
    Character,
    CString,
    Pointer,
    Substitution, // %#@name@: replaced by a rule of the same name, which reads the argument
};

enum class FormatSize : quint8 {
    Default,  // int, double, char *, ...
    Long,     // long; a unichar string for %S and %ls
    LongLong, // long long (ll, q)
    IntMax,   // intmax_t (j)
    LongDouble,
};

struct FormatArgumentType {
    FormatKind kind = FormatKind::Object;
    FormatSize size = FormatSize::Default;
    QString name; // of a substitution

    bool operator==(const FormatArgumentType &other) const = default;
};

// One conversion of a format text, "%%" excepted.
struct FormatSpecifier {
    qsizetype offset = 0;
    qsizetype length = 0;
    int position = 0;       // n of "%n$", 0 for the plain form
    int widthArgument = -1; // -1 without a "*" width, 0 for "*", n for "*n$"
    int precisionArgument = -1;
    FormatArgumentType type;
    bool spaceFlag = false; // "% d": how a stray percent sign before a word reads
};

// A percent sign that starts no conversion the platform knows.
struct FormatFault {
    qsizetype offset = 0;
    qsizetype length = 0;
};

struct FormatScan {
    QList<FormatSpecifier> specifiers;
    QList<FormatFault> faults;
    bool hasPercentEscape = false; // "%%"
    bool hasPositional = false;
    bool hasPlain = false; // a conversion or "*" without a position

    bool mixesForms() const { return hasPositional && hasPlain; }
};

// One argument that a format reads: its position from 1 and what the text reads it as.
struct FormatArgument {
    int position = 0;
    FormatArgumentType type;
    QString specifier; // the conversion's text, or "*" for a width or precision
};

// The conversions of a text in the form a strings line holds it (escapes as written, which never
// hide a percent sign): the platform's grammar of flags, widths and precisions with "*" and "*n$",
// length modifiers h hh l ll q z t j L, the conversions @ d D i u U x X o O f F e E g G a A c C s S
// p, "%%", "%#@name@" and the predicate editor's "%[choice,choice]@".
FormatScan scanFormat(QStringView text);

// The arguments in position order. A position read twice with two types is in `conflicts` (its
// first reading in the result). Meaningless when the scan mixes the forms.
QList<FormatArgument> formatArguments(QStringView text, const FormatScan &scan, QList<FormatArgument> *conflicts = nullptr);

// "an object", "a signed integer", "a long unsigned integer", ... for messages.
QString describeArgumentType(const FormatArgumentType &type);

} // namespace qm
