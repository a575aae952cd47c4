#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace qm {

class LocFile;

// What is left to do: the entries not marked done, of all of them.
struct Progress {
    qsizetype left = 0;
    qsizetype total = 0;
};

Progress progressOf(const LocFile &file);
Progress progressOf(const std::vector<std::unique_ptr<LocFile>> &files);

// The status line of a document window, in the interface's language: what is left in the file
// shown (none for none) and in the whole project ("12 of 340 left in MainMenu.xib · 1,204 of
// 20,000 in the project"); empty for a project without files.
QString progressSummary(const LocFile *shown, const std::vector<std::unique_ptr<LocFile>> &files);

} // namespace qm
