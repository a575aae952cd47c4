#include "formats/stringsfilewriter.h"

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
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': escaped += u"\\\\"; break;
        case u'"': escaped += u"\\\""; break;
        case u'\n': escaped += u"\\n"; break;
        case u'\r': escaped += u"\\r"; break;
        default:
            if (needsEscape(c))
                escaped += u"\\U"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
            else
                escaped += c;
        }
    }
    return escaped;
}

QString stringsFileLine(QStringView key, QStringView value)
{
    return u'"' + escapeStringsText(key) + u"\" = \""_s + escapeStringsText(value) + u"\";\n"_s;
}

QString stringsFileStyleString(const PlistDictionary &dictionary)
{
    QString text;
    for (const auto &[key, value] : dictionary) {
        if (!value.isString())
            continue; // pairs whose value is not a text are left out
        text += stringsFileLine(key, value.toString());
    }
    return text;
}

QByteArray stringsFileStyleData(const PlistDictionary &dictionary)
{
    return stringsFileStyleString(dictionary).toUtf8();
}

Status writeToStringsFile(const PlistDictionary &dictionary, const QString &path, bool atomically)
{
    Q_UNUSED(atomically); // every write of the program is atomic
    return writeFileAtomically(path, stringsFileStyleData(dictionary));
}

} // namespace qm
