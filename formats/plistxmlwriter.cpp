#include "formats/propertylist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace qm {

namespace {

// The entries in the platform's order of keys: by UTF-16 code units. Each key is compared first by
// the eight units after the prefix all keys share, held beside it, so that sorting a large map
// rarely reaches into the strings.
std::vector<const PlistDictionary::Entry *> sortedEntries(const PlistDictionary &dictionary)
{
    const QStringView first = dictionary.at(0).first;
    qsizetype shared = first.size();
    for (const PlistDictionary::Entry &entry : dictionary) {
        const QStringView key = entry.first;
        shared = std::min(shared, key.size());
        shared = std::mismatch(first.begin(), first.begin() + shared, key.begin()).first - first.begin();
    }
    struct SortKey {
        quint64 high = 0;
        quint64 low = 0;
        const PlistDictionary::Entry *entry = nullptr;
    };
    std::vector<SortKey> keys;
    keys.reserve(size_t(dictionary.size()));
    for (const PlistDictionary::Entry &entry : dictionary) {
        SortKey key;
        key.entry = &entry;
        const char16_t *units = QStringView(entry.first).utf16();
        for (qsizetype i = 0; i < 8; ++i) {
            const quint64 unit = shared + i < entry.first.size() ? units[shared + i] : 0;
            (i < 4 ? key.high : key.low) |= unit << (16 * (3 - i % 4));
        }
        keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const SortKey &a, const SortKey &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return QStringView(a.entry->first).compare(QStringView(b.entry->first)) < 0;
    });
    std::vector<const PlistDictionary::Entry *> entries;
    entries.reserve(keys.size());
    for (const SortKey &key : keys)
        entries.push_back(key.entry);
    return entries;
}

// The bytes `writeToFile:atomically:` writes, so that files we write diff cleanly against the
// platform's: keys sorted by UTF-16 code units, one tab a level, only & < > escaped.
class XmlWriter {
public:
    QByteArray write(const PlistValue &value)
    {
        put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n");
        writeValue(value, 0);
        put("</plist>\n");
        m_out.resize(m_used);
        return std::move(m_out);
    }

private:
    void indent(int level) { std::fill_n(grow(level), level, '\t'); }
    char *grow(qsizetype size);
    void shrinkTo(const char *end) { m_used = end - m_out.constData(); }
    void put(QByteArrayView bytes) { std::copy_n(bytes.data(), bytes.size(), grow(bytes.size())); }
    // A literal's length is known here, so the copy is a few moves, not a call.
    template<size_t N>
    void put(const char (&literal)[N])
    {
        std::memcpy(grow(N - 1), literal, N - 1);
    }
    void put(char c) { *grow(1) = c; }
    void writeEscaped(QStringView text);
    void writeValue(const PlistValue &value, int level);
    void writeInteger(quint64 magnitude, bool negative);
    template<size_t Open, size_t Close>
    void writeText(const char (&open)[Open], const QString &text, const char (&close)[Close])
    {
        put(open);
        writeEscaped(text);
        put(close);
    }
    void writeReal(double real);
    void writeDate(double seconds);
    void writeData(const QByteArray &data, int level);
    void writeDictionary(const PlistDictionary &dictionary, int level);

    QByteArray m_out; // the first m_used bytes are written, the rest is room
    qsizetype m_used = 0;
};

void XmlWriter::writeValue(const PlistValue &value, int level)
{
    indent(level);
    switch (value.type()) {
    case PlistValue::Type::String:
        writeText("<string>", value.text(), "</string>\n");
        break;
    case PlistValue::Type::Integer:
        if (value.isUnsigned() || value.toInteger() >= 0)
            writeInteger(value.toUnsigned(), false);
        else
            writeInteger(0 - value.toUnsigned(), true);
        break;
    case PlistValue::Type::Real:
        writeReal(value.toReal());
        break;
    case PlistValue::Type::Boolean:
        put(value.toBool() ? "<true/>\n" : "<false/>\n");
        break;
    case PlistValue::Type::Date:
        writeDate(value.toAbsoluteTime());
        break;
    case PlistValue::Type::Data:
        writeData(value.toData(), level);
        break;
    case PlistValue::Type::Array:
        if (value.array().isEmpty()) {
            put("<array/>\n");
            break;
        }
        put("<array>\n");
        for (const PlistValue &item : value.array())
            writeValue(item, level + 1);
        indent(level);
        put("</array>\n");
        break;
    case PlistValue::Type::Dictionary:
        writeDictionary(value.dictionary(), level);
        break;
    case PlistValue::Type::Uid: // a keyed archive's reference
        put("<dict>\n");
        indent(level + 1);
        put("<key>CF$UID</key>\n");
        indent(level + 1);
        writeInteger(value.toUid(), false);
        indent(level);
        put("</dict>\n");
        break;
    }
}

// Room for size more bytes at the end of the output, growing it geometrically.
char *XmlWriter::grow(qsizetype size)
{
    if (m_out.size() - m_used < size)
        m_out.resize(std::max(m_out.size() * 2, m_used + size));
    char *at = m_out.data() + m_used;
    m_used += size;
    return at;
}

void XmlWriter::writeInteger(quint64 magnitude, bool negative)
{
    char buffer[24];
    char *end = buffer;
    if (negative)
        *end++ = '-';
    end = std::to_chars(end, buffer + sizeof buffer, magnitude).ptr;
    put("<integer>");
    put(QByteArrayView(buffer, end - buffer));
    put("</integer>\n");
}

// UTF-8 as QString::toUtf8 gives it (a lone surrogate becomes '?'), with & < > escaped, written
// straight into the output.
void XmlWriter::writeEscaped(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        // In pieces, so that a long text never asks for five times its size at once; a piece
        // never ends between the two halves of a pair.
        const char16_t *stop = p + std::min<qsizetype>(end - p, 4096);
        if (stop < end && QChar::isHighSurrogate(stop[-1]))
            ++stop;
        char *out = grow((stop - p) * 5); // "&amp;" is the longest a unit can give
        for (; p < stop; ++p) {
            const char16_t c = *p;
            if (c < 0x80) {
                if (c == u'&') {
                    out = std::copy_n("&amp;", 5, out);
                } else if (c == u'<') {
                    out = std::copy_n("&lt;", 4, out);
                } else if (c == u'>') {
                    out = std::copy_n("&gt;", 4, out);
                } else {
                    *out++ = char(c);
                }
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (!QChar::isSurrogate(c)) {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && p + 1 < stop && QChar::isLowSurrogate(p[1])) {
                const char32_t code = QChar::surrogateToUcs4(c, p[1]);
                ++p;
                *out++ = char(0xF0 | (code >> 18));
                *out++ = char(0x80 | ((code >> 12) & 0x3F));
                *out++ = char(0x80 | ((code >> 6) & 0x3F));
                *out++ = char(0x80 | (code & 0x3F));
            } else {
                *out++ = '?';
            }
        }
        shrinkTo(out);
    }
}

void XmlWriter::writeReal(double real)
{
    put("<real>");
    if (std::isnan(real)) {
        put("nan");
    } else if (std::isinf(real)) {
        put(real > 0 ? "+infinity" : "-infinity");
    } else if (real == 0) {
        put("0.0"); // also for -0.0
    } else {
        char buffer[64];
        // %.17g without the locale's decimal separator.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, real, std::chars_format::general, 17);
        put(QByteArrayView(buffer, result.ptr - buffer));
    }
    put("</real>\n");
}

void XmlWriter::writeDate(double seconds)
{
    // Seconds since 2001-01-01 in UTC, the fraction dropped; the calendar arithmetic works for any year.
    const double clamped = std::isfinite(seconds) ? std::clamp(std::floor(seconds), -3.0e16, 3.0e16) : 0.0;
    const qint64 total = qint64(clamped) + 978307200;
    qint64 days = total / 86400;
    qint64 secondOfDay = total % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2);
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(year),
                                     month, day, int(secondOfDay / 3600), int(secondOfDay / 60 % 60), int(secondOfDay % 60));
    put("<date>");
    put(QByteArrayView(buffer, length));
    put("</date>\n");
}

void XmlWriter::writeData(const QByteArray &data, int level)
{
    // Lines of 76 - 8·T characters under T = min(level, 8) tabs.
    const int tabs = std::min(level, 8);
    const qsizetype width = 76 - 8 * tabs;
    put("<data>\n");
    const QByteArray base64 = data.toBase64();
    for (qsizetype at = 0; at < base64.size(); at += width) {
        indent(tabs);
        put(QByteArrayView(base64).sliced(at, std::min(width, base64.size() - at)));
        put('\n');
    }
    indent(level);
    put("</data>\n");
}

void XmlWriter::writeDictionary(const PlistDictionary &dictionary, int level)
{
    if (dictionary.isEmpty()) {
        put("<dict/>\n");
        return;
    }
    const std::vector<const PlistDictionary::Entry *> entries = sortedEntries(dictionary);
    put("<dict>\n");
    for (const PlistDictionary::Entry *entry : entries) {
        indent(level + 1);
        writeText("<key>", entry->first, "</key>\n");
        writeValue(entry->second, level + 1);
    }
    indent(level);
    put("</dict>\n");
}

} // namespace

QByteArray xmlPropertyListData(const PlistValue &value)
{
    return XmlWriter().write(value);
}

} // namespace qm
