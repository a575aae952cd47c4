#include "interface/preferencewindow.h"

#include "interface/closekeys.h"
#include "interface/defaultsbinding.h"
#include "interface/popupbuttonbinding.h"
#include "interface/spinboxbinding.h"
#include "interface/windowplacement.h"
#include "interface/windowresource.h"
#include "engine/localizedstrings.h"
#include "platform/userdefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace qm {

PreferenceWindow::PreferenceWindow(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    m_window = loadWindowResource(u"PreferenceWindow"_s);
    if (!m_window)
        m_window = new QWidget;
    m_window->setWindowFlag(Qt::Window);
    closeWithStandardKeys(m_window);
    m_window->installEventFilter(this);
    const QByteArray frame = defaults.value(settings::preferenceWindowFrame);
    if (!frame.isEmpty())
        m_window->restoreGeometry(frame);
    if (auto *from = m_window->findChild<QComboBox *>(u"languageFromPp"_s))
        new PopUpButtonBinding(from, &m_languageFromPp);
    if (auto *to = m_window->findChild<QComboBox *>(u"languageToPp"_s))
        new PopUpButtonBinding(to, &m_languageToPp);
    bindSwitchToDefault(m_window->findChild<QCheckBox *>(u"ignoreEmptyWordsSwitch"_s), defaults, settings::ignoreEmptyWords);
    bindSwitchToDefault(m_window->findChild<QCheckBox *>(u"ignoreLocalizedWordsSwitch"_s), defaults,
                        settings::ignoreLocalizedWords);
    bindTextFieldToDefault(m_window->findChild<QLineEdit *>(u"ibtoolPathField"_s), defaults, settings::ibtoolPath);
    bindTextFieldToDefault(m_window->findChild<QLineEdit *>(u"nibtoolPathField"_s), defaults, settings::nibtoolPath);
    bindSpinBoxToDefault(m_window->findChild<QSpinBox *>(u"autosaveIntervalField"_s), defaults, settings::autosaveInterval);
    // Settings apply as they change: the one button closes the window.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_window);
    buttons->setObjectName(u"preferenceButtons"_s);
    buttons->button(QDialogButtonBox::Close)->setText(localizedString(u"Close"_s));
    connect(buttons, &QDialogButtonBox::rejected, m_window, &QWidget::close);
    if (auto *form = qobject_cast<QFormLayout *>(m_window->layout()))
        form->addRow(buttons);
}

PreferenceWindow::~PreferenceWindow()
{
    // The destructor body runs before the members are destroyed, so the combo boxes and their
    // bindings go while the pop-up models still exist.
    delete m_window;
}

void PreferenceWindow::showWindow()
{
    if (!m_window->isVisible())
        centerOverWindow(m_window);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool PreferenceWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Hiding is watched as well as closing, so the frame is also kept when the window disappears
    // without a close event. The event is passed on, not consumed.
    if (watched == m_window && (event->type() == QEvent::Close || event->type() == QEvent::Hide))
        m_defaults.setValue(settings::preferenceWindowFrame, m_window->saveGeometry());
    return QObject::eventFilter(watched, event);
}

} // namespace qm
