#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>

class QMainWindow;

namespace qm {

class MyDocument;
class UserInterface;

// The document action "Pre-translate" ("actionPretranslate", in the Dictionary menu): fills the
// entries without a translation from the dictionary of the language pair and tells what it did.
class PretranslateAction : public QObject {
    Q_OBJECT
public:
    PretranslateAction(QMainWindow *window, MyDocument &document, UserInterface &dialogs, QObject *parent = nullptr);

    QAction *action() const { return m_action; }
    void pretranslate();

private:
    MyDocument &m_document;
    UserInterface &m_dialogs;
    QPointer<QAction> m_action;
};

} // namespace qm
