#include "formats/stringsfilewriter.h"

#include "formats/piecewiseencoder.h"
#include "platform/files.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Control characters other than the tab are written as escapes: a bare zero, for one, does not read
// back from the file.
bool needsEscape(QChar c)
{
    return c == u'\\' || c == u'"' || (c.unicode() < 0x20 && c != u'\t');
}

} // namespace

QString escapeStringsText(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text.toString();
    QString escaped;
    escaped.reserve(text.size() + 8);
    appendEscapedStringsText(escaped, text);
    return escaped;
}

QStringView escapedStringsText(QStringView text, QString &store)
{
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text;
    store = escapeStringsText(text);
    return store;
}

void appendEscapedStringsText(QString &out, QStringView text)
{
    const QChar *run = text.begin(); // the characters since the last escape, appended at once
    for (const QChar *c = text.begin(); c != text.end(); ++c) {
        if (!needsEscape(*c))
            continue;
        out.append(QStringView(run, c));
        run = c + 1;
        switch (c->unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'"': out += u"\\\""; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        default: out += u"\\U"_s + QString::number(c->unicode(), 16).rightJustified(4, u'0');
        }
    }
    out.append(QStringView(run, text.end()));
}

namespace {

void appendStringsFileLine(QString &text, QStringView key, QStringView value)
{
    text.append(u'"');
    appendEscapedStringsText(text, key);
    text.append(u"\" = \"");
    appendEscapedStringsText(text, value);
    text.append(u"\";\n");
}

// The length of the lines without escapes, which most texts need none of.
qsizetype plainLengthOf(const PlistDictionary &dictionary)
{
    qsizetype length = 0;
    for (const auto &[key, value] : dictionary)
        length += value.isString() ? key.size() + value.text().size() + 8 : 0;
    return length;
}

} // namespace

QString stringsFileLine(QStringView key, QStringView value)
{
    QString line;
    line.reserve(key.size() + value.size() + 8);
    appendStringsFileLine(line, key, value);
    return line;
}

QString stringsFileStyleString(const PlistDictionary &dictionary)
{
    QString text;
    text.reserve(plainLengthOf(dictionary));
    for (const auto &[key, value] : dictionary) {
        if (value.isString()) // pairs whose value is not a text are left out
            appendStringsFileLine(text, key, value.text());
    }
    return text;
}

QByteArray stringsFileStyleData(const PlistDictionary &dictionary)
{
    PiecewiseEncoder encoder(TextEncoding::Utf8, plainLengthOf(dictionary));
    for (const auto &[key, value] : dictionary) {
        if (!value.isString())
            continue;
        appendStringsFileLine(encoder.text(), key, value.text());
        encoder.encodeWhenFull(); // after the line feed
    }
    return encoder.takeBytes();
}

Status writeToStringsFile(const PlistDictionary &dictionary, const QString &path, bool atomically)
{
    Q_UNUSED(atomically); // every write of the program is atomic
    return writeFileAtomically(path, stringsFileStyleData(dictionary));
}

} // namespace qm
