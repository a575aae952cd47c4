#include "dictionary/glossary.h"

#include "engine/textoperations.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Where "<name" opens an element of that name (not one whose name merely begins with it), or -1.
qsizetype findElement(QStringView text, QStringView name)
{
    const QString opening = u"<"_s + name.toString();
    for (qsizetype at = text.indexOf(opening, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(opening, at + 1, Qt::CaseInsensitive)) {
        const qsizetype next = at + opening.size();
        if (next == text.size())
            return -1;
        const QChar c = text.at(next);
        if (c.isSpace() || c == u'>' || c == u'/')
            return at;
    }
    return -1;
}

// The content of the first element of that name: after its tag's ">", before the next "<".
Word elementText(QStringView set, QStringView name)
{
    const qsizetype at = findElement(set, name);
    if (at < 0)
        return std::nullopt;
    return substringFromTo(set.mid(at), u">", u"<");
}

Word elementLanguage(QStringView set, QStringView name)
{
    return substringFromTo(set, QString(u"<"_s + name.toString() + u" loc=\""_s), u"\"");
}

} // namespace

std::vector<GlossarySet> readGlossarySets(QStringView text)
{
    std::vector<GlossarySet> sets;
    const QStringView marker = u"<TranslationSet>";
    qsizetype from = 0;
    while (true) {
        const qsizetype next = text.indexOf(marker, from);
        const QStringView set = text.mid(from, next < 0 ? -1 : next - from);
        sets.push_back({elementText(set, u"base"), elementLanguage(set, u"base"), elementText(set, u"tran"),
                        elementLanguage(set, u"tran")});
        if (next < 0)
            break;
        from = next + marker.size();
    }
    return sets;
}

} // namespace qm
