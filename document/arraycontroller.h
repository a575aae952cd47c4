#pragma once

#include "platform/object.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace qm {

// One key of a sort order: values compared as QVariant does (texts literally, numbers by value).
struct SortDescriptor {
    QString key;
    bool ascending = true;
};

// A list controller for a table: the content list, the arranged objects (content filtered and
// sorted), the selection within them, and the additions and removals a table's buttons make.
// Objects of the content belong to whoever put them there; objects the controller makes through its
// object class belong to it and are destroyed when they leave the content. Content changes are
// announced so that an owner can keep its own list in step.
class ArrayController : public QObject {
    Q_OBJECT
public:
    using ObjectClass = std::function<std::unique_ptr<Object>()>;
    using FilterPredicate = std::function<bool(const Object &)>;

    explicit ArrayController(QObject *parent = nullptr);
    ~ArrayController() override;

    const QList<Object *> &content() const { return m_content; }
    // Replaces the content; the selection keeps the objects that are still arranged.
    void setContent(const QList<Object *> &content);

    const QList<Object *> &arrangedObjects() const { return m_arranged; }
    // Sorts and filters the content again.
    void rearrangeObjects();
    void setFilterPredicate(FilterPredicate predicate);
    // An empty list is no sort order: the arranged objects keep the content's order.
    void setSortDescriptors(const QList<SortDescriptor> &descriptors);
    const QList<SortDescriptor> &sortDescriptors() const { return m_sortDescriptors; }

    // The selection, as indexes of the arranged objects in ascending order.
    const QList<qsizetype> &selectionIndexes() const { return m_selection; }
    // The first selected index, or -1.
    qsizetype selectionIndex() const { return m_selection.isEmpty() ? -1 : m_selection.first(); }
    // Indexes outside the arranged objects are dropped; an empty list clears the selection, a list of
    // nothing but invalid indexes changes nothing and answers false.
    bool setSelectionIndexes(QList<qsizetype> indexes);
    bool setSelectionIndex(qsizetype index) { return setSelectionIndexes({index}); }
    bool setSelectedObjects(const QList<Object *> &objects);
    QList<Object *> selectedObjects() const;
    // The single selected object's value; invalid with none or several selected.
    QVariant selectionValueForKey(QStringView key) const;
    // One step in the arranged objects, no wrapping: false at the end.
    bool selectNext();
    bool selectPrevious();

    // Whether a removal selects the object that takes the place of the first removed one.
    bool avoidsEmptySelection() const { return m_avoidsEmptySelection; }
    void setAvoidsEmptySelection(bool avoids) { m_avoidsEmptySelection = avoids; }

    const ObjectClass &objectClass() const { return m_objectClass; }
    void setObjectClass(ObjectClass objectClass) { m_objectClass = std::move(objectClass); }
    // A new object of the object class, or none without one.
    std::unique_ptr<Object> newObject() const;

    // A new object appended to the content and selected.
    virtual void add();
    // A new object at the selection index (appended without a selection) and selected.
    void insert();
    // Appends a given object and selects it.
    void addObject(Object *object);
    // Appends an object that the controller then owns.
    Object *addObject(std::unique_ptr<Object> object);
    // Removes the selected objects from the content.
    virtual void remove();
    void removeObject(Object *object);
    // The move of one content element (see moveDataFromTo); false for an index outside the content.
    bool moveDataFromTo(qsizetype from, qsizetype to);

signals:
    void contentChanged();
    void arrangedObjectsChanged();
    void selectionChanged();

private:
    void insertIntoContent(qsizetype index, Object *object);
    void removeFromContent(const QList<Object *> &objects);
    void releaseObjectsNotIn(const QList<Object *> &content);
    void arrange(const QList<Object *> &keepSelected);
    void assignSelection(QList<qsizetype> indexes);

    QList<Object *> m_content;
    QList<Object *> m_arranged;
    QList<qsizetype> m_selection;
    QList<SortDescriptor> m_sortDescriptors;
    FilterPredicate m_filter;
    ObjectClass m_objectClass;
    std::vector<std::unique_ptr<Object>> m_owned;
    bool m_avoidsEmptySelection = true;
};

} // namespace qm
