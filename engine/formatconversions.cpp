/*
 * Parses printf-style format texts and works out which arguments they read. The scan hands each
 * percent sign to a reader that moves one cursor through position, flags, width, precision, length
 * modifier and conversion character, and records either a conversion or a fault. The argument list
 * is then built from that scan together with the same text, because conversions are kept as
 * offsets into it. Nothing is shared between calls; the type descriptions are a separate last step
 * for messages.
 */
#include "engine/formatconversions.h"

#include "engine/localizedstrings.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Positions past this are not a format anyone wrote; refusing them keeps the numbers small.
constexpr int kMaximumPosition = 9999;

// The modifier as written. H and HH stay apart from None although integers treat them alike,
// because other conversions refuse them: "%hd" is known, "%hf" is not.
enum class Length {
    None,
    H,
    HH,
    L,
    LL,
    Q,
    Z,
    T,
    J,
    BigL
};

bool isDigit(QChar c)
{
    // ASCII only: QChar::isDigit also accepts digits of other scripts, which would give wrong
    // numbers when u'0' is subtracted.
    return c >= u'0' && c <= u'9';
}

// Digits at `at`, then "$": the position they give, with `at` moved past the "$". Otherwise
// nothing moves and 0 comes back; -1 for a position that cannot be one (0 or too large).
int readPosition(QStringView text, qsizetype &at)
{
    qsizetype end = at;
    int value = 0;
    while (end < text.size() && isDigit(text[end])) {
        // Once past the limit the value stops growing, at 99999 at most, so a long run of digits
        // cannot overflow; the loop still steps over the rest.
        if (value <= kMaximumPosition)
            value = value * 10 + (text[end].unicode() - u'0');
        ++end;
    }
    // In "%5d" the digits are a width, so the cursor stays put for the caller to read them again.
    if (end == at || end >= text.size() || text[end] != u'$')
        return 0;
    at = end + 1;
    return value >= 1 && value <= kMaximumPosition ? value : -1;
}

// A width or precision: digits, "*" or "*n$". Gives -1 without a "*", 0 for "*", n for "*n$";
// none for a position that cannot be one.
std::optional<int> readStarOrDigits(QStringView text, qsizetype &at)
{
    if (at < text.size() && text[at] == u'*') {
        ++at;
        const int position = readPosition(text, at);
        if (position < 0)
            return std::nullopt;
        return position;
    }
    // A written number reads no argument, so its value is dropped. No digits at all is fine too,
    // as in the empty precision of "%.f".
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return -1;
}

Length readLength(QStringView text, qsizetype &at)
{
    if (at >= text.size())
        return Length::None;
    const QChar c = text[at];
    // Computed for every letter but used only for h and l; in "%qqd" the second q is taken as the
    // conversion and refused.
    const bool doubled = at + 1 < text.size() && text[at + 1] == c;
    Length length = Length::None;
    switch (c.unicode()) {
    case u'h': length = doubled ? Length::HH : Length::H; break;
    case u'l': length = doubled ? Length::LL : Length::L; break;
    case u'q': length = Length::Q; break;
    case u'z': length = Length::Z; break;
    case u't': length = Length::T; break;
    case u'j': length = Length::J; break;
    case u'L': length = Length::BigL; break;
    default: return Length::None;
    }
    at += (length == Length::HH || length == Length::LL) ? 2 : 1;
    return length;
}

// Short and char arguments are promoted to int in a variadic call, hence the default size for h
// and hh. With z and t the signedness is dropped, so "%zd" and "%zu" compare equal.
std::optional<FormatArgumentType> integerType(FormatKind kind, Length length)
{
    switch (length) {
    case Length::None:
    case Length::H:
    case Length::HH: return FormatArgumentType{kind, FormatSize::Default, {}};
    case Length::L: return FormatArgumentType{kind, FormatSize::Long, {}};
    case Length::LL:
    case Length::Q: return FormatArgumentType{kind, FormatSize::LongLong, {}};
    case Length::J: return FormatArgumentType{kind, FormatSize::IntMax, {}};
    case Length::Z:
    case Length::T: return FormatArgumentType{FormatKind::Size, FormatSize::Default, {}};
    case Length::BigL: return std::nullopt;
    }
    return std::nullopt;
}

// The type a conversion character reads with its length modifier; none for a pair the platform
// does not know.
std::optional<FormatArgumentType> conversionType(QChar conversion, Length length)
{
    const bool plain = length == Length::None;
    switch (conversion.unicode()) {
    case u'd':
    case u'i': return integerType(FormatKind::SignedInteger, length);
    case u'u':
    case u'x':
    case u'X':
    case u'o': return integerType(FormatKind::UnsignedInteger, length);
    // The capitals already mean long: "%D" gives the same type as "%ld", and a further modifier is
    // refused.
    case u'D': return plain ? integerType(FormatKind::SignedInteger, Length::L) : std::nullopt;
    case u'U':
    case u'O': return plain ? integerType(FormatKind::UnsignedInteger, Length::L) : std::nullopt;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        // An l changes nothing here, since a float is passed as a double anyway: "%lf" equals
        // "%f".
        if (plain || length == Length::L)
            return FormatArgumentType{FormatKind::FloatingPoint, FormatSize::Default, {}};
        if (length == Length::BigL)
            return FormatArgumentType{FormatKind::FloatingPoint, FormatSize::LongDouble, {}};
        return std::nullopt;
    case u'c':
        if (plain || length == Length::L)
            return FormatArgumentType{FormatKind::Character, FormatSize::Default, {}};
        return std::nullopt;
    case u's':
        if (plain || length == Length::L)
            return FormatArgumentType{FormatKind::CString, plain ? FormatSize::Default : FormatSize::Long, {}};
        return std::nullopt;
    case u'C':
    case u'S':
    case u'p':
    case u'@':
        if (!plain)
            return std::nullopt;
        if (conversion == u'C')
            return FormatArgumentType{FormatKind::Character, FormatSize::Default, {}};
        if (conversion == u'S')
            return FormatArgumentType{FormatKind::CString, FormatSize::Long, {}};
        return FormatArgumentType{conversion == u'p' ? FormatKind::Pointer : FormatKind::Object, FormatSize::Default, {}};
    default: return std::nullopt;
    }
}

// Letters and digits of any script count, but a hyphen or half of a surrogate pair ends the name.
bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// "name@" after "%#@" (or "%n$#@"): the length of the name, or 0 when no name and "@" follow.
qsizetype substitutionNameLength(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isNameCharacter(text[end]))
        ++end;
    return end > at && end < text.size() && text[end] == u'@' ? end - at : 0;
}

// The conversion that starts with the percent sign at `start`, or the end of what was read
// (in `end`) when it is none.
std::optional<FormatSpecifier> readSpecifier(QStringView text, qsizetype start, qsizetype &end)
{
    FormatSpecifier specifier;
    specifier.offset = start;
    qsizetype at = start + 1;
    // The early refusals below leave this value, so their fault covers the percent sign alone.
    end = at;
    specifier.position = readPosition(text, at);
    if (specifier.position < 0)
        return std::nullopt;
    // The predicate editor's choices, "%[is,is not]@", stand for one object.
    if (at < text.size() && text[at] == u'[') {
        const qsizetype close = text.indexOf(u"]@", at + 1);
        if (close < 0)
            return std::nullopt;
        // The type keeps its default, an object. For "%[is,is not]@" at 0 the bracket closes at
        // 11, giving a length of 13.
        specifier.length = close + 2 - start;
        return specifier;
    }
    bool alternate = false;
    // Flags come in any order and may repeat. A leading 0 is taken here, so "%05d" has the flag 0
    // and the width 5.
    while (at < text.size() && QStringView(u"-+ #0'").contains(text[at])) {
        alternate = alternate || text[at] == u'#';
        specifier.spaceFlag = specifier.spaceFlag || text[at] == u' ';
        ++at;
    }
    if (alternate && at < text.size() && text[at] == u'@') {
        // Without a closed name the cursor has not moved, and "%#@" goes on below as an ordinary
        // object conversion with a flag.
        if (const qsizetype nameLength = substitutionNameLength(text, at + 1)) {
            specifier.type = {FormatKind::Substitution, FormatSize::Default, text.sliced(at + 1, nameLength).toString()};
            // "%#@files@" at 0: the first "@" is at 2 and the name has 5 units, so the length is 2
            // + 1 + 5 + 1 = 9.
            specifier.length = at + 1 + nameLength + 1 - start;
            return specifier;
        }
    }
    const std::optional<int> width = readStarOrDigits(text, at);
    if (!width)
        return std::nullopt;
    specifier.widthArgument = *width;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        const std::optional<int> precision = readStarOrDigits(text, at);
        if (!precision)
            return std::nullopt;
        specifier.precisionArgument = *precision;
    }
    const Length length = readLength(text, at);
    // Set before the checks so that a fault includes the refused character: "%y" is marked with 2
    // units. The minimum keeps a percent sign at the end of the text, as in "100%", at 1.
    end = std::min(at + 1, text.size());
    if (at >= text.size())
        return std::nullopt;
    const std::optional<FormatArgumentType> type = conversionType(text[at], length);
    if (!type)
        return std::nullopt;
    specifier.type = *type;
    specifier.length = at + 1 - start;
    return specifier;
}

// A width or precision of -1 reads no argument and so counts for neither form.
void noteForm(FormatScan &scan, int position)
{
    if (position > 0)
        scan.hasPositional = true;
    else if (position == 0)
        scan.hasPlain = true;
}

} // namespace

FormatScan scanFormat(QStringView text)
{
    FormatScan scan;
    for (qsizetype at = text.indexOf(u'%'); at >= 0; at = text.indexOf(u'%', at)) {
        if (at + 1 < text.size() && text[at + 1] == u'%') {
            scan.hasPercentEscape = true;
            // Both signs are passed together, or the second would start a conversion in "%%d".
            at += 2;
            continue;
        }
        qsizetype end = at + 1;
        const std::optional<FormatSpecifier> specifier = readSpecifier(text, at, end);
        if (!specifier) {
            scan.faults.append({at, end - at});
            // Only the percent sign is skipped, not the whole fault, so a conversion inside the
            // refused stretch is still found: "%l%d" gives a fault of 3 units and then "%d".
            ++at;
            continue;
        }
        noteForm(scan, specifier->position);
        noteForm(scan, specifier->widthArgument);
        noteForm(scan, specifier->precisionArgument);
        scan.specifiers.append(*specifier);
        at += specifier->length;
    }
    return scan;
}

// The text must be the one that was scanned. Positions that nothing reads are not filled in:
// "%2$@" alone gives a single argument with position 2.
QList<FormatArgument> formatArguments(QStringView text, const FormatScan &scan, QList<FormatArgument> *conflicts)
{
    QList<FormatArgument> read;
    int next = 1;
    // Plain conversions take the next number in reading order, width before precision before
    // value: "%*.*f" reads 1, 2 and 3.
    auto take = [&next](int position) { return position > 0 ? position : next++; };
    const FormatArgumentType starType{FormatKind::SignedInteger, FormatSize::Default, {}};
    for (const FormatSpecifier &specifier : scan.specifiers) {
        if (specifier.widthArgument >= 0)
            read.append({take(specifier.widthArgument), starType, u"*"_s});
        if (specifier.precisionArgument >= 0)
            read.append({take(specifier.precisionArgument), starType, u"*"_s});
        read.append({take(specifier.position), specifier.type, text.sliced(specifier.offset, specifier.length).toString()});
    }
    // The sort must be stable: the first of equal positions is the one kept below, and it has to
    // be the first in the text.
    std::stable_sort(read.begin(), read.end(),
                     [](const FormatArgument &a, const FormatArgument &b) { return a.position < b.position; });
    QList<FormatArgument> arguments;
    for (FormatArgument &argument : read) {
        if (!arguments.isEmpty() && arguments.last().position == argument.position) {
            // For "%1$d %1$@" the integer stays in the result and the object goes to the
            // conflicts. A repeat of the same type is dropped silently, as is any repeat when the
            // caller passes no list.
            if (conflicts && argument.type != arguments.last().type)
                conflicts->append(std::move(argument));
            continue;
        }
        arguments.append(std::move(argument));
    }
    return arguments;
}

QString describeArgumentType(const FormatArgumentType &type)
{
    switch (type.kind) {
    case FormatKind::Object: return localizedString(u"an object"_s);
    case FormatKind::Size: return localizedString(u"a size"_s);
    case FormatKind::Character: return localizedString(u"a character"_s);
    case FormatKind::Pointer: return localizedString(u"a pointer"_s);
    case FormatKind::Substitution: return localizedString(u"the rule"_s) + u' ' + type.name;
    case FormatKind::CString:
        return localizedString(type.size == FormatSize::Long ? u"a unichar string"_s : u"a C string"_s);
    case FormatKind::FloatingPoint:
        return localizedString(type.size == FormatSize::LongDouble ? u"a long double"_s : u"a floating-point number"_s);
    case FormatKind::SignedInteger:
    // Integers leave this switch because their wording also depends on the size, chosen below.
    case FormatKind::UnsignedInteger: break;
    }
    const bool isSigned = type.kind == FormatKind::SignedInteger;
    switch (type.size) {
    case FormatSize::Long: return localizedString(isSigned ? u"a signed long"_s : u"an unsigned long"_s);
    case FormatSize::LongLong: return localizedString(isSigned ? u"a signed long long"_s : u"an unsigned long long"_s);
    case FormatSize::IntMax: return localizedString(isSigned ? u"a signed intmax_t"_s : u"an unsigned intmax_t"_s);
    // Sizes without wording of their own end in the plain phrase, so "%hd" is described as a
    // signed integer.
    case FormatSize::Default:
    case FormatSize::LongDouble: break;
    }
    return localizedString(isSigned ? u"a signed integer"_s : u"an unsigned integer"_s);
}

} // namespace qm
