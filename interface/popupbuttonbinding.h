#pragma once

#include <QComboBox>
#include <QObject>
#include <QPointer>

namespace qm {

class PopUpButton;

// Shows a pop-up button's items and selection in a combo box and hands the user's choice back to it.
class PopUpButtonBinding : public QObject {
    Q_OBJECT
public:
    // The binding belongs to the combo box.
    PopUpButtonBinding(QComboBox *comboBox, PopUpButton *popUp);

private:
    void showItems();
    void showSelection();

    QPointer<QComboBox> m_comboBox;
    QPointer<PopUpButton> m_popUp;
    bool m_showing = false;
};

} // namespace qm
