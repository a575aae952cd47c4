#pragma once

#include <QStringView>

namespace qm {

struct TextPosition {
    int line = 1;   // 1-based
    int column = 1; // 1-based, in UTF-16 units
};

// Where offset falls in text, for messages; LF, CR and CR LF each end one line.
TextPosition textPosition(QStringView text, qsizetype offset);

} // namespace qm
