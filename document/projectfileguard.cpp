/*
 * Detects outside changes to a project file by comparing its size and SHA-1 digest with a stamp
 * taken at the last read or write. saveDocument consults that check before writing, asks the user
 * if the file differs, and takes a new stamp after a successful write. remember must therefore
 * follow each load, and forget ends the tracking.
 */
#include "document/projectfileguard.h"

#include "document/mydocument.h"
#include "document/pathnames.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"
#include "platform/files.h"

#include <QCryptographicHash>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

std::optional<ProjectFileGuard::Stamp> ProjectFileGuard::stampOf(const QString &path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return std::nullopt;
    return Stamp{bytes->size(), QCryptographicHash::hash(*bytes, QCryptographicHash::Sha1)};
}

void ProjectFileGuard::remember(const QString &path)
{
    m_path = path;
    m_stamp = stampOf(path);
}

void ProjectFileGuard::forget()
{
    m_path.clear();
    m_stamp.reset();
}

bool ProjectFileGuard::isChangedOnDisk() const
{
    if (m_path.isEmpty() || !fileExistsAtPath(m_path))
        return false;
    // The file could not be read when it was remembered, so whatever exists now counts as changed.
    if (!m_stamp)
        return true;
    // A rewrite with the same bytes (or a touch) changes nothing that a save could lose.
    if (QFileInfo(m_path).size() != m_stamp->size)
        return true;
    // Reached only when the sizes match, so the file is hashed just when needed. If it cannot be
    // read now, the empty optional differs from the stored stamp and the file counts as changed.
    return stampOf(m_path) != m_stamp;
}

Result<ProjectFileGuard::SaveOutcome> ProjectFileGuard::saveDocument(MyDocument &document, const QString &path,
                                                                     UserInterface &userInterface)
{
    // Comparing QFileInfo objects rather than strings lets two spellings of one path match. Saving
    // to a different file skips this question.
    if (!m_path.isEmpty() && QFileInfo(path) == QFileInfo(m_path) && isChangedOnDisk()) {
        AlertRequest question(Question::ConfirmOverwriteChangedProject);
        question.title = localizedString(u"The file has been changed by another application"_s);
        question.message = localizedString(u"%@ has been changed by another application since it was opened or "
                                           "saved. Overwriting it loses those changes."_s)
                               .replace(u"%@"_s, lastPathComponent(path));
        question.defaultButton = localizedString(u"Save As…"_s);
        question.alternateButton = localizedString(u"Cancel"_s);
        question.otherButton = localizedString(u"Overwrite"_s);
        question.sheet = true;
        switch (userInterface.runAlert(question)) {
        case AlertRequest::DefaultReturn:
            return SaveOutcome::SaveAs;
        case AlertRequest::OtherReturn:
            // Overwrite leaves the switch and goes on to the write below; any answer besides Save
            // As and Overwrite cancels.
            break;
        default:
            return SaveOutcome::Cancelled;
        }
    }
    if (Status written = document.writeToFile(path); !written)
        return written.failure();
    remember(path);
    return SaveOutcome::Saved;
}

} // namespace qm
