#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qm {

// The strings files that the program exchanges with an interface tool for one interface file. They are
// made in a private temporary folder, never beside the interface file: a run killed in mid-export would
// leave them in the user's bundle, where the next add would take them for sources. The tool is given
// their full paths. The folder goes when this object ends; the files at the paths handed out may go
// sooner.
class ToolStringsFiles {
public:
    ToolStringsFiles();
    ~ToolStringsFiles();
    ToolStringsFiles(const ToolStringsFiles &) = delete;
    ToolStringsFiles &operator=(const ToolStringsFiles &) = delete;

    // A free path for a file customarily named `fileName`; empty when none can be had.
    QString newPath(const QString &fileName);
    // Removes whatever stands at the paths handed out so far.
    void removeAll();

private:
    QTemporaryDir m_folder;
    QStringList m_paths;
};

// `name` with "-2", "-3", ... put in front of its extension until nothing stands at that name in `folder`;
// empty when no free name is found.
QString freeFilePath(const QString &folder, const QString &name);

// The name of a file without its last extension, as the tools' customary names use it
// ("MainMenu.nib" -> "MainMenu", "a.b.xib" -> "a.b"; ".xib" and "Menu" stay).
QString nameWithoutExtension(const QString &fileName);

} // namespace qm
