#pragma once

#include "app/formatenvironment.h"
#include "app/qmcontroller.h"
#include "document/userinterface.h"
#include "engine/locfile.h"
#include "interface/documentcontroller.h"
#include "interface/documentwindow.h"
#include "interface/locfiletableview.h"
#include "platform/defaultstable.h"
#include "platform/userdefaults.h"
#include "tests/scenariofolders.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace desktoptest {

using scenariotest::copyFolder;

// The desktop program's parts as it puts them together, with settings of their own, the stand-in
// interface tools and scripted answers in place of dialogs.
struct Desktop {
    explicit Desktop(const QString &settingsPath)
        : defaults(settingsPath)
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
    }

    qm::UserDefaults defaults;
    qm::ScriptedUserInterface dialogs;
    std::unique_ptr<qm::QMController> controller;
    std::unique_ptr<qm::DocumentController> documents;
};

// A desktop program set to French on settings of its own in a new temporary folder: what a window
// test's init() makes; stopDesktop() in its cleanup() takes the program down before its folder.
inline void startFrenchDesktop(std::unique_ptr<QTemporaryDir> &folder, std::unique_ptr<Desktop> &desktop)
{
    folder = std::make_unique<QTemporaryDir>();
    desktop = std::make_unique<Desktop>(folder->filePath(QStringLiteral("settings.ini")));
    desktop->defaults.setValue(qm::settings::targetLanguage, 3); // French
}

inline void stopDesktop(std::unique_ptr<QTemporaryDir> &folder, std::unique_ptr<Desktop> &desktop)
{
    desktop.reset();
    folder.reset();
}

inline QString exampleBundle()
{
    return QStringLiteral(QM_SOURCE_DIR "/examples/Sample.app");
}

// Adds the bundle through the Add File panel (the bundle as its own previous version) and selects
// the file of that name in the file list; false when the file did not appear in time.
inline bool addBundleAndSelectFile(Desktop &desktop, qm::DocumentWindow &window, const QString &bundle,
                                   const QString &fileName)
{
    desktop.dialogs.answer(qm::Question::ChooseFilesToAdd, bundle);
    desktop.dialogs.answer(qm::Question::ChoosePreviousVersion, bundle);
    window.action(QStringLiteral("actionAddFile"))->trigger();
    for (int waited = 0; window.fileListModel().rowCount() == 0 && waited < 5000; waited += 50)
        QTest::qWait(50);
    for (int row = 0; row < window.fileListModel().rowCount(); ++row) {
        if (window.fileListModel().fileAt(row)->fileName() == fileName) {
            window.fileTable()->selectRow(row);
            return true;
        }
    }
    return false;
}

} // namespace desktoptest
