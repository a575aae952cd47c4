/*
 * Runs the qm file functions on real files and checks both what a call returns and what it leaves
 * on disk. Each test function and data row starts in an empty temporary folder; path() names
 * something in it, and make() fills it by way of writeFileAtomically(), so a broken write also
 * shows in the tests of reading, copying and removing. Functions ending in _data supply rows to
 * the test of the same name, which fetches them by column name. Failed writes are provoked for
 * real, with a full small disk or a lowered file-size limit. Several tests list the folder at the
 * end, so that a forgotten side file counts as a failure.
 */
#include "tests/smalldisk.h"
#include "tests/testsupport.h"

#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using qm::Failure;

// Qt Test finds the private slots by name through the meta-object, so a new test needs only its
// declaration here and its definition below. init() is the one slot with a reserved name.
class FilesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void atomicWriteReplacesTheFile();
    void failedAtomicWriteKeepsTheOldFile_data();
    void failedAtomicWriteKeepsTheOldFile();
    void atomicWriteKeepsTheModeAndTheName_data();
    void atomicWriteKeepsTheModeAndTheName();
    void atomicWriteThroughALinkChangesItsTarget();
    void atomicWriteOntoAFolderLeavesIt();
    void atomicWriteIntoAMissingFolderCreatesNothing();
    void readFileGivesEveryByte_data();
    void readFileGivesEveryByte();
    void readFileReadsAFileOfUntoldSize();
    void readFileFailures_data();
    void readFileFailures();
    void fileHoldsExactly_data();
    void fileHoldsExactly();
    void existence_data();
    void existence();
    void removeItem_data();
    void removeItem();
    void removingALinkKeepsWhatItPointsTo();
    void copyItemCopiesAFolderWithItsContents();
    void createFolder();
    void createFolderOverAFileFails();
    void contentsOfFolderAreOneLevelDeep();
    void contentsOfFolderFailures_data();
    void contentsOfFolderFailures();
    void replaceItem_data();
    void replaceItem();
    void leftoversOfEndedProcessesAreRemoved();
    void namesOutsideTheFileNameEncodingAreNamed();

private:
    // Takes relative names only: QTemporaryDir gives an empty string for an absolute one. An empty
    // name gives the temporary folder itself, which existence() has to avoid.
    QString path(const QString &relative) const { return m_folder->filePath(relative); }
    void make(const QString &relative, const QByteArray &bytes = "x");
    // Owns the folder of the current row. Giving it a new value deletes the previous folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Qt Test calls this before every test function and again before every data row, so no row sees
// the files of another.
void FilesTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Creates the parent folders as well, so callers can name a deep path at once. A failed check in
// here returns only from make(); the calling test is marked as failed but goes on.
void FilesTest::make(const QString &relative, const QByteArray &bytes)
{
    const QString target = path(relative);
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    QVERIFY(qm::writeFileAtomically(target, bytes).ok());
}

void FilesTest::atomicWriteReplacesTheFile()
{
    make(u"a.strings"_s, "old");
    QVERIFY(qm::writeFileAtomically(path(u"a.strings"_s), "new").ok());
    QCOMPARE(*qm::readFile(path(u"a.strings"_s)), QByteArray("new"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{u"a.strings"_s});
}

void FilesTest::failedAtomicWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<qsizetype>("size");
    // Less than a write buffer holds: the failure comes only when the bytes are flushed.
    QTest::newRow("full disk, a few bytes") << true << qsizetype(16);
    QTest::newRow("full disk, a megabyte") << true << qsizetype(1 << 20);
    // Both sizes exceed the 8-byte limit that the test sets: 16 bytes, and 1 << 20, which is
    // 1,048,576.
    QTest::newRow("size limit, a few bytes") << false << qsizetype(16);
    QTest::newRow("size limit, a megabyte") << false << qsizetype(1 << 20);
}

// Makes the write fail when the target already exists, then checks the reason given, the old bytes
// and the absence of a side file. Everything happens on the small disk, not in the folder made by
// init().
void FilesTest::failedAtomicWriteKeepsTheOldFile()
{
    QFETCH(bool, fullDisk);
    QFETCH(qsizetype, size);
    qmtest::SmallDisk disk;
    QVERIFY(disk.isValid());
    // Only the full-disk rows need a mounted disk of their own; the size-limit rows run without
    // one.
    if (fullDisk && !disk.isMounted())
        QSKIP("no file system can be mounted here");
    const QString target = disk.filePath(u"a.strings"_s);
    QVERIFY(qm::writeFileAtomically(target, "old contents").ok());

    // The outcome is kept here and checked after both branches, once the disk has room again or
    // the limit is restored. A failing check returns from the function and would skip that
    // restoring.
    qm::Status status = qm::success();
    if (fullDisk) {
        QVERIFY(disk.fill());
        status = qm::writeFileAtomically(target, QByteArray(size, 'n'));
        disk.empty();
    } else {
        // Permissions mean nothing to root, where CI runs; a file-size limit holds for everyone.
        struct rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process that writes past the limit. With the signal ignored,
        // the write call fails with EFBIG instead, and the code under test gets an error to
        // report.
        const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered; the hard one stays as it was, so the process may raise
        // the soft limit again without special rights. Of 16 new bytes the first 8 fit and the
        // rest are refused.
        small.rlim_cur = 8;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        status = qm::writeFileAtomically(target, QByteArray(size, 'n'));
        // The limit holds for the whole process, test log included, so no check stands between the
        // two calls of setrlimit() that lower and restore it.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }

    QVERIFY(!status.ok());
    QCOMPARE(status.failure().kind, Failure::Kind::Unwritable);
    // The failure has to carry the system's own reason, ENOSPC on the full disk and EFBIG at the
    // size limit, not just say that writing failed.
    QVERIFY2(status.failure().text.contains(fullDisk ? u"No space left on device"_s : u"File too large"_s),
             qPrintable(status.failure().describe()));
    QCOMPARE(*qm::readFile(target), QByteArray("old contents"));
    // Hidden names are listed too, since a side file whose name starts with a dot would otherwise
    // go unnoticed.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"a.strings"_s});
}

void FilesTest::atomicWriteKeepsTheModeAndTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << u"a.strings"_s;
    // The side file must not grow a name that is already near the system's limit.
    QTest::newRow("250 characters") << QString(241, u'n') + u".strings"_s;
}

void FilesTest::atomicWriteKeepsTheModeAndTheName()
{
    QFETCH(QString, name);
    make(name, "old");
    // This is mode 0640. Under the common umask 022 a new file gets 0644, so a write that makes a
    // new file and forgets the old mode is caught.
    QVERIFY(QFile::setPermissions(path(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const qm::Status status = qm::writeFileAtomically(path(name), "new");
    // The condition is there because failure() may be asked for only when the status is not ok.
    QVERIFY2(status.ok(), status.ok() ? "" : qPrintable(status.failure().describe()));
    QCOMPARE(*qm::readFile(path(name)), QByteArray("new"));
    // QFile::permissions() also reports what the current user may do, in the digit 0x0700, which
    // depends on who runs the test. The mask drops it and leaves 0x6040: owner reads and writes,
    // group reads.
    QCOMPARE(QFile::permissions(path(name)) & 0x7077, // owner, group, others
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

// Renaming a side file onto the link's own path would replace the link with a plain file and leave
// the target old. Checking the link and the target's bytes catches both.
void FilesTest::atomicWriteThroughALinkChangesItsTarget()
{
    make(u"real.strings"_s, "old");
    QVERIFY(QFile::link(path(u"real.strings"_s), path(u"link.strings"_s)));
    QVERIFY(qm::writeFileAtomically(path(u"link.strings"_s), "new").ok());
    QVERIFY(QFileInfo(path(u"link.strings"_s)).isSymLink());
    QCOMPARE(*qm::readFile(path(u"real.strings"_s)), QByteArray("new"));
}

// A failed write must not clear the way by removing the folder: the file inside has to keep its
// bytes.
void FilesTest::atomicWriteOntoAFolderLeavesIt()
{
    make(u"target/inside.txt"_s, "kept");
    const qm::Status status = qm::writeFileAtomically(path(u"target"_s), "bytes");
    QVERIFY(!status.ok());
    QCOMPARE(*qm::readFile(path(u"target/inside.txt"_s)), QByteArray("kept"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"target"_s});
}

void FilesTest::atomicWriteIntoAMissingFolderCreatesNothing()
{
    QVERIFY(!qm::writeFileAtomically(path(u"missing/a.strings"_s), "bytes").ok());
    // fileExistsAtPath() is true for folders as well, so this shows that the write did not create
    // the parent folder.
    QVERIFY(!qm::fileExistsAtPath(path(u"missing"_s)));
}

// The sizes lie at and next to the edges of 16 KiB, 1 MiB and 4 MiB, where a reader that works in
// blocks is likely to lose or repeat a byte. 3,000,001 and 6,303,801 end in the middle of a block.
void FilesTest::readFileGivesEveryByte_data()
{
    QTest::addColumn<qsizetype>("size");
    // Past 1 MiB the file's memory is made before it is read, its first and last page partly.
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(16383), qsizetype(16384), qsizetype(16385), qsizetype(3'000'001),
                           qsizetype(1 << 20) - 1, qsizetype(1 << 20), qsizetype(4 << 20) - 1, qsizetype(4 << 20), qsizetype(6 << 20) + 12345})
        QTest::addRow("%lld bytes", qlonglong(size)) << size;
}

void FilesTest::readFileGivesEveryByte()
{
    QFETCH(qsizetype, size);
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 7 alone would repeat every 256 bytes; i / 251 shifts the pattern so that a block put in
    // the wrong place shows. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 as a char.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    make(u"data.bin"_s, bytes);
    const auto read = qm::readFile(path(u"data.bin"_s));
    QVERIFY(read.ok());
    QCOMPARE(read->size(), size);
    QVERIFY(*read == bytes);
}

// The system's own files tell a size of 0 and hold text all the same.
void FilesTest::readFileReadsAFileOfUntoldSize()
{
#ifdef Q_OS_LINUX
    const QString status = u"/proc/self/status"_s;
    // Confirms that the case is real: a reader that sized its buffer from this number would return
    // nothing.
    QCOMPARE(QFileInfo(status).size(), 0);
    const auto read = qm::readFile(status);
    QVERIFY(read.ok());
    QVERIFY(read->startsWith("Name:"));
    QVERIFY(read->contains("\nPid:"));
#else
    QSKIP("no file of untold size on this system");
#endif
}

void FilesTest::readFileFailures_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<Failure::Kind>("kind");
    QTest::newRow("nothing") << u"missing"_s << Failure::Kind::NotFound;
    // On Unix a folder can be opened for reading and fails only at the read itself, so this row
    // needs its own answer, distinct from a missing file.
    QTest::newRow("folder") << u"folder"_s << Failure::Kind::NotAFile;
}

void FilesTest::readFileFailures()
{
    QFETCH(QString, relative);
    QFETCH(Failure::Kind, kind);
    QVERIFY(QDir(m_folder->path()).mkdir(u"folder"_s));
    const auto bytes = qm::readFile(path(relative));
    QVERIFY(!bytes.ok());
    QCOMPARE(bytes.failure().kind, kind);
    // The failure names the path just as the caller gave it.
    QCOMPARE(bytes.failure().path, path(relative));
}

namespace {

// Longer than one block of a comparison, so that a difference can lie past the first.
QByteArray severalBlocks()
{
    // Each call yields the same bytes. The rows and the test rely on that: one call makes the
    // expected bytes, another the file they are compared with.
    QByteArray data(200'000, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 13 + i / 509);
    return data;
}

} // namespace

void FilesTest::fileHoldsExactly_data()
{
    QTest::addColumn<QString>("relative"); // of what is compared with the bytes of "data.bin"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("holds");
    const QByteArray data = severalBlocks();
    // Works on a copy, so the rows do not affect each other. Flipping the lowest bit gives a
    // different byte whatever the value was.
    const auto changedAt = [&](qsizetype at) {
        QByteArray changed = data;
        changed[at] = char(changed.at(at) ^ 1);
        return changed;
    };
    QTest::newRow("the same bytes") << u"data.bin"_s << data << true;
    QTest::newRow("the first byte differs") << u"data.bin"_s << changedAt(0) << false;
    QTest::newRow("a byte of the second block differs") << u"data.bin"_s << changedAt(70'000) << false;
    QTest::newRow("the last byte differs") << u"data.bin"_s << changedAt(data.size() - 1) << false;
    // The 199,999 bytes given all match the start of the file, so only the file's extra byte tells
    // them apart. In the next row it is the file that ends first.
    QTest::newRow("one byte shorter") << u"data.bin"_s << data.chopped(1) << false;
    QTest::newRow("one byte longer") << u"data.bin"_s << data + 'x' << false;
    QTest::newRow("an empty file and no bytes") << u"empty"_s << QByteArray() << true;
    // Having no bytes to compare is not enough for a match: of the three rows without bytes, only
    // the one with an existing, empty file holds.
    QTest::newRow("no file and no bytes") << u"missing"_s << QByteArray() << false;
    QTest::newRow("a folder and no bytes") << u"folder"_s << QByteArray() << false;
    QTest::newRow("through a link") << u"link"_s << data << true;
}

void FilesTest::fileHoldsExactly()
{
    QFETCH(QString, relative);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, holds);
    const QByteArray data = severalBlocks();
    make(u"data.bin"_s, data);
    make(u"empty"_s, QByteArray());
    QVERIFY(QDir(m_folder->path()).mkdir(u"folder"_s));
    QVERIFY(QFile::link(path(u"data.bin"_s), path(u"link"_s)));
    QCOMPARE(qm::fileHoldsExactly(path(relative), bytes), holds);
}

void FilesTest::existence_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("file") << u"file"_s << true << false;
    QTest::newRow("folder") << u"folder"_s << true << true;
    QTest::newRow("nothing") << u"missing"_s << false << false;
    // Both questions are answered for what the link points to, not for the link.
    QTest::newRow("link to a folder") << u"link"_s << true << true;
    QTest::newRow("empty path") << QString() << false << false;
}

void FilesTest::existence()
{
    QFETCH(QString, relative);
    QFETCH(bool, exists);
    QFETCH(bool, isFolder);
    make(u"file"_s);
    QVERIFY(QDir(m_folder->path()).mkdir(u"folder"_s));
    QVERIFY(QFile::link(path(u"folder"_s), path(u"link"_s)));
    // path() would turn the empty name into the temporary folder, which exists, so the empty
    // string is passed on as it is.
    const QString target = relative.isEmpty() ? QString() : path(relative);

    QCOMPARE(qm::fileExistsAtPath(target), exists);
    QCOMPARE(qm::folderExistsAtPath(target), isFolder);
}

void FilesTest::removeItem_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("file") << u"file"_s;
    QTest::newRow("folder with contents") << u"bundle.app"_s;
    QTest::newRow("nothing") << u"missing"_s;
}

// Removing something that is not there counts as success, as the row "nothing" shows. The
// neighbour "other" must survive in each row.
void FilesTest::removeItem()
{
    QFETCH(QString, relative);
    make(u"file"_s);
    make(u"bundle.app/Contents/Resources/English.lproj/Localizable.strings"_s);
    // A removal that passed over hidden files would find the folder not empty and fail to delete
    // it.
    make(u"bundle.app/.hidden"_s);
    make(u"other"_s);

    QVERIFY(qm::removeItemAtPath(path(relative)).ok());

    QVERIFY(!qm::fileExistsAtPath(path(relative)));
    QVERIFY(qm::fileExistsAtPath(path(u"other"_s)));
}

// A removal that followed links would empty the real folder, and one that first asked whether the
// target exists would leave the dangling link in place.
void FilesTest::removingALinkKeepsWhatItPointsTo()
{
    make(u"real/inside"_s);
    QVERIFY(QFile::link(path(u"real"_s), path(u"link"_s)));
    QVERIFY(QFile::link(path(u"gone"_s), path(u"dangling"_s)));

    QVERIFY(qm::removeItemAtPath(path(u"link"_s)).ok());
    QVERIFY(qm::removeItemAtPath(path(u"dangling"_s)).ok());

    // isSymLink() looks at the link itself and is true even when its target is gone, so it proves
    // that the link was removed.
    QVERIFY(!QFileInfo(path(u"link"_s)).isSymLink());
    QVERIFY(!QFileInfo(path(u"dangling"_s)).isSymLink());
    QVERIFY(qm::fileExistsAtPath(path(u"real/inside"_s)));
}

// A .nib folder copied aside: every file, hidden ones and subfolders too; nothing is copied over
// something already there.
void FilesTest::copyItemCopiesAFolderWithItsContents()
{
    make(u"In.nib/designable.nib"_s, "<archive/>");
    make(u"In.nib/.hidden"_s, "h");
    make(u"In.nib/sub/keyedobjects.nib"_s, "bplist00");
    QVERIFY(qm::copyItemAtPath(path(u"In.nib"_s), path(u"Out.nib"_s)).ok());
    QCOMPARE(qm::readFile(path(u"Out.nib/designable.nib"_s)).value(), QByteArray("<archive/>"));
    QCOMPARE(qm::readFile(path(u"Out.nib/.hidden"_s)).value(), QByteArray("h"));
    QCOMPARE(qm::readFile(path(u"Out.nib/sub/keyedobjects.nib"_s)).value(), QByteArray("bplist00"));
    // The same call also copies a single file. The copy then serves as the obstacle for the next
    // step, where copying a folder onto it must fail and leave its bytes alone.
    QVERIFY(qm::copyItemAtPath(path(u"In.nib/designable.nib"_s), path(u"one.nib"_s)).ok());
    QCOMPARE(qm::readFile(path(u"one.nib"_s)).value(), QByteArray("<archive/>"));
    const qm::Status inTheWay = qm::copyItemAtPath(path(u"In.nib"_s), path(u"one.nib"_s));
    QVERIFY(!inTheWay.ok());
    QCOMPARE(qm::readFile(path(u"one.nib"_s)).value(), QByteArray("<archive/>"));
}

void FilesTest::createFolder()
{
    QVERIFY(qm::createFolderAtPath(path(u"a/b/c"_s)).ok());
    QVERIFY(qm::folderExistsAtPath(path(u"a/b/c"_s)));
    // A folder that already exists is success, so callers need not ask first.
    QVERIFY(qm::createFolderAtPath(path(u"a/b/c"_s)).ok());
}

// An existing folder is accepted, but a file of that name is not: the call fails and does not
// replace it.
void FilesTest::createFolderOverAFileFails()
{
    make(u"file"_s);
    const qm::Status status = qm::createFolderAtPath(path(u"file"_s));
    QVERIFY(!status.ok());
    QCOMPARE(status.failure().kind, Failure::Kind::Unwritable);
    QVERIFY(!qm::folderExistsAtPath(path(u"file"_s)));
}

void FilesTest::contentsOfFolderAreOneLevelDeep()
{
    make(u"English.lproj/MainMenu.nib/keyedobjects.nib"_s);
    make(u"Info.plist"_s);
    make(u".DS_Store"_s);
    make(u"French.lproj/Localizable.strings"_s);

    const auto names = qm::contentsOfFolderAtPath(m_folder->path());
    QVERIFY(names.ok());
    // The lists are compared item by item, so the order matters too: sorted by character, with the
    // hidden name first. The names "." and ".." and anything from deeper levels stay out.
    QCOMPARE(*names, (QStringList{u".DS_Store"_s, u"English.lproj"_s, u"French.lproj"_s, u"Info.plist"_s}));
}

void FilesTest::contentsOfFolderFailures_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<Failure::Kind>("kind");
    QTest::newRow("nothing") << u"missing"_s << Failure::Kind::NotFound;
    // The same kind that readFile() gives for a folder: something is there, but of the wrong sort
    // for the call.
    QTest::newRow("file") << u"file"_s << Failure::Kind::NotAFile;
}

void FilesTest::contentsOfFolderFailures()
{
    QFETCH(QString, relative);
    QFETCH(Failure::Kind, kind);
    make(u"file"_s);
    const auto names = qm::contentsOfFolderAtPath(path(relative));
    QVERIFY(!names.ok());
    QCOMPARE(names.failure().kind, kind);
}

// Covers all four pairings of file and folder. A plain rename cannot put a file over a folder, a
// folder over a file, or a folder over one that still has contents.
void FilesTest::replaceItem_data()
{
    QTest::addColumn<bool>("oldIsFolder");
    QTest::addColumn<bool>("newIsFolder");
    QTest::newRow("file over file") << false << false;
    QTest::newRow("folder over file") << true << false;
    QTest::newRow("file over folder") << false << true;
    QTest::newRow("folder over folder") << true << true;
}

// A localized nib may be a folder or a file, before and after: the new one is in place and nothing is
// left at the replacement's name.
void FilesTest::replaceItem()
{
    QFETCH(bool, oldIsFolder);
    QFETCH(bool, newIsFolder);
    make(oldIsFolder ? u"fr/Menu.nib/keyedobjects.nib"_s : u"fr/Menu.nib"_s, "old");
    const QString replacement = qm::temporaryPathBeside(path(u"fr/Menu.nib"_s));
    // make() takes names relative to the temporary folder while temporaryPathBeside() gives a full
    // path, so the front part is cut off again. For a new folder the path goes on to a file inside
    // it.
    make(QDir(m_folder->path()).relativeFilePath(replacement) + (newIsFolder ? u"/keyedobjects.nib"_s : QString()), "new");

    QVERIFY(qm::replaceItemAtPath(path(u"fr/Menu.nib"_s), replacement).ok());
    QCOMPARE(*qm::readFile(path(newIsFolder ? u"fr/Menu.nib/keyedobjects.nib"_s : u"fr/Menu.nib"_s)), QByteArray("new"));
    QCOMPARE(*qm::contentsOfFolderAtPath(path(u"fr"_s)), QStringList{u"Menu.nib"_s});
    // A replacement moved into the old folder, not put in its place, would show up here as a
    // second name.
    if (newIsFolder)
        QCOMPARE(*qm::contentsOfFolderAtPath(path(u"fr/Menu.nib"_s)), QStringList{u"keyedobjects.nib"_s});
}

// What a killed run leaves is known by its name, which names the process: a process that has ended
// leaves files and folders that are removed (a link itself, never what it points to); those of a
// running process, this one included, and every other name stay.
void FilesTest::leftoversOfEndedProcessesAreRemoved()
{
    QProcess ended;
    ended.start(u"true"_s, {});
    QVERIFY(ended.waitForStarted());
    // The number has to be read before waitForFinished(), because QProcess reports 0 once the
    // process has ended.
    const QString endedPrefix = u".qmtmp-%1-"_s.arg(ended.processId());
    QVERIFY(ended.waitForFinished());
    QProcess running;
    // Sleeps far longer than the removal takes, so its number belongs to a running process until
    // kill() below.
    running.start(u"sleep"_s, {u"30"_s});
    QVERIFY(running.waitForStarted());
    const QString runningPrefix = u".qmtmp-%1-"_s.arg(running.processId());
#ifdef Q_OS_LINUX
    // Ended, and not yet collected by its parent.
    const pid_t zombie = ::fork();
    // _exit() lets the child go without running exit handlers or writing out buffered output that
    // it copied from the test.
    if (zombie == 0)
        ::_exit(0);
    QVERIFY(zombie > 0);
    // The line reads like "4321 (name) Z 4320". The name may itself hold spaces and brackets, so
    // the search starts from the last ")"; the state letter stands two characters after it. An
    // unreadable line gives '?', which matches no awaited state.
    const auto state = [zombie] {
        QFile stat(u"/proc/%1/stat"_s.arg(zombie));
        const QByteArray line = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && line.size() > close + 2 ? line.at(close + 2) : '?';
    };
    // fork() can return before the child has ended, so the state is polled. Until waitpid() below,
    // the number stays taken and a signal to it would still succeed, so such a check alone would
    // call the process running.
    QTRY_COMPARE(state(), 'Z');
    make(u"lproj/.qmtmp-%1-2b3c"_s.arg(zombie));
#endif

    make(u"outside/mine.strings"_s, "the user's own");
    make(u"lproj/"_s + endedPrefix + u"1a2b"_s, "half a write");
    make(u"lproj/"_s + endedPrefix + u"3c4d.nib/designable.nib"_s);
    QVERIFY(QFile::link(path(u"outside/mine.strings"_s), path(u"lproj/"_s + endedPrefix + u"5e6f"_s)));
    // Names that must survive: digits not followed by a dash, a running process, this process, an
    // ordinary file, and an ended process's prefix that does not stand at the start of the name.
    const QStringList staying = {u".qmtmp-1x2y3z.strings"_s, runningPrefix + u"7g8h"_s,
                                 qm::temporaryNamePrefix() + u"9i0j.xib"_s, u"Localizable.strings"_s,
                                 u"x"_s + endedPrefix + u"1a2b"_s};
    for (const QString &name : staying)
        make(u"lproj/"_s + name);

    qm::removeLeftoversIn(path(u"lproj"_s));
    running.kill();
    running.waitForFinished();
#ifdef Q_OS_LINUX
    QCOMPARE(::waitpid(zombie, nullptr, 0), zombie);
#endif
    // The process numbers differ from run to run, so the order cannot be written down; sorting
    // matches what contentsOfFolderAtPath() returns.
    QStringList sorted = staying;
    sorted.sort();
    QCOMPARE(*qm::contentsOfFolderAtPath(path(u"lproj"_s)), sorted);
    QCOMPARE(*qm::readFile(path(u"outside/mine.strings"_s)), QByteArray("the user's own"));
}

// The first file's name is valid and must not be reported. The second holds the single byte E9,
// which is é in Latin-1 but not valid UTF-8.
void FilesTest::namesOutsideTheFileNameEncodingAreNamed()
{
    make(u"Caf\u00e9.strings"_s);
    const QByteArray latin1 = QFile::encodeName(m_folder->path()) + "/Caf\xe9.strings";
    // A QString cannot carry that raw byte to the disk, so the file is created with the system
    // call.
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // The odd byte is reported as four plain characters, a backslash and "xE9", which keeps the
    // name readable. A missing folder simply gives an empty list.
    QCOMPARE(qm::namesOutsideTheFileNameEncoding(m_folder->path()), QStringList{u"Caf\\xE9.strings"_s});
    QCOMPARE(qm::namesOutsideTheFileNameEncoding(path(u"missing"_s)), QStringList());
}

QM_TEST(FilesTest)
#include "tst_files.moc"
