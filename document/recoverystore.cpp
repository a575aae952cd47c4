/*
 * Saves unsaved documents to recovery files and finds those left behind when a program ends
 * without cleaning up. Each file is paired with a lock file, and a RecoverySlot may write or
 * remove only while it holds that lock. At start, recoverableFiles lists the files whose lock can
 * be taken; a record then goes to restore, which loads it, to adopt, which takes over the file for
 * further autosaves, or to discard, which deletes it. Locks are shared between running programs
 * through the folder, so ownership can change between these calls and each one checks again.
 */
#include "document/recoverystore.h"

#include "document/mydocument.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "formats/plistvalue.h"
#include "formats/propertylist.h"

#include <QDir>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString fileNameKey = u"fileName"_s;
const QString titleKey = u"title"_s;
const QString savedAtKey = u"savedAt"_s;
const QString projectDataKey = u"projectData"_s;

QString lockPath(const QString &path)
{
    return path + u".lock"_s;
}

// A lock only counts while the process that took it runs: no age makes it stale, as an open
// document keeps its lock for hours.
void neverStaleByAge(QLockFile &lock)
{
    // Zero turns off only the age test, which otherwise applies after 30 seconds; QLockFile still
    // takes over a lock whose process no longer runs.
    lock.setStaleLockTime(0);
}

struct RecoveryContent {
    RecoveryRecord record;
    QByteArray data;
};

Result<RecoveryContent> readRecoveryFile(const QString &path)
{
    Result<PlistValue> root = readPropertyListFile(path);
    if (!root)
        return root.failure();
    const PlistDictionary &fields = root->dictionary();
    const PlistValue *data = fields.value(projectDataKey);
    // Only the project data is required. The other fields describe the file in the offer, and a
    // missing date leaves savedAt invalid, which sorts before every valid date.
    if (!root->isDictionary() || !data || data->type() != PlistValue::Type::Data)
        return failure(Failure::Kind::Malformed, u"not a recovery file"_s, path);
    RecoveryContent content;
    content.record.path = path;
    content.record.fileName = fields.string(fileNameKey);
    content.record.title = fields.string(titleKey);
    if (const PlistValue *savedAt = fields.value(savedAtKey))
        content.record.savedAt = savedAt->toDateTime();
    content.data = data->toData();
    return content;
}

} // namespace

RecoverySlot::RecoverySlot(const QString &path)
    : m_path(path)
    , m_lock(lockPath(path))
{
    // Must come before tryLock, which uses this setting to judge an existing lock. The timeout of
    // 0 means no waiting; a failed attempt is not reported here but shows later in isHeld.
    neverStaleByAge(m_lock);
    (void)m_lock.tryLock(0);
}

// Destroying m_lock releases the lock and deletes the lock file; the recovery file stays on disk
// unless remove was called.
RecoverySlot::~RecoverySlot() = default;

bool RecoverySlot::hasFile() const
{
    return fileExistsAtPath(m_path);
}

Status RecoverySlot::write(const QByteArray &data, const QString &fileName, const QString &title)
{
    if (!isHeld())
        return failure(Failure::Kind::Unwritable, u"the recovery file belongs to another running program"_s, m_path);
    PlistDictionary fields;
    fields.insert(fileNameKey, fileName);
    fields.insert(titleKey, title);
    fields.insert(savedAtKey, PlistValue::fromDateTime(QDateTime::currentDateTimeUtc()));
    fields.insert(projectDataKey, data);
    return writeToFile(PlistValue(std::move(fields)), m_path, true);
}

Status RecoverySlot::remove()
{
    if (!isHeld())
        return failure(Failure::Kind::Unwritable, u"the recovery file belongs to another running program"_s, m_path);
    // The lock is kept, so the slot can write the file again at the next autosave.
    return removeItemAtPath(m_path);
}

QString RecoveryStore::defaultFolder()
{
    return QDir(applicationSupportPathForName(MyDocument::productName())).filePath(u"Recovery"_s);
}

RecoveryStore::RecoveryStore(const QString &folder)
    : m_folder(folder)
{
}

std::unique_ptr<RecoverySlot> RecoveryStore::newSlot() const
{
    if (!createFolderAtPath(m_folder))
        return nullptr;
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' + recoveryExtension();
    auto slot = std::make_unique<RecoverySlot>(QDir(m_folder).filePath(name));
    // A slot without its lock could neither write nor remove, so callers get null instead.
    return slot->isHeld() ? std::move(slot) : nullptr;
}

QList<RecoveryRecord> RecoveryStore::recoverableFiles() const
{
    const Result<QStringList> names = contentsOfFolderAtPath(m_folder);
    if (!names)
        return {};
    const QString extension = u'.' + recoveryExtension();
    // Applied to an empty path, lockPath gives just the suffix, 5 characters; chopping them turns
    // "x.qmrecovery.lock" into "x.qmrecovery".
    const qsizetype lockSuffixSize = lockPath(QString()).size();
    QList<RecoveryRecord> records;
    for (const QString &name : *names) {
        const QString path = QDir(m_folder).filePath(name);
        if (name.endsWith(lockPath(extension))) {
            // The lock of a file removed just before a crash: taking it over removes it.
            if (!names->contains(name.chopped(lockSuffixSize))) {
                QLockFile orphan(path);
                neverStaleByAge(orphan);
                if (orphan.tryLock(0))
                    orphan.unlock();
            }
            continue;
        }
        if (!name.endsWith(extension))
            continue;
        // Taking the lock proves that no running program owns the file. It is released at once, so
        // the list is only a snapshot: another program may claim a file before adopt is called.
        QLockFile probe(lockPath(path));
        neverStaleByAge(probe);
        if (!probe.tryLock(0))
            continue;
        probe.unlock();
        if (Result<RecoveryContent> content = readRecoveryFile(path))
            records.append(content->record);
    }
    // Files with equal times keep the order of the folder listing.
    std::stable_sort(records.begin(), records.end(),
                     [](const RecoveryRecord &a, const RecoveryRecord &b) { return a.savedAt < b.savedAt; });
    return records;
}

Status RecoveryStore::restore(const RecoveryRecord &record, MyDocument &document)
{
    // The file is read again because a record carries only the description, not the project data.
    Result<RecoveryContent> content = readRecoveryFile(record.path);
    if (!content)
        return content.failure();
    Status loaded = document.loadDataRepresentation(content->data, MyDocument::projectFileExtension());
    if (!loaded) {
        Failure named = loaded.failure();
        // The data is loaded from memory, so the failure is given the path of the recovery file it
        // came from.
        named.path = record.path;
        return named;
    }
    // What was recovered is on no project file yet.
    document.update();
    return success();
}

std::unique_ptr<RecoverySlot> RecoveryStore::adopt(const RecoveryRecord &record)
{
    // Uses the existing path instead of a new name and does not read the file; success depends on
    // the lock alone.
    auto slot = std::make_unique<RecoverySlot>(record.path);
    return slot->isHeld() ? std::move(slot) : nullptr;
}

Status RecoveryStore::discard(const RecoveryRecord &record)
{
    // Deleting through an adopted slot keeps the lock held during the removal; it is released when
    // slot goes out of scope.
    std::unique_ptr<RecoverySlot> slot = adopt(record);
    if (!slot)
        return failure(Failure::Kind::Unwritable, u"the recovery file belongs to another running program"_s, record.path);
    return slot->remove();
}

} // namespace qm
