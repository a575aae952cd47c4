#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qm {

// One translation unit of a TMX file: its text per language, in the order of its <tuv> elements.
struct TmxVariant {
    QString language; // xml:lang as written
    QString text;
    bool operator==(const TmxVariant &) const = default;
};
struct TmxUnit {
    QList<TmxVariant> variants;
    bool operator==(const TmxUnit &) const = default;
};

// A TMX 1.4b translation memory: the header's source language and tool, and the units.
struct TmxDocument {
    QString sourceLanguage;
    QString toolName;
    QString toolVersion;
    QList<TmxUnit> units;
    bool operator==(const TmxDocument &) const = default;
};

constexpr qint64 maximumTmxSize = 256ll * 1024 * 1024;

// Reads TMX: the root must be <tmx>, a document type declaration that declares entities is refused, malformed or truncated XML is a failure with its line. Inline elements in a <seg> (<bpt>,
// <ept>, <ph>, <it>, <hi>, <ut>) give their text, which is the markup of the original text.
Result<TmxDocument> readTmx(const QByteArray &bytes);
// The memory as TMX 1.4b; a failure naming the pair whose text holds a character XML cannot hold.
Result<QByteArray> tmxData(const TmxDocument &document);

} // namespace qm
