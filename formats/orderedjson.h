#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

namespace qm {

// A JSON value that keeps what a rewrite must give back: the order of every object's members and a
// number's text as written. QJsonObject sorts its keys, which would reorder a whole string catalog.
// An object or array read keeps its source text, and one read lazily is parsed only when first
// looked into; until it is changed, the writer copies that text where it is already in Xcode's layout.
class JsonValue {
public:
    enum class Type {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object
    };
    using Member = std::pair<QString, JsonValue>;

    JsonValue() = default;
    static JsonValue string(QString text);
    static JsonValue boolean(bool value);
    static JsonValue number(QString text);
    static JsonValue array();
    static JsonValue object();

    Type type() const { return m_type; }
    bool isObject() const { return m_type == Type::Object; }
    bool isString() const { return m_type == Type::String; }
    bool isBoolean() const { return m_type == Type::Boolean; }
    // The text of a string, or a number as written; empty for the other types.
    const QString &text() const { return m_text; }
    bool toBool() const { return m_boolean; }

    const QList<JsonValue> &items() const;
    QList<JsonValue> &items();
    const QList<Member> &members() const;
    QList<Member> &members();

    // The member under key, or null; an object holds few members except the catalog's table.
    const JsonValue *member(QStringView key) const;
    JsonValue *member(QStringView key);
    // The member under key, made (empty object) at its place in Xcode's key order when missing.
    JsonValue &memberInOrder(const QString &key);
    bool removeMember(QStringView key);

    void setText(QString text) { m_text = std::move(text); }

    // The source text of an object or array read and not changed since, when it is exactly what the
    // writer would write at this indentation; else empty.
    QByteArrayView sourceTextAt(int indent) const;

private:
    friend class JsonParser;
    void parseSource() const;
    void forgetSource();

    Type m_type = Type::Null;
    bool m_boolean = false;
    mutable bool m_parsed = true;
    int m_sourceIndent = -1; // the indentation the source text was written at, -1 for another layout
    QString m_text;
    mutable QList<JsonValue> m_items;
    mutable QList<Member> m_members;
    QByteArray m_source; // the whole text read, shared; null once changed
    qsizetype m_sourceFrom = 0;
    qsizetype m_sourceSize = 0;
};

} // namespace qm

// A value is moved in memory as its bytes: a list of them grows without moving each one.
Q_DECLARE_TYPEINFO(qm::JsonValue, Q_RELOCATABLE_TYPE);

namespace qm {

// A JSON text read whole, with what follows the value (a final line end, or nothing) kept.
struct JsonDocument {
    JsonValue root;
    QString trailing;
    qsizetype sourceSize = 0; // of the text read: about what it takes to write it back
};

// Reads UTF-8 JSON (a byte-order mark allowed). Hostile input (nesting past 256 levels, bad escapes,
// unpaired surrogates, text after the value) fails with the line and column. The objects and arrays
// lazyDepth levels down (none when 0) are checked whole but parsed only when looked into.
Result<JsonDocument> readJson(const QByteArray &bytes, int lazyDepth = 0);

// The text as Xcode writes its catalogs: two-space indentation, `"key" : value`, one member per line,
// an empty object as an empty line, no escaping of "/" or of non-ASCII characters, then `trailing`.
QByteArray xcodeJsonData(const JsonDocument &document);

// Xcode's order of keys (Foundation's localizedStandardCompare:): letter case ignored, runs of digits
// by their value, punctuation before digits before letters. Negative, zero or positive.
int xcodeKeyOrder(QStringView left, QStringView right);

} // namespace qm
