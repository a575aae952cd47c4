/*
 * Searches a dictionary from typed text, from selections and from the translation being edited,
 * and hands a double-clicked pair back as a signal. The three kinds of look-up share one pending
 * slot and one timer, so the one asked for last replaces the others and runs alone. The controller
 * does the searching, and the model built on it feeds the table. The table's selection goes back
 * to the controller, which is asked for the chosen row later.
 */
#include "interface/dictionarypanel.h"

#include "dictionary/dictcontroller.h"
#include "dictionary/dictentrytablemodel.h"
#include "dictionary/translationeditor.h"
#include "engine/localizedstrings.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr int lookupDelayMilliseconds = 100;

// The panel's side of the translation editor: the choice leaves as the panel's signal.
class ChosenTranslation : public TranslationEditor {
public:
    ChosenTranslation(bool editable, std::function<void(const QString &)> choose)
        : m_editable(editable)
        , m_choose(std::move(choose))
    {
    }
    bool isEditable() const override { return m_editable; }
    // The receiver of the signal registers the undo just before it replaces the text.
    void setAllTextToUndoManager() override {}
    void setString(const QString &text) override { m_choose(text); }

private:
    bool m_editable;
    std::function<void(const QString &)> m_choose;
};

} // namespace

DictionaryPanel::DictionaryPanel(QWidget *parent)
    : QWidget(parent)
    , m_controller(new DictController(this))
    , m_model(new DictEntryTableModel(m_controller, this))
    , m_searchField(new QLineEdit(this))
    , m_table(new QTableView(this))
{
    setObjectName(u"dictionaryPanel"_s);
    m_searchField->setObjectName(u"dictionarySearchField"_s);
    m_searchField->setPlaceholderText(localizedString(u"Search"_s));
    m_searchField->setClearButtonEnabled(true);
    m_table->setObjectName(u"dictTable"_s);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No trigger opens a cell editor, which leaves the double click free for chooseTableRow().
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    QHeaderView *rows = m_table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    rows->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_searchField);
    layout->addWidget(m_table);

    m_lookupTimer.setSingleShot(true);
    m_lookupTimer.setInterval(lookupDelayMilliseconds);
    connect(&m_lookupTimer, &QTimer::timeout, this, &DictionaryPanel::runLookup);
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        deferLookup([this, text] { m_controller->lookupDictionary(text); });
    });
    // Return runs the waiting look-up at once; if none is waiting, it does nothing.
    connect(m_searchField, &QLineEdit::returnPressed, this, &DictionaryPanel::runLookup);
    // setModel() created this selection model, so the connection has to come after it; setting
    // another model would bring a new selection model without this connection.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QList<int> rows;
        for (const QModelIndex &row : m_table->selectionModel()->selectedRows())
            rows.append(row.row());
        m_controller->setSelectedRows(rows);
    });
    connect(m_table, &QAbstractItemView::doubleClicked, this, &DictionaryPanel::chooseTableRow);
}

DictionaryPanel::~DictionaryPanel() = default;

QStringList DictionaryPanel::completions(const QString &editorText) const
{
    return m_controller->valuesStartFromString(editorText);
}

void DictionaryPanel::setPath(const QString &path)
{
    m_controller->setPath(path);
}

void DictionaryPanel::lookupDictionaryWithSelection(const QString &selectedText, bool watched)
{
    if (!watched)
        return;
    deferLookup([this, selectedText] { m_controller->lookupDictionaryWithSelection(selectedText, true); });
}

void DictionaryPanel::lookupDictionaryWithText(const QString &editorText)
{
    deferLookup([this, editorText] { m_controller->lookupDictionaryWithText(editorText); });
}

void DictionaryPanel::chooseTableRow()
{
    // The editor lives only for this call, so the controller must not keep the pointer.
    ChosenTranslation editor(m_translationEditable, [this](const QString &value) { emit translationChosen(value); });
    m_controller->chooseTableRow(&editor);
}

void DictionaryPanel::deferLookup(std::function<void()> lookup)
{
    m_pendingLookup = std::move(lookup);
    // start() restarts a running timer: requests at 0, 60 and 120 ms give one look-up, the third,
    // at about 220 ms.
    m_lookupTimer.start();
}

void DictionaryPanel::runLookup()
{
    m_lookupTimer.stop();
    // The slot is emptied before the look-up runs, so a request made during the run is kept, and a
    // further call without a new request finds nothing to do.
    if (std::function<void()> lookup = std::exchange(m_pendingLookup, nullptr))
        lookup();
}

} // namespace qm
