#include "dictionary/dictcontroller.h"

#include "dictionary/translationeditor.h"
#include "formats/propertylist.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace qm {

DictController::DictController(QObject *parent)
    : QObject(parent)
{
}

void DictController::setPath(const QString &path)
{
    m_path = path;
    addDictionary(dictionaryWithContentsOfFile(path));
}

void DictController::addDictionary(const std::optional<PlistDictionary> &pairs)
{
    // The keys of a map are distinct, so no pair of it can repeat another: sameEntry() would find
    // nothing, and asking it for each pair would make a load quadratic.
    DictEntryList list;
    m_values.clear();
    m_valueStarts.clear();
    m_valueTexts.clear();
    if (pairs) {
        list.reserve(pairs->size());
        m_valueStarts.reserve(pairs->size() + 1);
        m_valueTexts.reserve(pairs->size());
        qsizetype length = 0;
        for (const auto &[key, value] : *pairs)
            length += value.isString() ? value.toString().size() : 0;
        m_values.reserve(length);
        for (const auto &[key, value] : *pairs) {
            if (!value.isString())
                continue;
            QString text = value.toString();
            m_valueStarts.push_back(m_values.size());
            m_values.append(text);
            m_valueTexts.append(text);
            list.append(std::make_shared<DictEntry>(key, std::move(text)));
        }
    }
    m_valueStarts.push_back(m_values.size());
    m_entries = std::move(list);
    m_filter.invalidate();
    m_selectedRows.clear();
    emit entriesChanged();
    lookupDictionary(m_searchFieldText);
}

void DictController::lookupDictionaryWithSelection(const QString &selectedText, bool watched)
{
    if (watched)
        lookup(selectedText);
}

void DictController::lookupDictionaryWithText(const QString &editorText)
{
    lookup(editorText);
}

void DictController::lookupDictionary(const QString &searchFieldText)
{
    m_searchFieldText = searchFieldText;
    lookup(searchFieldText);
}

void DictController::lookup(const QString &text)
{
    m_filterText = text;
    m_arrangedRows = m_filter.rowsFor(m_entries, text);
    m_selectedRows.clear();
    emit arrangedRowsChanged();
}

void DictController::chooseTableRow(TranslationEditor *editor)
{
    if (!editor || !editor->isEditable())
        return;
    int first = -1;
    for (int row : std::as_const(m_selectedRows)) {
        if (row >= 0 && row < int(m_arrangedRows.size()) && (first < 0 || row < first))
            first = row;
    }
    if (first < 0)
        return;
    const DictEntryPointer &pair = m_entries.at(m_arrangedRows[first]);
    editor->setAllTextToUndoManager();
    editor->setString(wordText(pair->value()));
}

QStringList DictController::valuesStartFromString(const QString &text) const
{
    const char16_t *values = reinterpret_cast<const char16_t *>(m_values.constData());
    const char16_t *typed = reinterpret_cast<const char16_t *>(text.constData());
    const size_t typedBytes = size_t(text.size()) * sizeof(char16_t);
    std::vector<qsizetype> rows;
    for (qsizetype i = 0; i + 1 < qsizetype(m_valueStarts.size()); ++i) {
        const qsizetype start = m_valueStarts[i];
        if (m_valueStarts[i + 1] - start > text.size() && (text.isEmpty() || values[start] == typed[0])
            && std::memcmp(values + start, typed, typedBytes) == 0)
            rows.push_back(i);
    }
    QStringList candidates;
    candidates.reserve(qsizetype(rows.size()));
    for (qsizetype row : rows)
        candidates.append(m_valueTexts.at(row));
    return candidates;
}

} // namespace qm
