#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QStringView>

namespace qm {

// The XML form, from text already decoded. A small parser of its own, like the platform's: it keeps
// CR and CR LF inside strings and the control characters the platform writes raw, which a conforming
// XML reader would normalise or refuse, and it ignores whatever follows the root element.
Result<PlistValue> readXmlPropertyList(QStringView text);

} // namespace qm
