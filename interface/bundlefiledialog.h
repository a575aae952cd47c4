#pragma once

#include <QFileDialog>
#include <QStringList>

namespace qm {

// Qt's own file dialog, in which folders can be chosen like files, as on the Mac: a bundle (a folder
// whose extension is one of the bundle extensions) is chosen, not entered, by a double click or the
// default button; when folders may be chosen too, so is any selected folder.
class BundleFileDialog : public QFileDialog {
    Q_OBJECT
public:
    BundleFileDialog(QWidget *parent, const QString &caption, const QString &directory);

    void setBundleExtensions(const QStringList &extensions) { m_bundleExtensions = extensions; }
    // With ExistingFile or ExistingFiles: folders are answers as well as files.
    void setCanChooseDirectories(bool canChoose) { m_canChooseDirectories = canChoose; }
    // The answer once the dialog was accepted.
    const QStringList &chosenPaths() const { return m_chosen; }

    bool isBundle(const QString &path) const;

public slots:
    void accept() override;

private:
    bool choosesFolders() const { return fileMode() == ExistingFile || fileMode() == ExistingFiles; }
    void enteredDirectory(const QString &path);
    void choose(const QStringList &paths);

    QStringList m_bundleExtensions;
    bool m_canChooseDirectories = false;
    QStringList m_chosen;
};

} // namespace qm
