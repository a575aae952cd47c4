#pragma once

#include "document/userinterface.h"

#include <QPointer>
#include <QWidget>

namespace qm {

// The questions of the document flows as Qt dialogs: file dialogs for the open and save panels, message
// boxes for the alerts, the desktop's file manager and default applications for reveal and open.
// A sheet is a dialog modal to the window it belongs to. Every dialog opens over its window: the one
// given, else the active window.
class QtUserInterface : public UserInterface {
public:
    explicit QtUserInterface(QWidget *window = nullptr)
        : m_window(window)
    {
    }
    void setWindow(QWidget *window) { m_window = window; }

    std::optional<QStringList> runOpenPanel(const OpenPanelRequest &request) override;
    std::optional<QString> runSavePanel(const SavePanelRequest &request) override;
    int runAlert(const AlertRequest &request) override;
    void revealInFileViewer(const QString &path) override;
    void openFile(const QString &path) override;
    // The window does this itself.
    void focusTranslationEditor(bool selectAll) override { Q_UNUSED(selectAll); }
    void editFocusedText(const char *command) override { Q_UNUSED(command); }

    // The name filter of a list of extensions, "All files" for none.
    static QStringList nameFilters(const QStringList &extensions);

private:
    QWidget *dialogParent() const;

    QPointer<QWidget> m_window;
};

} // namespace qm
