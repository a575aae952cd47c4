#pragma once

#include "document/mydocument.h"
#include "document/userinterface.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "platform/userdefaults.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

// What the tests of the document flows share: a document of English (1) to Japanese (2) with its own
// settings file, a scripted user, and files laid out in a temporary folder.
namespace flowtesting {

inline QString makeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    return qm::writeFileAtomically(path, bytes) ? path : QString();
}

inline QString makeFolder(const QString &path)
{
    return QDir().mkpath(path) ? path : QString();
}

inline QStringList fileNames(const qm::MyDocument &document)
{
    QStringList names;
    for (const auto &file : document.files())
        names.append(file->fileName());
    return names;
}

// The title of the project file at `path` as a document reads it back.
inline QString titleInProject(qm::UserDefaults &defaults, const QString &path)
{
    qm::MyDocument document(defaults);
    return document.readFromFile(path) ? document.title() : QStringLiteral("(unreadable)");
}

struct Fixture {
    Fixture()
        : defaults(dir.filePath(QStringLiteral("defaults.ini")))
    {
        qm::registerDefaultsTable(defaults);
        document = std::make_unique<qm::MyDocument>(defaults);
        qm::FormatEnvironment environment;
        environment.ibtoolPath = qmtest::binaryPath(QStringLiteral("ibtool"));
        environment.nibtoolPath = qmtest::binaryPath(QStringLiteral("nibtool"));
        document->setFormatEnvironment(environment);
        // Each test starts without a dictionary of the pair.
        QFile::remove(*document->dictionaryPath());
        QFile::remove(*document->dictionaryPath() + QStringLiteral(".new"));
    }
    QString path(const QString &relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
    qm::UserDefaults defaults;
    qm::ScriptedUserInterface ui;
    std::unique_ptr<qm::MyDocument> document;
};

} // namespace flowtesting
