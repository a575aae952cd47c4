#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qm {

class MyDocument;
class UserInterface;

// What the project file held when the document last read or wrote it (size and digest), so that a
// save notices a change made by another program instead of overwriting it silently.
class ProjectFileGuard {
public:
    enum class SaveOutcome {
        Saved,     // written and remembered
        SaveAs,    // the user wants another name: nothing written; the caller asks for one and saves there
        Cancelled, // nothing written, the document as it was
    };

    // After the document read or wrote the file at `path`.
    void remember(const QString &path);
    void forget();
    const QString &path() const { return m_path; }
    // Whether the remembered file now holds something else. A file removed meanwhile is no change:
    // saving puts it back and overwrites nothing.
    bool isChangedOnDisk() const;

    // Saves the document as `path`, first asking (overwrite, save under another name, cancel) when it is
    // the remembered file and another program changed it. A failed write is the failure, nothing remembered.
    Result<SaveOutcome> saveDocument(MyDocument &document, const QString &path, UserInterface &userInterface);

private:
    struct Stamp {
        qint64 size = 0;
        QByteArray digest;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    static std::optional<Stamp> stampOf(const QString &path); // none when nothing readable is there

    QString m_path;
    std::optional<Stamp> m_stamp;
};

} // namespace qm
