/*
 * Keeps a combo box and a pop-up button model in step in both directions. Changes of the model
 * refill the box or move its selection, and a choice by the user goes back to the model. A flag
 * marks updates that come from the model, so they aren't handed back as choices.
 */
#include "interface/popupbuttonbinding.h"

#include "document/popupbutton.h"

#include <QComboBox>

namespace qm {

PopUpButtonBinding::PopUpButtonBinding(QComboBox *comboBox, PopUpButton *popUp)
    : QObject(comboBox)
    , m_comboBox(comboBox)
    , m_popUp(popUp)
{
    connect(popUp, &PopUpButton::itemsChanged, this, &PopUpButtonBinding::showItems);
    connect(popUp, &PopUpButton::selectionChanged, this, &PopUpButtonBinding::showSelection);
    // QComboBox emits activated for the user's choices, not for setCurrentIndex().
    connect(comboBox, &QComboBox::activated, this, [this](int index) {
        if (m_popUp && !m_showing)
            m_popUp->selectItemAtIndex(index);
    });
    showItems();
}

void PopUpButtonBinding::showItems()
{
    if (!m_comboBox || !m_popUp)
        return;
    m_showing = true;
    m_comboBox->clear();
    for (const PopUpButton::Item &item : m_popUp->items())
        m_comboBox->addItem(item.title, item.tag);
    m_showing = false;
    // Clearing and refilling loses the box's current index, so the selection must be shown again
    // afterwards.
    showSelection();
}

void PopUpButtonBinding::showSelection()
{
    if (!m_comboBox || !m_popUp)
        return;
    m_showing = true;
    m_comboBox->setCurrentIndex(int(m_popUp->indexOfSelectedItem()));
    m_showing = false;
}

} // namespace qm
