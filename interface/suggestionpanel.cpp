#include "interface/suggestionpanel.h"

#include "dictionary/dictcontroller.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "interface/dictionarypanel.h"
#include "interface/entrypanel.h"
#include "interface/suggestiondelegate.h"

#include <QAction>
#include <QListView>
#include <QMainWindow>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qm {

SuggestionPanel::SuggestionPanel(QMainWindow *window, DictionaryPanel *panel, EntryPanel &entryPanel, QObject *parent)
    : QObject(parent)
    , m_entryPanel(entryPanel)
{
    m_list.setDictController(panel->controller());
    m_view = new QListView(panel);
    m_view->setObjectName(u"suggestionList"_s);
    m_view->setModel(&m_list);
    m_view->setItemDelegate(new SuggestionDelegate(m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformItemSizes(true);
    m_view->setToolTip(localizedString(u"Suggestions from the dictionary: Ctrl+1 to Ctrl+9 take one."_s));
    const int rowHeight = m_view->fontMetrics().height() + 4;
    m_view->setMaximumHeight(rowHeight * SuggestionIndex::maximumSuggestions + 2 * m_view->frameWidth());
    if (auto *layout = qobject_cast<QVBoxLayout *>(panel->layout()))
        layout->insertWidget(1, m_view);
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { chooseSuggestion(index.row() + 1); });

    for (int number = 1; number <= SuggestionIndex::maximumSuggestions; ++number) {
        auto *take = new QAction(window);
        take->setObjectName(u"actionSuggestion"_s + QString::number(number));
        // Qt shows and matches Ctrl as Command on a Mac.
        take->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + number)));
        take->setShortcutContext(Qt::WindowShortcut);
        window->addAction(take);
        connect(take, &QAction::triggered, this, [this, number] { chooseSuggestion(number); });
    }

    connect(&entryPanel.model().selection(), &EntrySelection::selectedEntriesChanged, this, &SuggestionPanel::showSelectedEntry);
    showSelectedEntry();
}

bool SuggestionPanel::chooseSuggestion(int number)
{
    return m_list.chooseSuggestion(number, &m_entryPanel.translationEditor());
}

void SuggestionPanel::showSelectedEntry()
{
    const LocEntry *entry = m_entryPanel.selectedEntry();
    Word baseWord = entry ? entry->baseWord() : std::nullopt;
    // Moving between entries with the same base word keeps the list as it is. With no entry
    // selected the word is empty, which clears the suggestions of the entry before.
    if (baseWord == m_shownBaseWord)
        return;
    m_shownBaseWord = std::move(baseWord);
    m_list.setBaseWord(m_shownBaseWord);
}

} // namespace qm
