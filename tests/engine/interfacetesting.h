#pragma once

#include "engine/fileformat.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// What the tests of the two interface-tool roads share: copies of fixtures (the tools write next to
// their sources), environments that pick a road, and a recording tool in front of the real one.
namespace interfacetesting {

constexpr int kLeopard = 0x1058;
constexpr int kTiger = 0x104b;

inline qm::FormatEnvironment environment(int systemVersion)
{
    qm::FormatEnvironment environment;
    environment.ibtoolPath = qmtest::binaryPath(QStringLiteral("ibtool"));
    environment.nibtoolPath = qmtest::binaryPath(QStringLiteral("nibtool"));
    environment.systemVersion = systemVersion;
    return environment;
}

// Copies a file or a folder (a nib may be one) to target, writable.
inline bool copyItem(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isDir()) {
        if (!QFile::copy(source, target))
            return false;
        return QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    if (!QDir().mkpath(target))
        return false;
    const QStringList names = QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : names) {
        if (!copyItem(QDir(source).filePath(name), QDir(target).filePath(name)))
            return false;
    }
    return true;
}

inline QString fixturePath(const QString &relative)
{
    return qmtest::testDataPath(QStringLiteral("engine/interface/") + relative);
}

// The fixture MainMenu.xib in English.lproj and its French previous version, and the dictionary,
// copied into folder.
struct MainMenu {
    QString source;
    QString previous;
    QString dictionary;
};

inline MainMenu copyMainMenu(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("English.lproj"));
    QDir(folder).mkpath(QStringLiteral("French.lproj"));
    MainMenu files{folder + QStringLiteral("/English.lproj/MainMenu.xib"),
                   folder + QStringLiteral("/French.lproj/MainMenu.xib"),
                   folder + QStringLiteral("/English-French.strings")};
    copyItem(fixturePath(QStringLiteral("English.lproj/MainMenu.xib")), files.source);
    copyItem(fixturePath(QStringLiteral("French.lproj/MainMenu.xib")), files.previous);
    copyItem(fixturePath(QStringLiteral("English-French.strings")), files.dictionary);
    return files;
}

inline QStringList namesIn(const QString &folder)
{
    return qm::contentsOfFolderAtPath(folder).toOptional().value_or(QStringList());
}

inline QStringList baseWords(const qm::LocFile &file)
{
    QStringList words;
    for (const qm::LocEntry *entry : file.allEntries())
        words.append(qm::wordText(entry->baseWord()));
    return words;
}

// A tool that records the arguments of every run and the names in its working folder after it, then
// hands its output on, in two pieces with a pause between them when splitAt is given.
class RecordingTool {
public:
    RecordingTool(const QString &folder, const QString &realTool, qsizetype splitAt = -1)
        : m_path(folder + QStringLiteral("/recording-tool"))
        , m_log(folder + QStringLiteral("/recording.log"))
    {
        QString script = QStringLiteral(
            "#!/bin/sh\n"
            "{ echo run; for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done; } >> '@LOG@'\n"
            "out=$(mktemp)\n"
            "'@REAL@' \"$@\" > \"$out\"\n"
            "rc=$?\n"
            "ls -A | sed 's/^/file /' >> '@LOG@'\n");
        if (splitAt >= 0)
            script += QStringLiteral("head -c @SPLIT@ \"$out\"\nsleep 0.3\ntail -c +@NEXT@ \"$out\"\n")
                          .replace(QStringLiteral("@SPLIT@"), QString::number(splitAt))
                          .replace(QStringLiteral("@NEXT@"), QString::number(splitAt + 1));
        else
            script += QStringLiteral("cat \"$out\"\n");
        script += QStringLiteral("rm -f \"$out\"\nexit $rc\n");
        script.replace(QStringLiteral("@LOG@"), m_log).replace(QStringLiteral("@REAL@"), realTool);
        m_ready = qm::writeFileAtomically(m_path, script.toUtf8()).ok()
                  && QFile::setPermissions(m_path, QFile::permissions(m_path) | QFileDevice::ExeOwner);
    }

    bool isReady() const { return m_ready; }
    const QString &path() const { return m_path; }

    struct Run {
        QStringList arguments;
        QStringList namesAfter; // in the working folder, once the real tool had finished
    };
    QList<Run> runs() const
    {
        QList<Run> runs;
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            return runs;
        for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
            if (line == QStringLiteral("run"))
                runs.append(Run());
            else if (line.startsWith(QStringLiteral("arg ")) && !runs.isEmpty())
                runs.last().arguments.append(line.mid(4));
            else if (line.startsWith(QStringLiteral("file ")) && !runs.isEmpty())
                runs.last().namesAfter.append(line.mid(5));
        }
        return runs;
    }

private:
    QString m_path;
    QString m_log;
    bool m_ready = false;
};

} // namespace interfacetesting
