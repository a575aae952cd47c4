#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace qm {

// What an open panel is asked to show. The texts are already localized.
struct OpenPanelRequest {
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

// An alert with up to three buttons. The texts are already localized.
struct AlertRequest {
    enum Return {
        OtherReturn = -1,
        AlternateReturn = 0,
        DefaultReturn = 1
    };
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
    // One of AlertRequest::Return.
    virtual int runAlert(const AlertRequest &request) = 0;

    // Shows the file selected in the file viewer.
    virtual void revealInFileViewer(const QString &path) = 0;
    // Opens the file with its default application.
    virtual void openFile(const QString &path) = 0;
    // The translation editor becomes the window's first responder, with all its text selected when asked.
    virtual void focusTranslationEditor(bool selectAll) = 0;
};

// Answers from a script, in order, and a record of every request with its exact texts. A request
// that finds no answer of its kind is cancelled (open panels) or gets the alternate button (alerts).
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
    using Request = std::variant<OpenPanelRequest, AlertRequest, Reveal, Open, Focus>;

    // The next open panel returns these paths; none cancels it.
    void answerOpenPanel(std::optional<QStringList> paths) { m_panelAnswers.append(std::move(paths)); }
    void answerOpenPanel(const QString &path) { answerOpenPanel(QStringList{path}); }
    void cancelOpenPanel() { answerOpenPanel(std::nullopt); }
    void answerAlert(int returnCode) { m_alertAnswers.append(returnCode); }
    // Alerts beyond the scripted ones get this answer instead of the alternate button.
    void setDefaultAlertAnswer(std::optional<int> returnCode) { m_defaultAlertAnswer = returnCode; }

    const QList<Request> &requests() const { return m_requests; }
    QList<OpenPanelRequest> openPanels() const { return requestsOf<OpenPanelRequest>(); }
    QList<AlertRequest> alerts() const { return requestsOf<AlertRequest>(); }
    QStringList revealedPaths() const;
    QStringList openedPaths() const;
    qsizetype pendingAnswers() const { return m_panelAnswers.size() + m_alertAnswers.size(); }
    void clearRequests() { m_requests.clear(); }

    std::optional<QStringList> runOpenPanel(const OpenPanelRequest &request) override;
    int runAlert(const AlertRequest &request) override;
    void revealInFileViewer(const QString &path) override { m_requests.append(Reveal{path}); }
    void openFile(const QString &path) override { m_requests.append(Open{path}); }
    void focusTranslationEditor(bool selectAll) override { m_requests.append(Focus{selectAll}); }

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

    QList<std::optional<QStringList>> m_panelAnswers;
    QList<int> m_alertAnswers;
    std::optional<int> m_defaultAlertAnswer;
    QList<Request> m_requests;
};

} // namespace qm
