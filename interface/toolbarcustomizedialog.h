#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace qm {

class ToolbarModel;

// The toolbar's Customize dialog: the placed items in order beside the allowed ones, with buttons
// to add, remove and reorder them and to go back to the default set.
class ToolbarCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    ToolbarCustomizeDialog(const ToolbarModel &model, const QStringList &placed, QWidget *parent = nullptr);

    QStringList itemIdentifiers() const;
    QListWidget *placedList() const { return m_placed; }
    QListWidget *allowedList() const { return m_allowed; }

    void addSelected();
    void removeSelected();
    void moveSelected(int step);
    void useDefaults();

private:
    QListWidgetItem *makeItem(const QString &identifier) const;
    void setPlaced(const QStringList &identifiers);

    const ToolbarModel &m_model;
    QListWidget *m_placed;
    QListWidget *m_allowed;
};

} // namespace qm
