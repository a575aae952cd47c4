#pragma once

#include "document/projectfileguard.h"

#include <QObject>
#include <QString>

#include <optional>

namespace qm {

class MyDocument;
class UserInterface;

// Saving one project document: Save, Save As, Revert to Saved and the question over unsaved changes
// before it closes. It knows the document's project file (guarded against another program's
// changes) and its untitled name, and asks everything through the user interface.
class SaveFlow : public QObject {
    Q_OBJECT
public:
    // `filePath` is the project file the document was read from; empty for a new document.
    SaveFlow(MyDocument &document, const QString &filePath, UserInterface &userInterface, QObject *parent = nullptr);

    const QString &filePath() const { return m_filePath; }
    // The title bar's name: the file's name, else the untitled name given by the owner.
    QString displayName() const;
    void setUntitledName(const QString &name);

    // False when the user cancels the save panel or the save fails.
    bool save();
    bool saveAs();
    // After the user's confirmation; false when nothing was read back.
    bool revertDocumentToSaved();
    // Asks about unsaved changes; true when the document may close (saved or discarded).
    bool shouldClose();

signals:
    // The file path or the untitled name changed.
    void displayNameChanged();
    // The document was saved under a path (for the recent documents).
    void savedAs(const QString &path);
    // The document holds the saved version again, its languages included.
    void reverted();
    // Closing, the user chose not to save: the changes are not wanted, nor any copy of them.
    void changesDiscarded(qm::MyDocument *document);

private:
    // Through the guard; none when the write failed (the user was told).
    std::optional<ProjectFileGuard::SaveOutcome> writeTo(const QString &path);

    MyDocument &m_document;
    UserInterface &m_userInterface;
    QString m_filePath;
    QString m_untitledName;
    ProjectFileGuard m_guard;
};

} // namespace qm
