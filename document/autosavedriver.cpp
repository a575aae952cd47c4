/*
 * Writes recovery copies of edited documents while they are open. A repeating timer at the user's
 * interval and a one-shot timer started when entries are finished both lead to autosaveNow, which
 * hands edited documents to write. An entry in m_documents ties a document to its recovery slot
 * and the hash of what was last written; the document's signals remove the file once it is no
 * longer edited and drop the entry when it is destroyed.
 */
#include "document/autosavedriver.h"

#include "platform/userdefaults.h"

#include <QCryptographicHash>

#include <algorithm>

namespace qm {

AutosaveDriver::AutosaveDriver(UserDefaults &defaults, const RecoveryStore &store, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_store(store)
{
    connect(&m_timer, &QTimer::timeout, this, &AutosaveDriver::autosaveNow);
    m_finishedTimer.setSingleShot(true);
    m_finishedTimer.setInterval(finishedEntriesDelayMilliseconds);
    connect(&m_finishedTimer, &QTimer::timeout, this, &AutosaveDriver::autosaveNow);
    m_defaults.observe(settings::autosaveInterval, this, [this] { applyInterval(); });
    applyInterval();
}

AutosaveDriver::~AutosaveDriver() = default;

int AutosaveDriver::intervalMilliseconds() const
{
    // A setting of 2.5 seconds becomes 2500, and zero or a negative value becomes 0, which
    // applyInterval takes as off.
    const std::optional<double> seconds = m_defaults.value(settings::autosaveInterval);
    if (!seconds)
        return int(*settings::autosaveInterval.defaultValue * 1000);
    // A day at most: QTimer holds an int of milliseconds.
    return int(std::clamp(*seconds, 0.0, 86400.0) * 1000);
}

void AutosaveDriver::applyInterval()
{
    const int interval = intervalMilliseconds();
    if (interval <= 0) {
        m_timer.stop();
        m_finishedTimer.stop();
        return;
    }
    m_timer.start(interval);
}

void AutosaveDriver::addDocument(MyDocument *document, std::function<QString()> fileName,
                                 std::unique_ptr<RecoverySlot> slot)
{
    // A second call for the same document stops here, before its signals are connected twice.
    if (!document || find(document) != m_documents.end())
        return;
    // A new document's slot is made at its first write: a document never edited leaves nothing behind.
    m_documents.push_back({document, std::move(fileName), std::move(slot), {}});
    connect(document, &MyDocument::editedChanged, this,
            [this, document](bool edited) { documentEditedChanged(document, edited); });
    // Starting a running timer begins its wait anew, so entries finished in quick succession lead
    // to one save after the last. With autosaving off the main timer is idle and nothing is
    // started.
    connect(document, &MyDocument::entriesFinished, this, [this] {
        if (m_timer.isActive())
            m_finishedTimer.start();
    });
    // destroyed comes from the QObject base, when the MyDocument part is already gone, so the
    // pointer is only compared.
    connect(document, &QObject::destroyed, this, [this, document] {
        // The recovery file stays: only a save or a discard says its content is no longer wanted.
        if (auto followed = find(document); followed != m_documents.end())
            m_documents.erase(followed);
    });
}

void AutosaveDriver::discardRecovery(MyDocument *document)
{
    const auto followed = find(document);
    if (followed == m_documents.end())
        return;
    if (followed->slot)
        (void)followed->slot->remove();
    // Without this, adding the same document again would leave it connected twice.
    disconnect(document, nullptr, this, nullptr);
    m_documents.erase(followed);
}

void AutosaveDriver::autosaveNow()
{
    for (Followed &followed : m_documents) {
        if (followed.document->isDocumentEdited())
            write(followed);
    }
}

void AutosaveDriver::write(Followed &followed)
{
    if (!followed.slot)
        followed.slot = m_store.newSlot();
    if (!followed.slot)
        return;
    const QByteArray data = followed.document->dataRepresentationOfType(MyDocument::projectFileExtension());
    const QString fileName = followed.fileName ? followed.fileName() : QString();
    // The file name is hashed along with the data, so a changed name alone causes a write. Equal
    // content is skipped only while the recovery file still exists.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(data);
    hash.addData(fileName.toUtf8());
    const QByteArray digest = hash.result();
    if (digest == followed.writtenHash && followed.slot->hasFile())
        return;
    // A failed write leaves the previous recovery file; the next interval tries again.
    if (!followed.slot->write(data, fileName, followed.document->title()))
        return;
    // Stored only after a successful write, so a failed one is not taken for done.
    followed.writtenHash = digest;
    emit autosaved(followed.document);
}

void AutosaveDriver::documentEditedChanged(MyDocument *document, bool edited)
{
    const auto followed = find(document);
    // Becoming edited needs no action here, as autosaveNow looks at the state itself.
    if (edited || followed == m_documents.end() || !followed->slot)
        return;
    (void)followed->slot->remove();
    // The slot is kept for later edits; with the old hash gone, the next write counts as new.
    followed->writtenHash.clear();
}

const RecoverySlot *AutosaveDriver::slotOf(const MyDocument *document) const
{
    const auto followed = std::find_if(m_documents.cbegin(), m_documents.cend(),
                                       [&](const Followed &f) { return f.document == document; });
    return followed == m_documents.cend() ? nullptr : followed->slot.get();
}

std::vector<AutosaveDriver::Followed>::iterator AutosaveDriver::find(const MyDocument *document)
{
    return std::find_if(m_documents.begin(), m_documents.end(),
                        [&](const Followed &f) { return f.document == document; });
}

} // namespace qm
