#pragma once

#include "platform/result.h"

#include <QHash>
#include <QString>

#include <optional>

namespace qm {

// The pairs of a strings file as the interface tools apply them. The program's own translation file
// can end in a stray `";` (an entry whose translation was never set keeps the generated line end):
// like ibtool, the tools then apply every pair before the first syntax error and say what it was.
struct StringsPairs {
    QHash<QString, QString> pairs;
    std::optional<Failure> problem; // the syntax error that ended the pairs early
};

Result<StringsPairs> stringsPairsFromData(const QByteArray &bytes);
Result<StringsPairs> readStringsPairs(const QString &path);

} // namespace qm
