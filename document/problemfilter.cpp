/*
 * Reacts to each file's entriesChanged signal by cutting the shown entries down to those with
 * problems. Switching on narrows every file at once; switching off runs the current search again
 * to bring the hidden entries back. New files are connected whenever the document's file list
 * changes.
 */
#include "document/problemfilter.h"

#include "document/mydocument.h"
#include "document/windowactions.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "engine/translationcheck.h"

#include <QSet>

namespace qm {

ProblemFilter::ProblemFilter(WindowActions &actions, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
{
    connect(&actions.document(), &MyDocument::filesChanged, this, &ProblemFilter::followFiles);
    followFiles();
}

void ProblemFilter::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        for (const std::unique_ptr<LocFile> &file : m_actions.document().files())
            narrow(file.get());
    } else {
        // m_enabled is already false here, so narrow ignores the rebuilds this search causes.
        m_actions.search(m_actions.searchText());
    }
    emit enabledChanged(enabled);
}

// A file added later narrows at its first rebuild as well.
void ProblemFilter::followFiles()
{
    // This runs again for files already connected; the unique connection keeps each from being
    // narrowed several times per change.
    for (const std::unique_ptr<LocFile> &file : m_actions.document().files())
        connect(file.get(), &LocFile::entriesChanged, this, &ProblemFilter::fileEntriesChanged, Qt::UniqueConnection);
}

void ProblemFilter::fileEntriesChanged()
{
    if (auto *file = qobject_cast<LocFile *>(sender()))
        narrow(file);
}

void ProblemFilter::narrow(LocFile *file)
{
    // m_narrowing stops the recursion that would start if setEntries emits entriesChanged.
    if (!m_enabled || m_narrowing || !file)
        return;
    // The whole file decides whether a translation left as its base text is a slip.
    QSet<const LocEntry *> withProblems;
    for (const EntryProblem &found : checkEntries(file->allEntries()))
        withProblems.insert(found.entry);
    QList<LocEntry *> kept;
    for (LocEntry *entry : file->entries()) {
        if (withProblems.contains(entry))
            kept.append(entry);
    }
    // kept is a subset in the same order, so an equal size means nothing would be hidden.
    if (kept.size() == file->entries().size())
        return;
    m_narrowing = true;
    file->setEntries(kept);
    m_narrowing = false;
}

} // namespace qm
