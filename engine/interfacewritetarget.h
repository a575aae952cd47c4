#pragma once

#include "platform/result.h"

#include <QString>

namespace qm {

// Where an interface tool writes an export's localized interface file: a hidden temporary name in the
// target folder, put in place of the localized file only once the tool has succeeded, so that a tool
// that fails or a run that is killed leaves the old localized file as it was. What is left at the
// temporary name is removed when this object ends.
class InterfaceWriteTarget {
public:
    // Refused when the localized file would be the source itself, which the tool still has to read.
    static Result<InterfaceWriteTarget> inFolder(const QString &sourcePath, const QString &folder);

    InterfaceWriteTarget(InterfaceWriteTarget &&other) noexcept;
    InterfaceWriteTarget &operator=(InterfaceWriteTarget &&) = delete;
    InterfaceWriteTarget(const InterfaceWriteTarget &) = delete;
    InterfaceWriteTarget &operator=(const InterfaceWriteTarget &) = delete;
    ~InterfaceWriteTarget();

    // The absolute path the tool writes to; it never reads as an option.
    const QString &toolPath() const { return m_temporary; }
    // The localized file.
    const QString &path() const { return m_target; }
    // After the tool's success: what it wrote replaces the localized file. A tool that exited well
    // and wrote nothing is a failure.
    Status commit();

private:
    InterfaceWriteTarget(QString target, QString temporary);

    QString m_target;
    QString m_temporary;
};

} // namespace qm
