/*
 * Lets the user arrange toolbar items in a list of placed items, fed from a second list of all
 * allowed ones. Every list item carries its identifier as data, and itemIdentifiers reads the
 * arrangement back from the placed list, which is its only record. The buttons change that list
 * and nothing else, so the caller has to fetch the identifiers and apply them once the dialog is
 * accepted.
 */
#include "interface/toolbarcustomizedialog.h"

#include "document/toolbarconfiguration.h"
#include "document/toolbarmodel.h"
#include "engine/localizedstrings.h"
#include "interface/documenttoolbar.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Identifiers travel under this role because labels are translated and cannot serve as keys.
constexpr int kIdentifierRole = Qt::UserRole + 1;

} // namespace

ToolbarCustomizeDialog::ToolbarCustomizeDialog(const ToolbarModel &model, const QStringList &placed, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_placed(new QListWidget(this))
    , m_allowed(new QListWidget(this))
{
    setObjectName(u"ToolbarCustomizeDialog"_s);
    setWindowTitle(localizedString(u"Customize Toolbar"_s));
    m_placed->setObjectName(u"placedItems"_s);
    m_allowed->setObjectName(u"allowedItems"_s);
    // The same makeItem serves both lists, so an item looks alike on either side.
    for (const QString &identifier : ToolbarModel::toolbarAllowedItemIdentifiers())
        m_allowed->addItem(makeItem(identifier));
    setPlaced(placed);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(localizedString(u"Toolbar Items"_s), this), 0, 0);
    grid->addWidget(new QLabel(localizedString(u"Available Items"_s), this), 0, 2);
    grid->addWidget(m_placed, 1, 0);
    grid->addWidget(m_allowed, 1, 2);
    auto *buttons = new QVBoxLayout;
    // The text is given in English and translated inside, while the object name stays the same in
    // every language.
    const auto addButton = [this, buttons](const QString &name, const QString &text, auto handler) {
        auto *button = new QPushButton(localizedString(text), this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    addButton(u"addButton"_s, u"Add"_s, [this] { addSelected(); });
    addButton(u"removeButton"_s, u"Remove"_s, [this] { removeSelected(); });
    addButton(u"upButton"_s, u"Move Up"_s, [this] { moveSelected(-1); });
    addButton(u"downButton"_s, u"Move Down"_s, [this] { moveSelected(1); });
    addButton(u"defaultButton"_s, u"Use Default Set"_s, [this] { useDefaults(); });
    // The stretch takes up the spare height and keeps the buttons together at the top.
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(box);
    connect(m_allowed, &QListWidget::itemDoubleClicked, this, [this] { addSelected(); });
}

QListWidgetItem *ToolbarCustomizeDialog::makeItem(const QString &identifier) const
{
    QString label;
    QIcon icon;
    // The model is asked first; spaces and separators, for which it gives no item, get their
    // labels here.
    if (const ToolbarItem *item = m_model.itemForItemIdentifier(identifier)) {
        label = item->label;
        // Without an image the icon stays null and the row shows its label alone.
        if (!item->image.isEmpty())
            icon = DocumentToolbar::imageNamed(item->image);
    } else if (identifier == ToolbarModel::spaceItemIdentifier()) {
        label = localizedString(u"Space"_s);
    } else if (identifier == ToolbarModel::flexibleSpaceItemIdentifier()) {
        label = localizedString(u"Flexible Space"_s);
    } else if (identifier == ToolbarModel::separatorItemIdentifier()) {
        label = localizedString(u"Separator"_s);
    } else {
        // This branch takes whatever is left, so a new special identifier needs its own case
        // above.
        label = localizedString(u"Customize"_s);
    }
    // The item belongs to no list yet; the caller must add it to one, which then owns it.
    auto *item = new QListWidgetItem(icon, label);
    item->setData(kIdentifierRole, identifier);
    return item;
}

void ToolbarCustomizeDialog::setPlaced(const QStringList &identifiers)
{
    // Clearing deletes the items and loses the current row, so a caller that wants one has to set
    // it afterwards.
    m_placed->clear();
    for (const QString &identifier : identifiers)
        m_placed->addItem(makeItem(identifier));
}

QStringList ToolbarCustomizeDialog::itemIdentifiers() const
{
    QStringList identifiers;
    // Top to bottom is the order of the toolbar.
    for (int row = 0; row < m_placed->count(); ++row)
        identifiers.append(m_placed->item(row)->data(kIdentifierRole).toString());
    return identifiers;
}

void ToolbarCustomizeDialog::addSelected()
{
    const QListWidgetItem *chosen = m_allowed->currentItem();
    if (!chosen)
        return;
    const QString identifier = chosen->data(kIdentifierRole).toString();
    QStringList next = itemIdentifiers();
    // The new item goes right after the current one, or to the end when there is none: with three
    // items and row 0 current it lands at 1, without a current row at 3.
    const int at = m_placed->currentRow() >= 0 ? m_placed->currentRow() + 1 : int(next.size());
    next.insert(at, identifier);
    // Each item shows once; only spaces and separators repeat.
    const QStringList kept = ToolbarConfiguration::allowedIdentifiers(next);
    // A shorter list means the addition was refused, for instance a second copy of an ordinary
    // item. The placed list then stays untouched, its current row too.
    if (kept.size() == next.size()) {
        setPlaced(kept);
        // Making the new item current lets the next addition follow it.
        m_placed->setCurrentRow(at);
    }
}

void ToolbarCustomizeDialog::removeSelected()
{
    // takeItem hands the item over without deleting it, hence the delete. With no current row it
    // returns null, and deleting null does nothing.
    delete m_placed->takeItem(m_placed->currentRow());
}

void ToolbarCustomizeDialog::moveSelected(int step)
{
    const int row = m_placed->currentRow();
    const int target = row + step;
    // The test of `row` is needed besides that of `target`: without a current row, a step of 1
    // gives -1 + 1 = 0, which looks like a valid place.
    if (row < 0 || target < 0 || target >= m_placed->count())
        return;
    QListWidgetItem *item = m_placed->takeItem(row);
    // `target` is right for the list after the removal: moving B down in A, B, C leaves A, C, and
    // inserting at 2 gives A, C, B.
    m_placed->insertItem(target, item);
    // The moved item stays current, so repeated clicks carry it further.
    m_placed->setCurrentRow(target);
}

void ToolbarCustomizeDialog::useDefaults()
{
    // Replaces the whole arrangement in the dialog; Cancel still leaves the toolbar's own
    // arrangement to the caller.
    setPlaced(ToolbarModel::toolbarDefaultItemIdentifiers());
}

} // namespace qm
