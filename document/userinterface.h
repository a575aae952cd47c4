#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <variant>

namespace qm {

// What a panel or an alert asks the user. Scripted answers are keyed by it, so that a question added
// to a flow leaves the answers to the others as they were. Choose… are open panels, Confirm… and
// Offer… alerts with a choice, Report… notices with one button.
enum class Question {
    ChooseFilesToAdd,
    ChoosePreviousVersion,
    ChooseInterfaceFile,
    ChooseTranslationsTable,
    ChooseOriginalsTable,
    ChooseExportFolder,
    ChooseProjectsToOpen,
    ChooseSaveLocation,
    ChooseStringsFilesToImport,
    ChooseApplicationsToImport,
    ChooseGlossariesToImport,
    ChooseTranslationExport,
    ChooseTranslationsToImport,
    ConfirmAddWithoutUnreadableTranslations,
    ConfirmCleanDictionary,
    ConfirmExportWithErrors,
    ConfirmOverwriteLanguageFolder,
    ConfirmDeleteFiles,
    ConfirmOverwriteChangedProject,
    ConfirmRevert,
    ConfirmSaveChanges,
    ConfirmReplaceUnreadableFiles,
    OfferRecovery,
    ReportDictionarySetAside,
    ReportDictionarySaveFailed,
    ReportDictionaryImportProblems,
    ReportOpenFailed,
    ReportRestoreFailed,
    ReportSaveFailed,
    ReportBackupRestoreFailed,
    ReportPretranslation,
    ReportExchange,
    ReportExport,
    ReportReadProblems,
    ReportToolMessages,
};

// The question's name as the code spells it, for messages about a question nobody answered.
QString questionName(Question question);

// What an open panel is asked to show. The texts are already localized.
struct OpenPanelRequest {
    explicit OpenPanelRequest(Question asked)
        : question(asked)
    {
    }
    Question question;
    QString title;
    QString message;
    QString prompt;                // the default button's text; empty for the platform's own
    QString directory;             // starting folder; empty for the panel's choice
    QString fileName;              // preselected name; empty for none
    QStringList allowedExtensions; // compared exactly; empty allows every file
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    bool canCreateDirectories = false;
    bool sheet = false; // attached to the document window rather than modal
};

// What a save panel is asked to show. The texts are already localized.
struct SavePanelRequest {
    explicit SavePanelRequest(Question asked)
        : question(asked)
    {
    }
    Question question;
    QString title;
    QString suggestedPath; // the folder and the file name proposed
    QString fileTypeName;  // what files of the extension are called
    QString extension;     // of the file saved, without the dot
};

// An alert with up to three buttons. The texts are already localized.
struct AlertRequest {
    enum Return {
        OtherReturn = -1,
        AlternateReturn = 0,
        DefaultReturn = 1
    };
    explicit AlertRequest(Question asked)
        : question(asked)
    {
    }
    Question question;
    QString title;
    QString message;
    QString defaultButton;
    QString alternateButton;
    QString otherButton; // a third button, answered by OtherReturn; empty for none
    bool sheet = false;
};

// Every question the document flows ask the user and every request they make of the file viewer and
// the window. The desktop program answers with dialogs, tests and the command-line tool by script.
// Each call returns only once it is answered.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // The chosen paths in the panel's order, or none when the user cancels.
    virtual std::optional<QStringList> runOpenPanel(const OpenPanelRequest &request) = 0;
    // The path where the user wants the file saved, or none when the user cancels.
    virtual std::optional<QString> runSavePanel(const SavePanelRequest &request) = 0;
    // One of AlertRequest::Return.
    virtual int runAlert(const AlertRequest &request) = 0;

    // Shows the file selected in the file viewer.
    virtual void revealInFileViewer(const QString &path) = 0;
    // Opens the file with its default application.
    virtual void openFile(const QString &path) = 0;
    // The translation editor becomes the window's first responder, with all its text selected when asked.
    virtual void focusTranslationEditor(bool selectAll) = 0;
    // The field, editor or table that has the keyboard focus does a text command ("cut", "copy",
    // "paste", "selectAll") itself.
    virtual void editFocusedText(const char *command) = 0;

    // Long work (adding a bundle, an export) tells how far it is: begun with its number of steps,
    // and whether it may stop between two of them without losing anything; then each step done,
    // which answers false once the user asked it to stop; then its end. Where nobody watches (the
    // command-line tool) nothing is shown and nothing stops.
    virtual void beginProgress(const QString &title, qsizetype steps, bool cancellable)
    {
        Q_UNUSED(title);
        Q_UNUSED(steps);
        Q_UNUSED(cancellable);
    }
    virtual bool advanceProgress(qsizetype done)
    {
        Q_UNUSED(done);
        return true;
    }
    virtual void endProgress() {}
};

// Answers from a script keyed by the question, and a record of every request with its exact texts.
// The answers to one question are taken in the order given. A question without an answer is
// recorded as unanswered and gets what Escape gives in a dialog (a cancelled panel, the alternate
// button); an alert with only its default button is a notice and needs no answer.
class ScriptedUserInterface : public UserInterface {
public:
    struct Reveal {
        QString path;
    };
    struct Open {
        QString path;
    };
    struct Focus {
        bool selectAll = false;
    };
    struct Progress {
        QString title;
        qsizetype steps = 0;
        bool cancellable = false;
        qsizetype done = 0; // the last step told
        bool ended = false;
    };
    using Request = std::variant<OpenPanelRequest, SavePanelRequest, AlertRequest, Reveal, Open, Focus, Progress>;

    // The next panel of this question returns these paths (a save panel the first); none cancels it.
    void answer(Question question, std::optional<QStringList> paths) { m_panelAnswers[question].append(std::move(paths)); }
    void answer(Question question, const QString &path) { answer(question, QStringList{path}); }
    void cancel(Question question) { answer(question, std::nullopt); }
    // The next alert of this question gets this AlertRequest::Return.
    void answer(Question question, int returnCode) { m_alertAnswers[question].append(returnCode); }
    // Every alert of this question beyond those answered one by one gets this answer.
    void answerEvery(Question question, int returnCode) { m_standingAlertAnswers[question] = returnCode; }

    const QList<Request> &requests() const { return m_requests; }
    QList<OpenPanelRequest> openPanels() const { return requestsOf<OpenPanelRequest>(); }
    QList<SavePanelRequest> savePanels() const { return requestsOf<SavePanelRequest>(); }
    QList<AlertRequest> alerts() const { return requestsOf<AlertRequest>(); }
    QStringList revealedPaths() const;
    QStringList openedPaths() const;
    QList<AlertRequest> alerts(Question question) const;
    QList<Progress> progresses() const { return requestsOf<Progress>(); }
    // The next cancellable work stops once it has told this many steps done.
    void cancelProgressAfter(qsizetype steps) { m_cancelAfter = steps; }
    // The questions asked that the script had no answer for, in the order asked.
    const QList<Question> &unanswered() const { return m_unanswered; }
    void clearRequests()
    {
        m_requests.clear();
        m_unanswered.clear();
        m_progressAt = -1;
    }

    std::optional<QStringList> runOpenPanel(const OpenPanelRequest &request) override;
    std::optional<QString> runSavePanel(const SavePanelRequest &request) override;
    int runAlert(const AlertRequest &request) override;
    void revealInFileViewer(const QString &path) override { m_requests.append(Reveal{path}); }
    void openFile(const QString &path) override { m_requests.append(Open{path}); }
    void focusTranslationEditor(bool selectAll) override { m_requests.append(Focus{selectAll}); }
    void beginProgress(const QString &title, qsizetype steps, bool cancellable) override;
    bool advanceProgress(qsizetype done) override;
    void endProgress() override;
    void editFocusedText(const char *command) override { Q_UNUSED(command); } // a script has no fields

private:
    template<typename T>
    QList<T> requestsOf() const
    {
        QList<T> found;
        for (const Request &request : m_requests) {
            if (const T *one = std::get_if<T>(&request))
                found.append(*one);
        }
        return found;
    }

    std::map<Question, QList<std::optional<QStringList>>> m_panelAnswers;
    std::map<Question, QList<int>> m_alertAnswers;
    std::map<Question, int> m_standingAlertAnswers;
    QList<Question> m_unanswered;
    QList<Request> m_requests;
    std::optional<qsizetype> m_cancelAfter;
    qsizetype m_progressAt = -1; // the running work's place in m_requests
};

} // namespace qm
