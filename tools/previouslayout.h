#pragma once

#include "tools/xibdocument.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qm {

// The layout a translator gave an earlier localized version of an interface file, for an incremental
// localization: frames, sizes and other geometry of every object that is still in the base (the same
// object ID) and whose geometry the translator changed. Objects new in the base keep the base's.
struct PreviousLayout {
    // One changed piece of geometry of the base document.
    struct Change {
        int element = -1; // the base's geometry element (<rect key="frame">, <string key="NSFrame">)
        int owner = -1;   // the object element it belongs to
        QString key;      // its key ("frame", "NSFrame")
        QString text;     // the previous version's element, as it is written there
        QString value;    // its content, for the compiled form (archive format only)
    };
    QList<Change> changes;

    // Element index -> text, for xibWithValues().
    QHash<int, QString> replacedElements() const;
};

// Nothing when the two documents are not of the same format.
PreviousLayout previousLayout(const XibDocument &base, const XibDocument &previous);

} // namespace qm
