#pragma once

#include "engine/statuscolor.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace qm {

// The colours and pictures of the item models' cells, as the views draw them (a QColor or a QIcon
// in each value). The interface makes them, being the one layer that links the GUI module; a model
// without them (tests, the command-line tool) gives its texts alone.
struct CellDecorations {
    std::function<QVariant(StatusColor)> statusColor;
    std::function<QVariant(const QString &iconName)> icon; // the picture of a resource's name
    // The marks of an entry's translation: still to make, with a slip, with an error.
    QVariant untranslatedIcon;
    QVariant warningIcon;
    QVariant errorIcon;
};

} // namespace qm
