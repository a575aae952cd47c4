#include "platform/stringsfilewriter.h"

#include "platform/files.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The only escaping this writer does: backslashes and line feeds go out unchanged.
QString escapeQuotes(const QString &text)
{
    if (!text.contains(u'"'))
        return text;
    QString escaped = text;
    return escaped.replace(u"\""_s, u"\\\""_s);
}

} // namespace

QString stringsFileStyleString(const PlistDictionary &dictionary)
{
    QString text;
    for (const auto &[key, value] : dictionary) {
        if (!value.isString())
            continue; // pairs whose value is not a text are left out
        text += u'"' + escapeQuotes(key) + u"\" = \""_s + escapeQuotes(value.toString()) + u"\";\n"_s;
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
