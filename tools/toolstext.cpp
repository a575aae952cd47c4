/*
 * Builds the output of the two tools as strings, from texts already read. The strings file sorts
 * its own copy of the texts and writes each one; the listing first merges texts with equal values
 * and then looks up a value for each. Both share the escaping and the order of object IDs.
 */
#include "tools/toolstext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

QString escapedToolValue(QStringView value)
{
    QString escaped;
    // Leaves room for a few escapes; longer results still grow as needed.
    escaped.reserve(value.size() + 8);
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'"': escaped += u"\\\""_s; break;
        case u'\\': escaped += u"\\\\"_s; break;
        case u'\n': escaped += u"\\n"_s; break;
        case u'\t': escaped += u"\\t"_s; break;
        case u'\r': escaped += u"\\r"_s; break;
        default:
            // Other control characters become four hex digits, so code 27 is written as \U001b.
            if (c.unicode() < 0x20)
                escaped += u"\\U%1"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0'));
            else
                escaped += c;
        }
    }
    return escaped;
}

namespace {

// Integer IDs first, in numeric order; then the others in code-unit order.
struct ObjectIdOrder {
    bool isInteger = false;
    qlonglong number = 0;
    // For an ID that is not a whole number, toLongLong() sets isInteger to false and returns 0.
    explicit ObjectIdOrder(const QString &id) { number = id.toLongLong(&isInteger); }
};

// Puts "9" before "10" and both before "A1b". IDs of equal number but different spelling, such as
// "07" and "7", are ordered as strings, so two different IDs never compare as equal.
bool objectIdLess(const QString &a, const QString &b)
{
    const ObjectIdOrder x(a), y(b);
    if (x.isInteger != y.isInteger)
        return x.isInteger;
    if (x.isInteger && x.number != y.number)
        return x.number < y.number;
    return a < b;
}

} // namespace

QString ibtoolStringsText(QList<XibText> texts)
{
    // Stable, so texts with the same ID and property keep the order they came in.
    std::stable_sort(texts.begin(), texts.end(), [](const XibText &a, const XibText &b) {
        if (a.objectId != b.objectId)
            return objectIdLess(a.objectId, b.objectId);
        return a.property < b.property;
    });
    QString text = u"\n"_s;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const XibText &t = texts.at(i);
        const QString value = escapedToolValue(t.value);
        // Each block already ends its line, so this extra line feed makes the empty line between
        // blocks.
        if (i > 0)
            text += u'\n';
        text += u"/* Class = \""_s + t.className + u"\"; "_s + t.commentProperty() + u" = \""_s + value
                + u"\"; ObjectID = \""_s + t.objectId + u"\"; */\n\""_s + t.key() + u"\" = \""_s + value + u"\";\n"_s;
    }
    return text;
}

QString nibtoolPreviousKey(const QString &objectId, const QString &property)
{
    // The line feed keeps the parts apart: without it, "1" with "2x" and "12" with "x" would give
    // the same key.
    return objectId + u'\n' + property;
}

QString nibtoolListing(const QList<XibText> &texts, const NibtoolSources &sources)
{
    // One block per text; of several objects with the same text the one last in ID order speaks.
    QHash<QString, const XibText *> byText;
    for (const XibText &t : texts) {
        // A reference into the hash, null for a value met for the first time. With the same text
        // on IDs 12 and 5, in either order, 12 is kept; with equal IDs the later text wins.
        const XibText *&kept = byText[t.value];
        if (!kept || !objectIdLess(t.nibObjectId, kept->nibObjectId))
            kept = &t;
    }
    QList<const XibText *> blocks = byText.values();
    // The hash gives its values in no fixed order, so they are sorted. No two blocks share a
    // value, which makes the order unambiguous.
    std::sort(blocks.begin(), blocks.end(), [](const XibText *a, const XibText *b) { return a->value < b->value; });
    QString listing;
    for (const XibText *t : blocks) {
        QString label;
        // Line feeds in the label become spaces.
        if (t->nibHasLabel)
            label = u" ("_s + QString(t->value).replace(u'\n', u' ') + u')';
        // A missing entry and an empty one look alike here, so an empty previous text falls
        // through to the dictionary, and an empty translation to the base text.
        QString value = sources.previous.value(nibtoolPreviousKey(t->nibObjectId, t->nibProperty));
        if (value.isEmpty())
            value = sources.dictionary.value(t->value);
        if (value.isEmpty())
            value = t->value;
        listing += u"/* "_s + t->nibClassName + label + u" : <"_s + t->nibProperty + u':' + t->value + u"> (oid:"_s
                   + t->nibObjectId + u") */\n\""_s + escapedToolValue(t->value) + u"\" = \""_s
                   + escapedToolValue(value) + u"\";\n\n"_s;
    }
    return listing;
}

} // namespace qm
