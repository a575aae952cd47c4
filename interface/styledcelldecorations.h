#pragma once

#include "document/celldecorations.h"

class QStyle;

namespace qm {

// The item models' colours and pictures for the window's tables: the statuses' colours, the kinds'
// icons from the resources, and the marks of translations still to make (a grey circle) and with
// problems (the style's warning and error symbols).
CellDecorations styledCellDecorations(const QStyle &style);

} // namespace qm
