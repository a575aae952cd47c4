#include "interface/bundlefiledialog.h"

#include "document/pathnames.h"

#include <QFileInfo>

namespace qm {

BundleFileDialog::BundleFileDialog(QWidget *parent, const QString &caption, const QString &directory)
    : QFileDialog(parent, caption, directory)
{
    // A platform dialog would only ever enter a folder.
    setOption(QFileDialog::DontUseNativeDialog, true);
    connect(this, &QFileDialog::filesSelected, this, [this](const QStringList &files) { m_chosen = files; });
    connect(this, &QFileDialog::directoryEntered, this, &BundleFileDialog::enteredDirectory);
}

bool BundleFileDialog::isBundle(const QString &path) const
{
    const QFileInfo info(path);
    return info.isDir() && m_bundleExtensions.contains(pathExtension(path));
}

void BundleFileDialog::accept()
{
    if (!choosesFolders()) {
        QFileDialog::accept();
        return;
    }
    const QStringList files = selectedFiles();
    bool anyFolder = false;
    bool allChoosable = true;
    for (const QString &path : files) {
        const QFileInfo info(path);
        if (info.isDir()) {
            anyFolder = true;
            allChoosable = allChoosable && (m_canChooseDirectories || isBundle(path));
        } else {
            allChoosable = allChoosable && info.exists();
        }
    }
    // Plain folders are entered and missing names warned of, as the dialog does.
    if (!anyFolder || !allChoosable) {
        QFileDialog::accept();
        return;
    }
    choose(files);
}

// A double click opens a folder before anyone can ask: a bundle is stepped out of again and chosen.
void BundleFileDialog::enteredDirectory(const QString &path)
{
    if (!choosesFolders() || !isBundle(path))
        return;
    const QFileInfo bundle(path);
    setDirectory(bundle.absolutePath());
    selectFile(bundle.fileName());
    choose({bundle.absoluteFilePath()});
}

void BundleFileDialog::choose(const QStringList &paths)
{
    m_chosen = paths;
    QDialog::accept();
}

} // namespace qm
