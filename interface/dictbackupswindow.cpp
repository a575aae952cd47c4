/*
 * Lists the kept copies of the browser's dictionary file and restores the selected one. The rows
 * and m_backups are filled together in reload(), so a row number serves as an index into both. A
 * restore runs through the browser, then reads the list again, because the replaced file has
 * become a copy itself, and at last tells listeners through restored(). Failures go to the user as
 * an alert, success to the status line.
 */
#include "interface/dictbackupswindow.h"

#include "dictionary/dictwindowcontroller.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

enum Column {
    DateColumn,
    PairsColumn
};

QString shownTime(const QDateTime &time)
{
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

DictBackupsWindow::DictBackupsWindow(DictWindowController *browser, UserInterface &userInterface, QWidget *parent)
    : QDialog(parent)
    , m_browser(browser)
    , m_userInterface(userInterface)
{
    setObjectName(u"dictBackupsWindow"_s);
    setWindowTitle(localizedString(u"Backups of %1"_s).arg(m_browser->name()));
    auto *layout = new QVBoxLayout(this);
    auto *explanation = new QLabel(localizedString(u"A copy of the dictionary is kept each time it is replaced; the "
                                                   "last ten stay. Restoring one keeps the current file as a copy too."_s),
                                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"backupsList"_s);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({localizedString(u"Date"_s), localizedString(u"Pairs"_s)});
    m_list->header()->setSectionResizeMode(DateColumn, QHeaderView::Stretch);
    layout->addWidget(m_list);

    m_status = new QLabel(this);
    m_status->setObjectName(u"backupsStatusField"_s);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role leaves the dialog open after a click, so the outcome can be read in the
    // status line.
    m_restoreButton = buttons->addButton(localizedString(u"Restore"_s), QDialogButtonBox::ActionRole);
    m_restoreButton->setObjectName(u"restoreBackupButton"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_restoreButton, &QPushButton::clicked, this, &DictBackupsWindow::restoreSelected);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &DictBackupsWindow::refreshButton);
    connect(m_list, &QTreeWidget::itemActivated, this, &DictBackupsWindow::restoreSelected);
    layout->addWidget(buttons);

    resize(420, 320);
    // Comes last because it fills the list and sets the status text and the button, which must
    // exist by then.
    reload();
}

void DictBackupsWindow::reload()
{
    m_backups = DictionaryBackups(m_browser->path()).backups();
    m_list->clear();
    for (const DictionaryBackup &backup : std::as_const(m_backups)) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(DateColumn, shownTime(backup.time));
        item->setText(PairsColumn, backup.pairCount ? QLocale().toString(*backup.pairCount) : localizedString(u"unreadable"_s));
        item->setTextAlignment(PairsColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Written just for an empty list; with copies present the earlier status text stays.
    if (m_backups.isEmpty())
        m_status->setText(localizedString(u"No copies are kept yet: one is made the first time the file is replaced."_s));
    refreshButton();
}

bool DictBackupsWindow::restoreSelected()
{
    // The current item can remain current after it is deselected, so both are asked for; otherwise
    // a row that is not highlighted could be restored.
    const int row = m_list->currentItem() && m_list->currentItem()->isSelected()
                        ? m_list->indexOfTopLevelItem(m_list->currentItem())
                        : -1;
    if (row < 0 || row >= m_backups.size())
        return false;
    // Taken by value, since reload() replaces m_backups before the time is shown.
    const DictionaryBackup chosen = m_backups.at(row);
    // The browser counts backups from 1: the top row, 0, is backup 1.
    const Status done = m_browser->restoreBackup(row + 1);
    if (!done) {
        AlertRequest request(Question::ReportBackupRestoreFailed);
        request.title = localizedString(u"The backup could not be restored."_s);
        request.message = done.failure().describe();
        request.defaultButton = localizedString(u"OK"_s);
        request.sheet = true;
        m_userInterface.runAlert(request);
        return false;
    }
    // Goes before the status text, which reload() would overwrite if the list came out empty.
    reload();
    m_status->setText(localizedString(u"The copy of %1 is back; the file it replaced is the newest copy."_s).arg(shownTime(chosen.time)));
    emit restored();
    return true;
}

void DictBackupsWindow::refreshButton()
{
    // Called on selection changes and after a reload, since clearing the list also drops the
    // selection.
    m_restoreButton->setEnabled(!m_backups.isEmpty() && !m_list->selectedItems().isEmpty());
}

} // namespace qm
