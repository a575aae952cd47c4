/*
 * Builds the desktop program's objects, joins them by signals, opens the first documents and runs
 * the event loop. The command line is consumed in stages: help and version, Qt's own options, the
 * screenshot folder, the start-up script, then a check for unknown options, after which the
 * remaining words are project paths. Objects are declared so that later ones can hold references
 * to earlier ones. Recovered documents open before named ones, and an untitled one is made when
 * neither gave a window.
 */
#include "app/formatenvironment.h"
#include "app/leftovers.h"
#include "app/desktop/commandline.h"
#include "app/desktop/screenshots.h"
#include "app/desktop/startupscript.h"
#include "app/qmcontroller.h"
#include "app/standintoolsfolder.h"
#include "document/autosavedriver.h"
#include "document/recoverystore.h"
#include "interface/dictbrowserwindowkeeper.h"
#include "interface/documentcontroller.h"
#include "interface/preferencewindow.h"
#include "interface/qtuserinterface.h"
#include "interface/recoveryoffer.h"
#include "platform/userdefaults.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qm;

int main(int argc, char **argv)
{
    // Collected by hand because QCoreApplication::arguments() needs an application object, which
    // does not exist yet.
    QStringList commandLine;
    for (int i = 0; i < argc; ++i)
        commandLine.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<int> answered = DesktopCommandLine::answerHelpOrVersion(commandLine))
        return *answered;

    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"Quillmere"_s);
    QApplication::setApplicationName(u"Quillmere"_s);
    // Windows are hidden, not destroyed, when they close: the documents decide when to quit.
    QApplication::setQuitOnLastWindowClosed(false);

    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QMController::initialize(defaults);
    removeLeftoversOfKilledRuns();
    QMController controller(defaults);
    const QString standInTools = standInToolsFolder();
    controller.setFormatEnvironment(formatEnvironmentFromDefaults(defaults, standInTools));

    QtUserInterface dialogs;
    RecoveryStore recovery;
    // Declared before the document controller, which is given its address: locals are destroyed in
    // reverse order, so the driver outlives the documents.
    AutosaveDriver autosave(defaults, recovery);
    DocumentController documents(defaults, dialogs, controller.bundleFileTypes());
    documents.setAutosaveDriver(&autosave);
    // The documents get a function instead of a value: each call reads the defaults as they are
    // then, while the controller above was given one snapshot.
    documents.setFormatEnvironmentSource([&defaults, standInTools] { return formatEnvironmentFromDefaults(defaults, standInTools); });

    DictBrowserWindowKeeper browserWindows(defaults, controller.bundleFileTypes(), &dialogs);
    QObject::connect(&controller, &QMController::showDictBrowserWindow, &browserWindows,
                     &DictBrowserWindowKeeper::showDictBrowserWindow);

    std::unique_ptr<PreferenceWindow> preferences;
    QObject::connect(&controller, &QMController::showPreferenceWindowRequested, &controller,
                     [&preferences, &defaults](PrefWinController *preferenceController) {
                         // The window is made on the first request and its pop-ups are connected
                         // once; later requests just show it again, so the pop-ups are not filled
                         // and bound twice.
                         if (!preferences) {
                             preferences = std::make_unique<PreferenceWindow>(defaults);
                             preferenceController->windowDidLoad(&preferences->languageFromPp(), &preferences->languageToPp());
                         }
                         preferences->showWindow();
                     });
    QObject::connect(&documents, &DocumentController::preferencesRequested, &controller,
                     [&controller] { controller.showPreferenceWindow(); });
    QObject::connect(&documents, &DocumentController::dictionaryBrowserRequested, &controller,
                     [&controller](const QString &base, const QString &target) { controller.showDictBrowserForBase(base, target); });
    QObject::connect(&documents, &DocumentController::quitRequested, &app, [&documents] {
        // When closeAll gives false the program keeps running.
        if (documents.closeAll())
            QCoreApplication::quit();
    });
    QObject::connect(&documents, &DocumentController::lastWindowClosed, &app, &QCoreApplication::quit);

    // "--screenshots FOLDER": pictures of the windows for review, then the program ends.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString screenshotFolder;
    // Takes the option and its value out together: "--screenshots out a.qmproj" leaves "a.qmproj"
    // with the folder "out". Without a value the option stays in the list and is refused below
    // with status 2.
    if (const qsizetype at = arguments.indexOf(u"--screenshots"_s); at >= 0 && at + 1 < arguments.size()) {
        screenshotFolder = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    // Must come before the check for unknown options, which would otherwise refuse the script's
    // own options.
    const StartupScript script = StartupScript::takeFrom(arguments);
    if (const std::optional<int> refused = DesktopCommandLine::refuseUnknownOptions(arguments))
        return *refused;

    bool opened = false;
    // Documents an earlier run left unsaved come first: the command line may name one of them again.
    if (screenshotFolder.isEmpty()) {
        ScriptedUserInterface scriptedAnswers;
        if (script.recoveryAnswer)
            scriptedAnswers.answerEvery(Question::OfferRecovery, *script.recoveryAnswer);
        UserInterface &answers = script.recoveryAnswer ? static_cast<UserInterface &>(scriptedAnswers) : dialogs;
        for (DocumentWindow *window : offerRecoveredDocuments(recovery, documents, answers)) {
            window->show();
            opened = true;
        }
    }
    for (const QString &argument : std::as_const(arguments)) {
        // Words that are not existing files are passed over without a message; if nothing else
        // opens, the untitled document below still appears.
        if (!QFileInfo(argument).isFile())
            continue;
        if (DocumentWindow *window = documents.openDocument(argument)) {
            window->show();
            opened = true;
        }
    }
    if (!opened && controller.applicationShouldOpenUntitledFile())
        documents.newDocument()->show();
    // The first window may hold a recovered document, since those are opened before the named
    // ones.
    if (!documents.windows().isEmpty())
        script.applyTo(*documents.windows().first());
    if (!screenshotFolder.isEmpty()) {
        // Deferred until the event loop runs, because QCoreApplication::exit has no effect before
        // exec. Capturing by reference is fine here: main's locals live until exec returns. The
        // request for the preferences window is what fills `preferences`, through the connection
        // made above, hence the null check before saving.
        QTimer::singleShot(0, &app, [&] {
            controller.showPreferenceWindow();
            const bool saved = preferences && saveScreenshots(*documents.windows().first(), *preferences, screenshotFolder);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    const int status = QApplication::exec();
    // The window goes while the application object, the defaults and the controller it was
    // connected to still exist.
    preferences.reset();
    return status;
}
