#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace qm {

// The strings files that the program exchanges with an interface tool for one interface file. They are
// made in a private temporary folder, never beside the interface file: a run killed in mid-export would
// leave them in the user's bundle, where the next add would take them for sources. Their names are
// short and fixed ("1.strings", "2.strings", ...), so that an interface file's long name does not grow
// past the system's limit. The tool is given their full paths. The folder goes when this object ends
// (one that a killed run left is a leftover of ours); the files at the paths handed out may go sooner.
class ToolStringsFiles {
public:
    ToolStringsFiles();
    ~ToolStringsFiles();
    ToolStringsFiles(const ToolStringsFiles &) = delete;
    ToolStringsFiles &operator=(const ToolStringsFiles &) = delete;

    // A path of its own for one more strings file; empty when the private folder could not be made.
    QString newPath();
    // Removes whatever stands at the paths handed out so far.
    void removeAll();

private:
    QTemporaryDir m_folder;
    QStringList m_paths;
    int m_made = 0;
};

// The name of a file without its last extension, as the tools' customary names use it
// ("MainMenu.nib" -> "MainMenu", "a.b.xib" -> "a.b"; ".xib" and "Menu" stay).
QString nameWithoutExtension(const QString &fileName);

} // namespace qm
