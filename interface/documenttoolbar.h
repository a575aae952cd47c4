#pragma once

#include "document/toolbarmodel.h"
#include "document/windowactiontable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

class QAction;
class QIcon;

namespace qm {

class PopUpButton;
class UserDefaults;
class WindowActions;

// The toolbar "MyToolbar" of a document window, built from the toolbar model: the placed items in
// the order the user chose (kept in the user defaults), each action item enabled as the document
// allows, the language items holding combo boxes of the two language pop-ups.
class DocumentToolbar : public QObject {
    Q_OBJECT
public:
    DocumentToolbar(QToolBar *toolBar, WindowActions &actions, PopUpButton &languageFromPp, PopUpButton &languageToPp,
                    UserDefaults &defaults, QObject *parent = nullptr);

    QToolBar *toolBar() const { return m_toolBar; }
    const QStringList &itemIdentifiers() const { return m_identifiers; }
    // Places these items (what the toolbar does not allow is dropped) and stores the choice.
    void setItemIdentifiers(const QStringList &identifiers);
    // The placed item's action, or none.
    QAction *actionForIdentifier(const QString &identifier) const { return m_actions.value(identifier); }
    // `validateToolbarItem` for every placed item, now and whenever the items are placed again.
    void validateItems(const WindowState &state);

    // A toolbar item's image: the named image resource, as PNG where the name says otherwise.
    static QIcon imageNamed(const QString &name);

signals:
    void customizeRequested();

private:
    void build();
    QWidget *makeLanguageView(PopUpButton &popUp, const ToolbarItem &item);

    QPointer<QToolBar> m_toolBar;
    WindowActions &m_windowActions;
    PopUpButton &m_languageFromPp;
    PopUpButton &m_languageToPp;
    UserDefaults &m_defaults;
    QStringList m_identifiers;
    QHash<QString, QAction *> m_actions;
    WindowState m_state;
};

} // namespace qm
