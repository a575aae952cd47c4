#pragma once

#include "dictionary/suggestionlist.h"

#include <QListView>
#include <QObject>
#include <QPointer>

class QMainWindow;

namespace qm {

class DictionaryPanel;
class EntryPanel;

// The suggestions of a document window: in the dictionary panel, up to nine pairs whose keys are
// like the selected entry's base word, best first; Ctrl+1 to Ctrl+9 ("actionSuggestion1" ...) or
// a double click put one into the translation editor, as one step of the document's undo.
class SuggestionPanel : public QObject {
    Q_OBJECT
public:
    SuggestionPanel(QMainWindow *window, DictionaryPanel *panel, EntryPanel &entryPanel, QObject *parent = nullptr);

    SuggestionList &list() { return m_list; }
    QListView *view() const { return m_view; }
    // Suggestion `number` (1 for the first) into the translation editor; false when there is none.
    bool chooseSuggestion(int number);

private:
    void showSelectedEntry();

    EntryPanel &m_entryPanel;
    SuggestionList m_list;
    QPointer<QListView> m_view;
    Word m_shownBaseWord;
};

} // namespace qm
