#pragma once

#include <QObject>
#include <QPointer>

namespace qm {

class LocFile;
class WindowActions;

// The switch that narrows every file of a window's document to the entries whose translation has a
// problem, within the search and filter settings: whenever a file rebuilds its shown entries, it
// keeps only those. An entry fixed while shown stays until the next rebuild, so that the row the
// translator works on does not vanish under the cursor.
class ProblemFilter : public QObject {
    Q_OBJECT
public:
    explicit ProblemFilter(WindowActions &actions, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Off shows the search result again in full.
    void setEnabled(bool enabled);

signals:
    void enabledChanged(bool enabled);

private:
    void followFiles();
    void fileEntriesChanged();
    void narrow(LocFile *file);

    WindowActions &m_actions;
    bool m_enabled = false;
    bool m_narrowing = false;
};

} // namespace qm
