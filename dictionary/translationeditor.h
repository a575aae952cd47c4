#pragma once

#include <QString>

namespace qm {

// What the dictionary panel needs of the document window's translation editor to put a chosen
// translation into it undoably; the window's text view provides it.
class TranslationEditor {
public:
    virtual ~TranslationEditor() = default;
    virtual bool isEditable() const = 0;
    // Makes the coming replacement of the whole text undoable, attributes included.
    virtual void setAllTextToUndoManager() = 0;
    // Replaces the whole text.
    virtual void setString(const QString &text) = 0;
};

} // namespace qm
