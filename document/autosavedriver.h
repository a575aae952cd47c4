#pragma once

#include "document/mydocument.h"
#include "document/recoverystore.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace qm {

class UserDefaults;

// Writes each edited document it follows to its recovery file at the interval of the user default
// for the autosave interval (seconds; 0 turns autosave off), and also a moment after the translator
// finishes entries, so that a crash loses no finished entry; removes that file as soon as the document
// matches its project file again (saved, or read) or its changes are discarded.
class AutosaveDriver : public QObject {
    Q_OBJECT
public:
    AutosaveDriver(UserDefaults &defaults, const RecoveryStore &store, QObject *parent = nullptr);
    ~AutosaveDriver() override;

    // Follows the document until it ends. `fileName` gives its project file at each write (empty for an
    // untitled one); `slot` is the recovery file it was restored from, else one is made at the first write.
    void addDocument(MyDocument *document, std::function<QString()> fileName,
                     std::unique_ptr<RecoverySlot> slot = nullptr);
    // Closing without saving: the document's recovery file goes, and the document is no longer followed.
    void discardRecovery(MyDocument *document);
    // Writes each followed document that is edited and has changed since its last write.
    void autosaveNow();

    // Milliseconds between writes; 0 when autosave is off.
    int intervalMilliseconds() const;
    bool isActive() const { return m_timer.isActive(); }
    // How long after finished entries the recovery files are written: a run of Ctrl+Return makes one write.
    static constexpr int finishedEntriesDelayMilliseconds = 1000;
    // The document's recovery file, or none when it is not followed or was never written.
    const RecoverySlot *slotOf(const MyDocument *document) const;

signals:
    void autosaved(qm::MyDocument *document);

private:
    struct Followed {
        MyDocument *document = nullptr;
        std::function<QString()> fileName;
        std::unique_ptr<RecoverySlot> slot;
        QByteArray writtenHash; // of the data in the recovery file; empty when there is none
    };

    void applyInterval();
    void write(Followed &followed);
    void documentEditedChanged(MyDocument *document, bool edited);
    std::vector<Followed>::iterator find(const MyDocument *document);

    UserDefaults &m_defaults;
    RecoveryStore m_store;
    QTimer m_timer;
    QTimer m_finishedTimer;
    std::vector<Followed> m_documents;
};

} // namespace qm
