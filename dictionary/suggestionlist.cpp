/*
 * A list model that keeps suggestions in step with two inputs, the dictionary pairs and the
 * selected base word. A change to either ends in refresh(), which replaces the looked-up text and
 * the results within one model reset. The index outlives changes of the base word and is dropped
 * only when new pairs arrive.
 */
#include "dictionary/suggestionlist.h"

#include "dictionary/dictcontroller.h"
#include "dictionary/translationeditor.h"

namespace qm {

SuggestionList::SuggestionList(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SuggestionList::setDictController(DictController *panel)
{
    // Otherwise the former panel's signal would go on triggering updates here.
    disconnect(m_panelConnection);
    m_panel = panel;
    if (!panel) {
        setEntries({});
        return;
    }
    m_panelConnection = connect(panel, &DictController::entriesChanged, this, [this] {
        if (m_panel)
            setEntries(m_panel->entries());
    });
    setEntries(panel->entries());
}

void SuggestionList::setEntries(const DictEntryList &entries)
{
    m_entries = entries;
    // Must come before refresh(), which would otherwise reuse the index of the old pairs.
    m_index.reset();
    refresh();
}

void SuggestionList::setBaseWord(const Word &baseWord)
{
    m_baseWord = baseWord;
    refresh();
}

void SuggestionList::refresh()
{
    beginResetModel();
    m_text = m_baseWord ? dictionaryTextForEntryWord(*m_baseWord) : QString();
    if (!m_baseWord || m_entries.isEmpty()) {
        m_suggestions.clear();
    } else {
        // Built only when there is a word to look up, so loading pairs with nothing selected costs
        // no indexing.
        if (!m_index)
            m_index.emplace(m_entries);
        m_suggestions = m_index->suggestionsFor(m_text);
    }
    endResetModel();
}

bool SuggestionList::chooseSuggestion(int number, TranslationEditor *editor) const
{
    // The test for numbers below 1 comes first, as a negative one would turn huge in the unsigned
    // comparison.
    if (!editor || !editor->isEditable() || number < 1 || size_t(number) > m_suggestions.size())
        return false;
    // The current text has to be recorded before setString() replaces it.
    editor->setAllTextToUndoManager();
    editor->setString(wordText(m_suggestions[size_t(number - 1)].entry->value()));
    return true;
}

int SuggestionList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: items have no children.
    return parent.isValid() ? 0 : int(m_suggestions.size());
}

QVariant SuggestionList::data(const QModelIndex &index, int role) const
{
    // Also checks the row against rowCount(), which makes the subscript below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Suggestion &suggestion = m_suggestions[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return wordText(suggestion.entry->value());
    case KeyRole:
        return wordText(suggestion.entry->key());
    case ScoreRole:
        return suggestion.score;
    case DifferingWordsRole:
        return QVariant::fromValue(suggestion.differingWords);
    default:
        return {};
    }
}

QHash<int, QByteArray> SuggestionList::roleNames() const
{
    // Starting from the inherited names keeps the display role reachable by name.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(KeyRole, "key");
    names.insert(ScoreRole, "score");
    names.insert(DifferingWordsRole, "differingWords");
    return names;
}

} // namespace qm
