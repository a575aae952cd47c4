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

    const QList<JsonValue> &items() const { return m_items; }
    QList<JsonValue> &items() { return m_items; }
    const QList<Member> &members() const { return m_members; }
    QList<Member> &members() { return m_members; }

    // The member under key, or null; an object holds few members except the catalog's table.
    const JsonValue *member(QStringView key) const;
    JsonValue *member(QStringView key);
    // The member under key, made (empty object) at its place in Xcode's key order when missing.
    JsonValue &memberInOrder(const QString &key);
    bool removeMember(QStringView key);

    void setText(QString text) { m_text = std::move(text); }

private:
    Type m_type = Type::Null;
    bool m_boolean = false;
    QString m_text;
    QList<JsonValue> m_items;
    QList<Member> m_members;
};

// A JSON text read whole, with what follows the value (a final line end, or nothing) kept.
struct JsonDocument {
    JsonValue root;
    QString trailing;
};

// Reads UTF-8 JSON (a byte-order mark allowed). Hostile input (nesting past 256 levels, bad escapes,
// unpaired surrogates, text after the value) fails with the line and column.
Result<JsonDocument> readJson(const QByteArray &bytes);

// The text as Xcode writes its catalogs: two-space indentation, `"key" : value`, one member per line,
// an empty object as an empty line, no escaping of "/" or of non-ASCII characters, then `trailing`.
QByteArray xcodeJsonData(const JsonDocument &document);

// Xcode's order of keys (Foundation's localizedStandardCompare:): letter case ignored, runs of digits
// by their value, punctuation before digits before letters. Negative, zero or positive.
int xcodeKeyOrder(QStringView left, QStringView right);

} // namespace qm
