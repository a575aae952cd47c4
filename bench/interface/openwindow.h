#pragma once

#include "document/mydocument.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"
#include "engine/locfile.h"
#include "interface/documentwindow.h"
#include "interface/locfiletableview.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A document window showing one strings file made of `text`, its first file selected, as a
// translator has it open; `prepare` may change the file's entries before the window shows them.
struct OpenWindow {
    explicit OpenWindow(const QString &text, const std::function<void(qm::LocFile &)> &prepare = {})
        : defaults(folder.filePath(QStringLiteral("settings.ini")))
    {
        const QString path = folder.filePath(QStringLiteral("Localizable.strings"));
        (void)qm::writeFileAtomically(path, text.toUtf8());
        auto document = std::make_unique<qm::MyDocument>(defaults);
        qm::FormatEnvironment environment;
        environment.plistHeader = qm::plistHeader();
        std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(path, {}, {}, environment);
        if (prepare)
            prepare(*file);
        document->appendFile(std::move(file));
        window = std::make_unique<qm::DocumentWindow>(std::move(document), QString(), defaults, dialogs, QStringList());
        window->window()->resize(1200, 800);
        window->show();
        window->fileTable()->selectRow(0);
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    qm::UserDefaults defaults;
    qm::ScriptedUserInterface dialogs;
    std::unique_ptr<qm::DocumentWindow> window;
};
