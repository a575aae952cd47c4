#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace qm {

// What the exchange formats' readers share: hostile XML refused the same way, and an element's text
// with its inline markup stripped.

// A failure for the reader's error, or for a document type declaration with entities or an internal
// subset (which is how entity expansion would enter): called at every token, it gives none while the document is acceptable.
std::optional<Failure> xmlProblem(const QXmlStreamReader &reader);
// Reads a document's one root element: `isRoot` says whether the element the reader has started is
// the expected root, `readRoot` reads what it holds. Another root, a second one or none fails with
// `notThisFormat`; hostile or malformed XML fails as `xmlProblem` says.
std::optional<Failure> readRootElement(QXmlStreamReader &reader, const QString &notThisFormat,
                                       const std::function<bool()> &isRoot, const std::function<void()> &readRoot);
// The reader positioned after `name`'s start tag: every character inside it, inline elements
// included (their tags dropped, their text kept), up to its end tag.
QString elementTextWithInlineMarkup(QXmlStreamReader &reader);
// The start tags under the reader's current element, one at a time, for the caller to read or
// skip; false at the element's end or on an error.
bool nextChildElement(QXmlStreamReader &reader);
// Skips the element the reader has just started, with all it holds.
void skipElement(QXmlStreamReader &reader);
Failure malformedXml(const QXmlStreamReader &reader, const QString &text);

} // namespace qm
