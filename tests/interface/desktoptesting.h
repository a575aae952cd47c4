#pragma once

#include "app/formatenvironment.h"
#include "app/qmcontroller.h"
#include "document/userinterface.h"
#include "interface/documentcontroller.h"
#include "platform/userdefaults.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace desktoptest {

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

// The desktop program's parts as it puts them together, with settings of their own, the stand-in
// interface tools and scripted answers in place of dialogs.
struct Desktop {
    explicit Desktop(const QString &settingsPath) : defaults(settingsPath)
    {
        qm::QMController::initialize(defaults);
        controller = std::make_unique<qm::QMController>(defaults);
        makeDocuments();
    }

    // A new run of the program on the same settings.
    void makeDocuments()
    {
        documents = std::make_unique<qm::DocumentController>(defaults, dialogs, controller->bundleFileTypes());
        const QString tools = QFileInfo(qmtest::binaryPath(QStringLiteral("ibtool"))).path();
        documents->setFormatEnvironmentSource([this, tools] { return qm::formatEnvironmentFromDefaults(defaults, tools); });
        documents->setSavePanel([this](const QString &suggested) {
            suggestedSavePaths.append(suggested);
            return savePath.isEmpty() ? std::nullopt : std::optional<QString>(savePath);
        });
    }

    qm::UserDefaults defaults;
    qm::ScriptedUserInterface dialogs;
    std::unique_ptr<qm::QMController> controller;
    std::unique_ptr<qm::DocumentController> documents;
    QString savePath;
    QStringList suggestedSavePaths;
};

inline QString exampleBundle()
{
    return QStringLiteral(QM_SOURCE_DIR "/examples/Sample.app");
}

} // namespace desktoptest
