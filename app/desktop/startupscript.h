#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

class DocumentWindow;

// The command-line options that script a start, for automation and the program's own tests:
//   --recovery restore|discard|later   answers the offer of each document an earlier run left
//                                      unsaved, instead of asking
//   --set-title TEXT                   gives the first document that title, as an edit of the user's
//   --mark-done KEY                    marks the first document's entries of that key done, as the
//                                      translator finishing them does
struct StartupScript {
    std::optional<int> recoveryAnswer; // an AlertRequest::Return
    std::optional<QString> title;
    std::optional<QString> doneKey;

    // Takes the options out of the arguments; an unknown recovery answer decides later, losing nothing.
    static StartupScript takeFrom(QStringList &arguments);
    void applyTo(DocumentWindow &window) const;
};

} // namespace qm
