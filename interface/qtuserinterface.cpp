#include "interface/qtuserinterface.h"

#include "document/pathnames.h"
#include "engine/localizedstrings.h"
#include "interface/bundlefiledialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace qm {

QStringList QtUserInterface::nameFilters(const QStringList &extensions)
{
    if (extensions.isEmpty())
        return {localizedString(u"All Files"_s) + u" (*)"_s};
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(u"*."_s + extension);
    // The extensions "strings" and "nib" give one filter ending in "(*.strings *.nib)".
    return {localizedString(u"Acceptable Files"_s) + u" ("_s + patterns.join(u' ') + u')'};
}

QWidget *QtUserInterface::dialogParent() const
{
    return m_window ? m_window.data() : QApplication::activeWindow();
}

std::optional<QStringList> QtUserInterface::runOpenPanel(const OpenPanelRequest &request)
{
    BundleFileDialog dialog(dialogParent(), request.title.isEmpty() ? request.message : request.title, request.directory);
    dialog.setWindowModality(request.sheet ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.canChooseDirectories && !request.canChooseFiles)
        dialog.setFileMode(QFileDialog::Directory);
    else
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setBundleExtensions(request.allowedExtensions);
    dialog.setCanChooseDirectories(request.canChooseDirectories);
    if (!request.canChooseDirectories)
        dialog.setNameFilters(nameFilters(request.allowedExtensions));
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.message.isEmpty() && !request.title.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, request.message);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList chosen;
    for (const QString &path : dialog.chosenPaths()) {
        // The extension filter of the dialog can be typed around: apply it once more.
        if (request.allowedExtensions.isEmpty() || request.allowedExtensions.contains(pathExtension(path))
            || request.canChooseDirectories)
            chosen.append(path);
    }
    return chosen;
}

std::optional<QString> QtUserInterface::runSavePanel(const SavePanelRequest &request)
{
    const QString filter = request.fileTypeName + u" (*."_s + request.extension + u')';
    const QString path = QFileDialog::getSaveFileName(dialogParent(), request.title, request.suggestedPath, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

int QtUserInterface::runAlert(const AlertRequest &request)
{
    QMessageBox box(dialogParent());
    box.setWindowModality(request.sheet ? Qt::WindowModal : Qt::ApplicationModal);
    // A notice that only tells (a Report… question) is no warning.
    const bool notice = request.alternateButton.isEmpty() && questionName(request.question).startsWith(u"Report"_s);
    box.setIcon(notice ? QMessageBox::Information : QMessageBox::Warning);
    box.setText(request.title);
    box.setInformativeText(request.message);
    QPushButton *defaultButton = box.addButton(request.defaultButton.isEmpty() ? localizedString(u"OK"_s) : request.defaultButton,
                                               QMessageBox::AcceptRole);
    QPushButton *alternateButton = nullptr;
    if (!request.alternateButton.isEmpty())
        alternateButton = box.addButton(request.alternateButton, QMessageBox::RejectRole);
    QPushButton *otherButton = nullptr;
    if (!request.otherButton.isEmpty())
        otherButton = box.addButton(request.otherButton, QMessageBox::DestructiveRole);
    box.setDefaultButton(defaultButton);
    if (alternateButton)
        box.setEscapeButton(alternateButton);
    box.exec();
    if (box.clickedButton() == defaultButton)
        return AlertRequest::DefaultReturn;
    if (otherButton && box.clickedButton() == otherButton)
        return AlertRequest::OtherReturn;
    return alternateButton ? int(AlertRequest::AlternateReturn) : int(AlertRequest::DefaultReturn);
}

void QtUserInterface::revealInFileViewer(const QString &path)
{
    // Opens the folder that holds the file; the file itself isn't selected in it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(deletingLastPathComponent(path)));
}

void QtUserInterface::openFile(const QString &path)
{
    // fromLocalFile() keeps characters such as # in a file name from being read as URL syntax.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace qm
