#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QString>

#include <memory>

namespace qm {

class MyDocument;

// What a start finds of a document that was not saved when its program ended.
struct RecoveryRecord {
    QString path;     // the recovery file
    QString fileName; // the project file the document was saved as; empty for an untitled one
    QString title;
    QDateTime savedAt; // when the recovery file was written (UTC)
};

// The recovery file of one open document, never the project file itself: each autosave replaces it
// atomically, a save or a discard removes it. A lock beside it, held for as long as this object lives,
// tells a later start that the program writing it still runs; a crash or a kill leaves the file behind.
class RecoverySlot {
public:
    explicit RecoverySlot(const QString &path);
    ~RecoverySlot();
    RecoverySlot(const RecoverySlot &) = delete;
    RecoverySlot &operator=(const RecoverySlot &) = delete;

    const QString &path() const { return m_path; }
    // Whether the lock was taken: without it another running program owns the file.
    bool isHeld() const { return m_lock.isLocked(); }
    bool hasFile() const;

    // The document's project data, with the project file's name and the title for the offer at start.
    Status write(const QByteArray &data, const QString &fileName, const QString &title);
    Status remove();

private:
    QString m_path;
    QLockFile m_lock;
};

// The folder of recovery files ("Recovery" in the product's Application Support folder).
class RecoveryStore {
public:
    static QString defaultFolder();
    static QString recoveryExtension() { return QStringLiteral("qmrecovery"); }

    explicit RecoveryStore(const QString &folder = defaultFolder());
    const QString &folder() const { return m_folder; }

    // A fresh recovery file for a document just opened or made; none when the folder cannot be made.
    std::unique_ptr<RecoverySlot> newSlot() const;
    // The files no running program holds, oldest first; a file that does not read is left out and left alone.
    QList<RecoveryRecord> recoverableFiles() const;
    // Loads the recovered content into the document (load, then commit), marked edited. The document's
    // project file name is the record's.
    static Status restore(const RecoveryRecord &record, MyDocument &document);
    // The restored document goes on with the same file, so that a crash before its next autosave
    // still finds it; none when another program took it meanwhile.
    static std::unique_ptr<RecoverySlot> adopt(const RecoveryRecord &record);
    static Status discard(const RecoveryRecord &record);

private:
    QString m_folder;
};

} // namespace qm
