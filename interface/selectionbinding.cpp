/*
 * Carries selection both ways between an item view and an array controller without letting one
 * direction set off the other. A change in the view is written to the controller directly. Changes
 * of the controller or the model go through scheduleShowing, which queues one
 * showControllerSelection for the event loop. While either side is being written, m_applying
 * silences the handlers that would answer.
 */
#include "interface/selectionbinding.h"

#include "document/arraycontroller.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace qm {

SelectionBinding::SelectionBinding(QAbstractItemView *view, ArrayController *controller, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_controller(controller)
{
    connect(controller, &ArrayController::selectionChanged, this, &SelectionBinding::scheduleShowing);
    connect(controller, &ArrayController::arrangedObjectsChanged, this, &SelectionBinding::scheduleShowing);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SelectionBinding::viewSelectionChanged);
    // A model reset leaves the view without a selection: show the controller's again.
    connect(view->model(), &QAbstractItemModel::modelReset, this, &SelectionBinding::scheduleShowing);
    connect(view->model(), &QAbstractItemModel::rowsRemoved, this, &SelectionBinding::scheduleShowing);
    // The signals report later changes only, so the selection that exists now needs a showing of
    // its own.
    scheduleShowing();
}

void SelectionBinding::viewSelectionChanged()
{
    if (m_applying || !m_controller || !m_view)
        return;
    QList<qsizetype> rows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows() follows the order of the selection ranges, not of the rows. Sorting gives the
    // ascending list that the run search in showControllerSelection relies on.
    std::sort(rows.begin(), rows.end());
    // Should the controller announce this change, scheduleShowing sees the flag and does not send
    // the user's own choice back to the view.
    m_applying = true;
    m_controller->setSelectionIndexes(rows);
    m_applying = false;
}

void SelectionBinding::scheduleShowing()
{
    // One queued call serves every request made before it runs, since it reads the controller's
    // selection only then.
    if (m_applying || m_showingPending)
        return;
    m_showingPending = true;
    QMetaObject::invokeMethod(this, &SelectionBinding::showControllerSelection, Qt::QueuedConnection);
}

void SelectionBinding::showControllerSelection()
{
    // Cleared before the early return, so that a later request can queue again.
    m_showingPending = false;
    if (!m_controller || !m_view)
        return;
    QAbstractItemModel *model = m_view->model();
    QItemSelection selection;
    const int columns = model->columnCount();
    // The indexes are ascending: runs of rows become one range each, so that selecting everything
    // in a large table stays one range.
    const QList<qsizetype> &rows = m_controller->selectionIndexes();
    const qsizetype rowCount = model->rowCount();
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype last = i;
        // Rows 2, 3, 4, 7 give two runs: 2 to 4, then 7 alone.
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        // The controller may name rows the model does not have. A run that starts beyond the end
        // is skipped, and one that crosses it is cut: with 4 rows, the run 2 to 4 selects 2 to 3.
        if (rows.at(i) < rowCount)
            selection.select(model->index(int(rows.at(i)), 0), model->index(int(std::min(rows.at(last), rowCount - 1)), columns - 1));
        i = last + 1;
    }
    // Without the flag, the select() below would reach viewSelectionChanged and write a cut
    // selection back to the controller.
    m_applying = true;
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const qsizetype current = m_controller->selectionIndex();
    if (current >= 0 && current < model->rowCount()) {
        const QModelIndex index = model->index(int(current), 0);
        // NoUpdate moves the current index for keyboard navigation and leaves the ranges just
        // selected as they are.
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_view->scrollTo(index);
    }
    m_applying = false;
}

} // namespace qm
