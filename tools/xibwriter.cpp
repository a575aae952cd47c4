/*
 * Writes new values into the XML text of a xib by replacing character ranges, so that everything
 * outside the changed ranges stays as it was. xibWithValues hands each changed text to a
 * SpliceBuilder, which collects ranges of the original text and, per host element, attributes and
 * children to add. Its apply() merges these into one sorted pass over the text, and the tree
 * encodes the result. The functions that take pairs only translate keys or base texts into the
 * index map that xibWithValues works from.
 */
#include "tools/xibwriter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Replaces the characters from start up to but not including end; with start equal to end it
// inserts.
struct Splice {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

// True for control characters other than a line feed, so also for a tab or carriage return, and
// for a value of white space alone. An empty value gives false and can therefore be an attribute.
bool needsBase64(QStringView value)
{
    bool onlySpace = true;
    for (QChar c : value) {
        if ((c.unicode() < 0x20 && c != u'\n') || c.unicode() == 0x7F || c.unicode() >= 0xFFFE)
            return true;
        onlySpace = onlySpace && c.isSpace();
    }
    return !value.isEmpty() && onlySpace;
}

// An XML parser reads a raw line feed in an attribute as a space, so a value with one needs an
// element, though not base64.
bool fitsAttribute(QStringView value)
{
    return !needsBase64(value) && !value.contains(u'\n');
}

// Goes through the value once, so the ampersand of an entity just written is not escaped again.
// Escaping '>' keeps the sequence ]]> out of element content, where XML forbids it.
QString escapedXml(QStringView value, bool inAttribute)
{
    QString escaped;
    escaped.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'&': escaped += u"&amp;"_s; break;
        case u'<': escaped += u"&lt;"_s; break;
        case u'>': escaped += u"&gt;"_s; break;
        case u'"': escaped += inAttribute ? u"&quot;"_s : u"\""_s; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Builds the splices for one document; several texts may change the same element.
class SpliceBuilder {
public:
    // Only references are held, so the document must outlive the builder. The tree's offsets refer
    // to the unchanged text, which is why edits are collected and not made until apply().
    explicit SpliceBuilder(const XibDocument &document)
        : m_doc(document)
        , m_text(document.tree.text)
    {
    }

    void change(const XibText &text, const QString &value);
    // The text goes in as it is, without escaping, so it has to be valid XML in the element's
    // place.
    void replace(int element, const QString &text)
    {
        m_splices.append({m_doc.tree.at(element).start, m_doc.tree.at(element).end, text});
    }
    QString apply();

private:
    QString stringElement(const QString &key, const QString &value) const;
    QString rebuiltElement(int holder, const QString &value) const;
    QString indentation(int element) const;
    qsizetype lineStart(int element) const;

    const XibDocument &m_doc;
    const QString &m_text;
    QList<Splice> m_splices;
    QHash<int, QStringList> m_newAttributes; // host -> ` name="value"` to add
    QHash<int, QStringList> m_newChildren;   // host -> elements to add as first children
};

// The formats mark base64 differently: type="base64-UTF8" in an archive, base64-UTF8="YES" in a
// document, where the data also gets a line of its own. Decoding drops that white space again.
QString SpliceBuilder::stringElement(const QString &key, const QString &value) const
{
    if (m_doc.format == XibDocument::Format::Archive) {
        if (needsBase64(value))
            return u"<string type=\"base64-UTF8\" key=\""_s + escapedXml(key, true) + u"\">"_s
                   + QString::fromLatin1(value.toUtf8().toBase64()) + u"</string>"_s;
        return u"<string key=\""_s + escapedXml(key, true) + u"\">"_s + escapedXml(value, false) + u"</string>"_s;
    }
    if (needsBase64(value))
        return u"<string key=\""_s + escapedXml(key, true) + u"\" base64-UTF8=\"YES\">\n"_s
               + QString::fromLatin1(value.toUtf8().toBase64()) + u"\n</string>"_s;
    return u"<string key=\""_s + escapedXml(key, true) + u"\">"_s + escapedXml(value, false) + u"</string>"_s;
}

// The same element with the new content: its attributes stay as written, except the base64 marker.
QString SpliceBuilder::rebuiltElement(int holder, const QString &value) const
{
    const XmlElement &e = m_doc.tree.at(holder);
    const bool archive = m_doc.format == XibDocument::Format::Archive;
    const bool base64 = needsBase64(value);
    QString element = u'<' + e.name;
    if (archive && base64)
        element += u" type=\"base64-UTF8\""_s;
    // The old marker is left out, or a plain value would later be decoded as base64. Each copied
    // range runs from the white space before the name to the closing quote: for a string tag at
    // offset 0 with key="x", start is 7 and valueEnd 14, so 8 characters are copied.
    for (const XmlAttribute &a : e.attributes)
        if (a.name != (archive ? u"type"_s : u"base64-UTF8"_s))
            element += m_text.mid(a.start, a.valueEnd + 1 - a.start);
    if (!archive && base64)
        element += u" base64-UTF8=\"YES\""_s;
    element += u'>';
    if (base64)
        element += archive ? QString::fromLatin1(value.toUtf8().toBase64())
                           : u'\n' + QString::fromLatin1(value.toUtf8().toBase64()) + u'\n';
    else
        element += escapedXml(value, false);
    return element + u"</"_s + e.name + u'>';
}

// Where the element's line begins, so that removing it removes its line too.
qsizetype SpliceBuilder::lineStart(int element) const
{
    // Steps back over blanks and then over one line break, LF or CRLF. If something else stands
    // before the element on its line, only the blanks between them are taken.
    qsizetype p = m_doc.tree.at(element).start;
    while (p > 0 && (m_text.at(p - 1) == u' ' || m_text.at(p - 1) == u'\t'))
        --p;
    if (p > 0 && m_text.at(p - 1) == u'\n') {
        --p;
        if (p > 0 && m_text.at(p - 1) == u'\r')
            --p;
    }
    return p;
}

QString SpliceBuilder::indentation(int element) const
{
    const qsizetype start = m_doc.tree.at(element).start;
    qsizetype p = start;
    while (p > 0 && (m_text.at(p - 1) == u' ' || m_text.at(p - 1) == u'\t'))
        --p;
    // Only an element that comes first on its line has an indentation to copy; for others the
    // result is empty.
    return p == 0 || m_text.at(p - 1) == u'\n' ? m_text.mid(p, start - p) : QString();
}

void SpliceBuilder::change(const XibText &text, const QString &value)
{
    const XibValueSite &site = text.site;
    const XmlTree &tree = m_doc.tree;
    switch (site.form) {
    case XibValueSite::Form::Attribute: {
        // Not null, since the site got this form only because the attribute was found.
        const XmlAttribute *a = tree.at(site.host).attribute(site.name);
        if (fitsAttribute(value)) {
            m_splices.append({a->valueStart, a->valueEnd, escapedXml(value, true)});
        } else {
            // The range starts at the white space before the name, so no gap stays in the tag. A
            // title that changes to two lines thus moves from the attribute into a new string
            // child.
            m_splices.append({a->start, a->valueEnd + 1, QString()});
            m_newChildren[site.host].append(stringElement(site.name, value));
        }
        break;
    }
    case XibValueSite::Form::StringChild:
        if (fitsAttribute(value)) {
            // The opposite move: the child goes together with its line, and the value becomes an
            // attribute of the host.
            m_splices.append({lineStart(site.holder), tree.at(site.holder).end, QString()});
            m_newAttributes[site.host].append(u' ' + site.name + u"=\""_s + escapedXml(value, true) + u'"');
        } else {
            m_splices.append({tree.at(site.holder).start, tree.at(site.holder).end, stringElement(site.name, value)});
        }
        break;
    case XibValueSite::Form::Content:
        m_splices.append({tree.at(site.holder).start, tree.at(site.holder).end, rebuiltElement(site.holder, value)});
        break;
    case XibValueSite::Form::Reference:
        // The reference gives way to a string of its own; the shared string stays for the others
        // that refer to it.
        m_splices.append({tree.at(site.holder).start, tree.at(site.holder).end, stringElement(site.name, value)});
        break;
    }
}

QString SpliceBuilder::apply()
{
    const XmlTree &tree = m_doc.tree;
    // Attributes go in just before the end of the start tag. The collected maps become splices
    // here, so a second call would insert them twice.
    for (auto it = m_newAttributes.cbegin(); it != m_newAttributes.cend(); ++it) {
        const XmlElement &host = tree.at(it.key());
        const qsizetype at = host.startTagEnd - (host.selfClosing ? 2 : 1);
        m_splices.append({at, at, it.value().join(QString())});
    }
    for (auto it = m_newChildren.cbegin(); it != m_newChildren.cend(); ++it) {
        const XmlElement &host = tree.at(it.key());
        const QString indent = indentation(it.key());
        const QString childIndent = indent + (indent.contains(u'\t') ? u"\t"_s : u"    "_s);
        QString children;
        for (const QString &child : it.value())
            children += u'\n' + childIndent + child;
        // A self-closing host has to be opened first: its last two characters give way to '>', the
        // children and a closing tag.
        if (host.selfClosing)
            m_splices.append({host.startTagEnd - 2, host.startTagEnd,
                              u'>' + children + u'\n' + indent + u"</"_s + host.name + u'>'});
        else
            m_splices.append({host.startTagEnd, host.startTagEnd, children});
    }
    // At equal starts the shorter range comes first, so an insertion precedes a removal. When a
    // host's first child is removed and another is added, both can start right after the start
    // tag; in the other order the insertion would be skipped.
    std::stable_sort(m_splices.begin(), m_splices.end(), [](const Splice &a, const Splice &b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    QString result;
    result.reserve(m_text.size() + m_text.size() / 8);
    // The original text before this point is dealt with. Changes inside an element given to
    // replace() start earlier than its end, so they give way to the replacement.
    qsizetype position = 0;
    for (const Splice &s : std::as_const(m_splices)) {
        if (s.start < position)
            continue; // two texts on one holder: the first wins
        result += QStringView(m_text).mid(position, s.start - position);
        result += s.text;
        position = s.end;
    }
    result += QStringView(m_text).mid(position);
    return result;
}

} // namespace

QByteArray xibWithValues(const XibDocument &document, const QHash<qsizetype, QString> &values,
                         const QHash<int, QString> &replaced)
{
    SpliceBuilder builder(document);
    bool changed = !replaced.isEmpty();
    // Added before the values because the sort is stable: on an identical range the replacement
    // wins.
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it)
        builder.replace(it.key(), it.value());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const XibText &text = document.texts.at(it.key());
        // An equal value is left out, so its spelling in the file survives, such as line breaks
        // within base64.
        if (text.value != it.value()) {
            builder.change(text, it.value());
            changed = true;
        }
    }
    return document.tree.encode(changed ? builder.apply() : document.tree.text);
}

// Walks the texts and not the pairs, so texts that share a key all get the value.
QHash<qsizetype, QString> xibValuesByKey(const XibDocument &document, const QHash<QString, QString> &pairs)
{
    QHash<qsizetype, QString> values;
    for (qsizetype i = 0; i < document.texts.size(); ++i)
        if (const auto it = pairs.constFind(document.texts.at(i).key()); it != pairs.cend())
            values.insert(i, it.value());
    return values;
}

// The match is exact, including case and white space.
QHash<qsizetype, QString> xibValuesByText(const XibDocument &document, const QHash<QString, QString> &pairs)
{
    QHash<qsizetype, QString> values;
    for (qsizetype i = 0; i < document.texts.size(); ++i)
        if (const auto it = pairs.constFind(document.texts.at(i).value); it != pairs.cend())
            values.insert(i, it.value());
    return values;
}

QByteArray xibLocalizedByKey(const XibDocument &document, const QHash<QString, QString> &pairs)
{
    return xibWithValues(document, xibValuesByKey(document, pairs));
}

} // namespace qm
