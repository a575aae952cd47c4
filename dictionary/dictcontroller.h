#pragma once

#include "dictionary/dictentry.h"
#include "dictionary/dictfilter.h"
#include "formats/plistvalue.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qm {

class TranslationEditor;

// The dictionary panel of a document window, without its views: the pairs of the document's
// dictionary file (read, never written), the filter that follows the translator's selection and
// typing, the choice of a pair into the translation editor, and the completions.
class DictController : public QObject {
    Q_OBJECT
public:
    explicit DictController(QObject *parent = nullptr);

    const QString &path() const { return m_path; }
    // Stores the path and loads its pairs; a missing or unreadable file gives an empty list.
    void setPath(const QString &path);
    const DictEntryList &entries() const { return m_entries; }
    // Replaces the list with the map's pairs (none empties it), then applies the search field's text.
    void addDictionary(const std::optional<PlistDictionary> &pairs);

    // A text view's selection changed; `watched` is whether the window's first responder is that
    // view, the base-word field or the translation editor (so the filter follows the translator).
    void lookupDictionaryWithSelection(const QString &selectedText, bool watched);
    // The translation editor's text changed.
    void lookupDictionaryWithText(const QString &editorText);
    // The panel's search field sent its text.
    void lookupDictionary(const QString &searchFieldText);
    // Sets the filter: key or value contains the text, ignoring letter case and diacritics.
    void lookup(const QString &text);
    const QString &filterText() const { return m_filterText; }
    // The positions in entries() of the pairs the table shows, in list order.
    const std::vector<int> &arrangedRows() const { return m_arrangedRows; }

    // The table's selection, as positions in arrangedRows().
    void setSelectedRows(const QList<int> &rows) { m_selectedRows = rows; }
    // The double click: the first selected pair's translation replaces the editor's whole text, undoably.
    void chooseTableRow(TranslationEditor *editor);

    // The values longer than `text` that begin with it exactly, in list order, once per pair.
    QStringList valuesStartFromString(const QString &text) const;

signals:
    void entriesChanged();
    void arrangedRowsChanged();

private:
    QString m_path;
    DictEntryList m_entries;
    // The values one after another, and where each begins (its end at the back): completions compare
    // in place rather than following a pointer per pair, and take the candidates from m_valueTexts.
    QString m_values;
    std::vector<qsizetype> m_valueStarts;
    QStringList m_valueTexts;
    DictFilter m_filter;
    QString m_searchFieldText;
    QString m_filterText;
    std::vector<int> m_arrangedRows;
    QList<int> m_selectedRows;
};

} // namespace qm
