#pragma once

#include "tests/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

// Scenarios kept as folders of tests/data/scenarios/<kind>/<case>/, inputs and expected outputs
// as files: a test makes one row per case folder, so that a new case is a new folder.
namespace scenariotest {

// Copies a folder tree; false when anything could not be copied.
inline bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
    }
    return true;
}

// The files below a folder, as paths relative to it, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// How a file differs from the expected one, byte for byte; empty when they are the same.
inline QString fileDifference(const QString &expected, const QString &actual)
{
    QFile a(expected);
    QFile b(actual);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return actual + QStringLiteral(": unreadable");
    const QByteArray want = a.readAll();
    const QByteArray got = b.readAll();
    if (want == got)
        return {};
    return actual + QStringLiteral(":\n%1\nexpected:\n%2").arg(QString::fromUtf8(got), QString::fromUtf8(want));
}

// The first difference between two trees of files, byte for byte; empty when they are the same.
inline QString firstDifference(const QString &expected, const QString &actual)
{
    const QStringList wanted = filesBelow(expected);
    const QStringList found = filesBelow(actual);
    if (wanted != found)
        return QStringLiteral("files %1, expected %2").arg(found.join(u' '), wanted.join(u' '));
    for (const QString &name : wanted) {
        if (const QString difference = fileDifference(QDir(expected).filePath(name), QDir(actual).filePath(name));
            !difference.isEmpty())
            return difference;
    }
    return {};
}

// One row per case folder of the kind ("export", "import"), named after the folder, with the
// folder's path in the column "scenario".
inline void addScenarioRows(const QString &kind)
{
    QTest::addColumn<QString>("scenario");
    const QDir folder(qmtest::testDataPath(QStringLiteral("scenarios/") + kind));
    const QStringList cases = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY2(!cases.isEmpty(), qPrintable(folder.path()));
    for (const QString &name : cases)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

} // namespace scenariotest
