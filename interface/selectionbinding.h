#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>

namespace qm {

class ArrayController;

// Keeps a view's selected rows and an array controller's selection the same, when the view's rows
// are the controller's arranged objects. The user's choice reaches the controller at once; the
// controller's own changes (navigation, removals) reach the view on the next turn of the loop, when
// the view's model has taken every change of the same turn.
class SelectionBinding : public QObject {
    Q_OBJECT
public:
    SelectionBinding(QAbstractItemView *view, ArrayController *controller, QObject *parent = nullptr);

    // Shows the controller's selection in the view now.
    void showControllerSelection();

private:
    void viewSelectionChanged();
    void scheduleShowing();

    QPointer<QAbstractItemView> m_view;
    QPointer<ArrayController> m_controller;
    bool m_applying = false;
    bool m_showingPending = false;
};

} // namespace qm
