#pragma once

#include "dictionary/dictionarybackups.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qm {

class DictWindowController;
class UserInterface;

// The kept copies of a browser's dictionary file, newest first with their dates and pair counts;
// Restore puts the selected one back through the browser (the replaced file becomes the newest copy,
// so a restore is undone by restoring that one).
class DictBackupsWindow : public QDialog {
    Q_OBJECT
public:
    DictBackupsWindow(DictWindowController *browser, UserInterface &userInterface, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    QPushButton *restoreButton() const { return m_restoreButton; }
    QLabel *statusField() const { return m_status; }
    // Reads the folder again.
    void reload();
    // Puts back the selected backup; false when none is selected or the restore failed (the user was told).
    bool restoreSelected();

signals:
    // The browser's list now holds a backup's pairs.
    void restored();

private:
    void refreshButton();

    DictWindowController *m_browser;
    UserInterface &m_userInterface;
    QList<DictionaryBackup> m_backups;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace qm
