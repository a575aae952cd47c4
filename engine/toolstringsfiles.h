#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qm {

// The strings files that the program exchanges with an interface tool for one interface file. They are
// made beside it when its folder can be written, else in a private temporary folder (a source in an
// installed bundle or on a mounted disk image), and the tool is given their full paths. A name that is
// taken is never used: the next free one is chosen, so no file of the user's is overwritten, and only the
// files at the chosen names are removed, at the latest when this object ends.
class ToolStringsFiles {
public:
    explicit ToolStringsFiles(const QString &interfaceFilePath);
    ~ToolStringsFiles();
    ToolStringsFiles(const ToolStringsFiles &) = delete;
    ToolStringsFiles &operator=(const ToolStringsFiles &) = delete;

    // A free path for a file customarily named `fileName`; empty when none can be had.
    QString newPath(const QString &fileName);
    // How a tool working in the interface file's folder is told of `path`: by name beside the file.
    QString argumentFor(const QString &path) const;
    bool isPrivate() const { return m_private != nullptr; }
    // Removes whatever stands at the paths handed out so far.
    void removeAll();

private:
    QString m_folder; // where the files go: beside the interface file or the private folder
    QString m_interfaceFolder;
    std::unique_ptr<QTemporaryDir> m_private;
    QStringList m_paths;
};

// `name` with "-2", "-3", ... put in front of its extension until nothing stands at that name in `folder`;
// empty when no free name is found.
QString freeFilePath(const QString &folder, const QString &name);

// The name of a file without its last extension, as the tools' customary names use it
// ("MainMenu.nib" -> "MainMenu", "a.b.xib" -> "a.b"; ".xib" and "Menu" stay).
QString nameWithoutExtension(const QString &fileName);

} // namespace qm
