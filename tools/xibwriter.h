#pragma once

#include "tools/xibdocument.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace qm {

// The document's bytes with new values for some of its texts (index into `texts` -> value). Only
// the changed values are rewritten; every other byte stays. A value takes the simplest valid form:
// an attribute, a <string> element when it has line breaks, base64 when it is white space only or
// holds other control characters.
// `replaced` puts other elements in place of some of the document's (element index -> their text),
// the geometry taken over from a previous localized version among them.
QByteArray xibWithValues(const XibDocument &document, const QHash<qsizetype, QString> &values,
                         const QHash<int, QString> &replaced = {});

// ibtool --strings-file: pairs keyed "ObjectID.property"; keys that name nothing are ignored.
QHash<qsizetype, QString> xibValuesByKey(const XibDocument &document, const QHash<QString, QString> &pairs);
// nibtool -d: pairs keyed by base text; every object with that text takes the translation.
QHash<qsizetype, QString> xibValuesByText(const XibDocument &document, const QHash<QString, QString> &pairs);
QByteArray xibLocalizedByKey(const XibDocument &document, const QHash<QString, QString> &pairs);

} // namespace qm
