#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace qm {

// One text of an XLIFF 1.2 file: the unit's id, its source, its target with the target's state when
// there is one, and its notes joined by line feeds.
struct XliffUnit {
    QString id;
    QString source;
    std::optional<QString> target;
    QString state; // empty when the target has no state
    QString note;
    bool operator==(const XliffUnit &) const = default;
};

// One <file> of an XLIFF 1.2 document.
struct XliffFile {
    QString original;
    QString sourceLanguage;
    QString targetLanguage;
    QString datatype = QStringLiteral("plaintext");
    QList<XliffUnit> units;
    bool operator==(const XliffFile &) const = default;
};

// An XLIFF 1.2 document, as other translation tools and Xcode exchange it: the files with their
// units, and the tool named in each file's header.
struct XliffDocument {
    QString toolId;
    QString toolName;
    QString toolVersion;
    QList<XliffFile> files;
    bool operator==(const XliffDocument &) const = default;
};

// The largest document the reader takes: a hundred thousand texts fit many times over; a file past it
// is refused before it is read.
constexpr qint64 maximumXliffSize = 256ll * 1024 * 1024;

// Reads XLIFF 1.2: the namespace must be XLIFF 1.2's, a document type declaration that declares entities is
// refused, and malformed or truncated XML is a failure with its line. Inline elements
// (<mrk>, <g>, <ph>, ...) give their text; alternative translations are skipped.
Result<XliffDocument> readXliff(const QByteArray &bytes);
// The document as XLIFF 1.2; a failure naming the unit whose text holds a character XML cannot hold.
Result<QByteArray> xliffData(const XliffDocument &document);

} // namespace qm
