/*
 * Fills a QToolBar from a list of item identifiers and keeps its actions enabled according to the
 * window's state. A changed list is filtered, stored and then built from scratch, and the last
 * state is applied to the new actions. Clicks on ordinary items go to WindowActions by action id,
 * while language items show a combo box bound to one of the two pop-ups passed in.
 */
#include "interface/documenttoolbar.h"

#include "document/pathnames.h"
#include "document/toolbarconfiguration.h"
#include "document/windowactions.h"
#include "engine/localizedstrings.h"
#include "interface/popupbuttonbinding.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace qm {

DocumentToolbar::DocumentToolbar(QToolBar *toolBar, WindowActions &actions, PopUpButton &languageFromPp,
                                 PopUpButton &languageToPp, UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_toolBar(toolBar)
    , m_windowActions(actions)
    , m_languageFromPp(languageFromPp)
    , m_languageToPp(languageToPp)
    , m_defaults(defaults)
    , m_identifiers(ToolbarConfiguration::itemIdentifiers(defaults))
{
    toolBar->setObjectName(ToolbarModel::toolbarIdentifier());
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setMovable(false);
    build();
}

// Only the last suffix is replaced: “Open.tiff” gives “:/images/Open.png”, and “a.b.tiff” gives
// “:/images/a.b.png”.
QIcon DocumentToolbar::imageNamed(const QString &name)
{
    // Qt reads no TIFF without an extra plugin: the images are kept as PNG under the same base name.
    return QIcon(u":/images/"_s + QFileInfo(name).completeBaseName() + u".png"_s);
}

void DocumentToolbar::setItemIdentifiers(const QStringList &identifiers)
{
    // Filtering comes first, so the stored list and the toolbar hold the same identifiers.
    m_identifiers = ToolbarConfiguration::allowedIdentifiers(identifiers);
    ToolbarConfiguration::setItemIdentifiers(m_defaults, m_identifiers);
    build();
}

QWidget *DocumentToolbar::makeLanguageView(PopUpButton &popUp, const ToolbarItem &item)
{
    // Made without a parent: QToolBar::addWidget() in build() takes ownership.
    auto *view = new QWidget;
    auto *layout = new QHBoxLayout(view);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *comboBox = new QComboBox(view);
    comboBox->setObjectName(item.identifier == u"LanguageFrom" ? u"languageFromPp"_s : u"languageToPp"_s);
    comboBox->setToolTip(item.toolTip);
    comboBox->setAccessibleName(item.label);
    layout->addWidget(comboBox);
    view->setMinimumSize(item.minimumSize);
    view->setMaximumSize(item.maximumSize);
    new PopUpButtonBinding(comboBox, &popUp);
    return view;
}

void DocumentToolbar::build()
{
    // The pointer turns null once the QToolBar has been deleted, which its window may do before
    // this object ends.
    if (!m_toolBar)
        return;
    m_toolBar->clear();
    // The table is emptied with the toolbar, since its entries belong to the items just removed.
    // Separators and spaces are never entered, so actionForIdentifier() gives null for them.
    m_actions.clear();
    for (const QString &identifier : std::as_const(m_identifiers)) {
        if (identifier == ToolbarModel::separatorItemIdentifier()) {
            m_toolBar->addSeparator();
        } else if (identifier == ToolbarModel::spaceItemIdentifier()) {
            auto *space = new QWidget;
            space->setFixedWidth(16);
            m_toolBar->addWidget(space);
        } else if (identifier == ToolbarModel::flexibleSpaceItemIdentifier()) {
            auto *space = new QWidget;
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_toolBar->addWidget(space);
        } else if (identifier == ToolbarModel::customizeToolbarItemIdentifier()) {
            QAction *action = m_toolBar->addAction(imageNamed(u"Customize.png"_s), localizedString(u"Customize"_s));
            action->setToolTip(localizedString(u"CustomizeTooltip"_s));
            connect(action, &QAction::triggered, this, &DocumentToolbar::customizeRequested);
            m_actions.insert(identifier, action);
        } else if (const ToolbarItem *item = m_windowActions.toolbar().itemForItemIdentifier(identifier)) {
            // Reached only for an identifier the toolbar model knows; an unknown one matches no
            // branch and places nothing.
            QAction *action = nullptr;
            if (item->holdsView) {
                PopUpButton &popUp = identifier == u"LanguageFrom" ? m_languageFromPp : m_languageToPp;
                action = m_toolBar->addWidget(makeLanguageView(popUp, *item));
                action->setText(item->label);
            } else {
                action = m_toolBar->addAction(imageNamed(item->image), item->label);
                // Copied out, so the connection does not depend on how long the model's item
                // lives.
                const QString actionId = item->actionId;
                connect(action, &QAction::triggered, this, [this, actionId] { m_windowActions.perform(actionId); });
            }
            action->setToolTip(item->toolTip);
            action->setObjectName(u"toolbarItem"_s + identifier);
            m_actions.insert(identifier, action);
        }
    }
    // New actions start out enabled, so the last known state is applied at once; before the
    // window's first validateItems() call that is a default WindowState.
    validateItems(m_state);
}

void DocumentToolbar::validateItems(const WindowState &state)
{
    m_state = state;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(m_windowActions.toolbar().validateToolbarItem(it.key(), state));
}

} // namespace qm
