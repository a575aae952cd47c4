#pragma once

#include "dictionary/dictentry.h"
#include "dictionary/suggestionindex.h"

#include <QAbstractListModel>
#include <QPointer>

#include <optional>
#include <vector>

namespace qm {

class DictController;
class TranslationEditor;

// The suggestions the dictionary panel shows for the selected entry: up to nine pairs of the panel's
// dictionary, best first, with their scores and the differing words of their keys. Ctrl+1 to Ctrl+9
// take one through chooseSuggestion(). The index is built at the first look-up after the pairs change.
class SuggestionList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the pair's key; Qt::DisplayRole is its translation
        ScoreRole,                  // int, 0 to 100
        DifferingWordsRole,         // QList<qm::TextRange> in the key
    };

    explicit SuggestionList(QObject *parent = nullptr);

    // Follows the panel's pairs from now on (none stops following).
    void setDictController(DictController *panel);
    void setEntries(const DictEntryList &entries);
    // The selected entry's base word, strings-file text as the entry holds it; none clears the list.
    void setBaseWord(const Word &baseWord);
    // The text looked up, as the dictionary holds texts.
    const QString &text() const { return m_text; }
    const std::vector<Suggestion> &suggestions() const { return m_suggestions; }

    // Suggestion `number` (1 for the first) replaces the editor's whole text, undoably, as a double
    // click on a pair does; false when there is no such suggestion or the editor cannot be edited.
    bool chooseSuggestion(int number, TranslationEditor *editor) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refresh();

    QPointer<DictController> m_panel;
    QMetaObject::Connection m_panelConnection;
    DictEntryList m_entries;
    std::optional<SuggestionIndex> m_index;
    Word m_baseWord;
    QString m_text;
    std::vector<Suggestion> m_suggestions;
};

} // namespace qm
