#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace qm {

// A pop-up button without its view: a menu of items (title, tag, state) and the selected item. The
// language pop-ups of the document and preferences windows are filled and selected through it; a
// widget in interface/ shows it and follows its signals.
class PopUpButton : public QObject {
    Q_OBJECT
public:
    enum State {
        Off = 0,
        On = 1,
        Mixed = -1
    };
    // Items tagged this or above are left alone by the state operations that act on all items.
    static constexpr int kFirstReservedTag = 100;

    struct Item {
        QString title;
        int tag = 0;
        int state = Off;
    };

    explicit PopUpButton(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    qsizetype numberOfItems() const { return m_items.size(); }
    const Item &itemAtIndex(qsizetype index) const { return m_items.at(index); }
    const QList<Item> &items() const { return m_items; }
    void removeAllItems();
    // Appends an item with tag 0; an item with the same title goes first, as the platform's does.
    void addItemWithTitle(const QString &title);
    void setTagOfItemAtIndex(qsizetype index, int tag);

    // -1 when no item is selected.
    qsizetype indexOfSelectedItem() const { return m_selected; }
    // The tag of the selected item, or none.
    std::optional<int> selectedTag() const;
    void selectItemAtIndex(qsizetype index);

    // The first item with the tag; with none, no item is selected.
    void ppSelectItemWithTag(int tag);
    // Appends an item; one with the same title already there stays.
    void addItemWithTitleTag(const QString &title, int tag);
    bool menuIsChecked() const;
    void setStateToAllItem(int state);
    void setStateWithTagArray(const QList<int> &tags);
    QList<int> checkedItemTagArray() const;
    // Indices outside the menu are ignored.
    void setStateWithIndexArray(const QList<qsizetype> &indices);
    QList<qsizetype> checkedItemIndexArray() const;

signals:
    void itemsChanged();
    void selectionChanged();

private:
    QList<Item> m_items;
    qsizetype m_selected = -1;
};

} // namespace qm
