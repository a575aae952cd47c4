/*
 * Builds a widget tree from a Qt Designer layout in the program's resources and passes its texts
 * through the string table. loadWindowResource() reads the layout with a loader that also knows
 * one widget class of the program, then hands the tree to localizeWidgetTree(). That function can
 * also be applied to a tree made in another way.
 */
#include "interface/windowresource.h"

#include "engine/localizedstrings.h"
#include "interface/locfiletableview.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QUiLoader>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// QUiLoader creates widgets by class name. A further class of the program used directly in a
// layout needs its own branch here.
class WindowLoader : public QUiLoader {
public:
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (className == u"LocFileTableView") {
            auto *view = new LocFileTableView(parent);
            // The name from the layout has to be set here, since this branch bypasses the base
            // class; findChild() by name depends on it.
            view->setObjectName(name);
            return view;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

QString localized(const QString &text)
{
    return text.isEmpty() ? text : localizedString(text);
}

void localizeAction(QAction *action)
{
    action->setText(localized(action->text()));
    action->setToolTip(localized(action->toolTip()));
    action->setStatusTip(localized(action->statusTip()));
    if (QMenu *menu = action->menu())
        menu->setTitle(localized(menu->title()));
}

} // namespace

QWidget *loadWindowResource(const QString &name, QWidget *parent)
{
    // A name of "Main" opens ":/Main.ui".
    QFile file(u":/"_s + name + u".ui"_s);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    WindowLoader loader;
    // The result belongs to the parent, or to the caller when there is none. It is null for a
    // layout that cannot be loaded.
    QWidget *window = loader.load(&file, parent);
    if (window)
        localizeWidgetTree(window);
    return window;
}

void localizeWidgetTree(QWidget *root)
{
    // findChildren() gives the descendants only, so the root is added by hand.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    // Title and tool tip exist on every widget; the class decides which further text there is.
    // None of the tested classes derives from another, so at most one branch applies.
    for (QWidget *widget : std::as_const(widgets)) {
        widget->setWindowTitle(localized(widget->windowTitle()));
        widget->setToolTip(localized(widget->toolTip()));
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(localized(label->text()));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(localized(button->text()));
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            group->setTitle(localized(group->title()));
        else if (auto *line = qobject_cast<QLineEdit *>(widget))
            line->setPlaceholderText(localized(line->placeholderText()));
        else if (auto *menu = qobject_cast<QMenu *>(widget))
            menu->setTitle(localized(menu->title()));
    }
    // Actions are not widgets, so the loop above does not meet them.
    for (QAction *action : root->findChildren<QAction *>())
        localizeAction(action);
}

} // namespace qm
