/*
 * Drives the preference window as a user would and checks that the changes land in the stored
 * defaults. One test opens the window on a scripted desktop, then goes through the language
 * pop-ups, a switch and a tool path field. The widgets are found by object name, so renaming one
 * in the window breaks the test. The switch is checked in both directions, from the window to the
 * defaults and back.
 */
#include "app/prefwincontroller.h"
#include "document/mydocument.h"
#include "interface/preferencewindow.h"
#include "tests/interface/desktoptesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

class PreferenceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void languagesSwitchesAndToolPathsAreStored()
    {
        QTemporaryDir folder;
        desktoptest::Desktop desktop(folder.filePath(u"settings.ini"_s));
        PreferenceWindow window(desktop.defaults);
        PrefWinController *controller = desktop.controller->showPreferenceWindow();
        QVERIFY(controller);
        controller->windowDidLoad(&window.languageFromPp(), &window.languageToPp());
        window.showWindow();
        QCOMPARE(window.window()->windowTitle(), u"Preferences"_s);

        auto *from = window.window()->findChild<QComboBox *>(u"languageFromPp"_s);
        auto *to = window.window()->findChild<QComboBox *>(u"languageToPp"_s);
        QVERIFY(from && to);
        QCOMPARE(from->currentText(), u"English"_s);
        QCOMPARE(to->currentText(), u"Japanese"_s);
        // One step down from Japanese stores tag 3 at once; no confirming step is needed.
        QTest::keyClick(to, Qt::Key_Down);
        QCOMPARE(desktop.defaults.value(qm::settings::targetLanguage), std::optional<qint64>(3));
        // New documents start with the choice; open ones keep theirs.
        QCOMPARE(desktop.documents->newDocument()->document().locLangTo(), std::optional<qint64>(3));

        auto *hideDone = window.window()->findChild<QCheckBox *>(u"ignoreLocalizedWordsSwitch"_s);
        QVERIFY(hideDone && !hideDone->isChecked());
        hideDone->click();
        QVERIFY(desktop.defaults.value(qm::settings::ignoreLocalizedWords));
        desktop.defaults.setValue(qm::settings::ignoreLocalizedWords, false);
        QVERIFY(!hideDone->isChecked());

        auto *ibtool = window.window()->findChild<QLineEdit *>(u"ibtoolPathField"_s);
        QVERIFY(ibtool);
        ibtool->setText(u"/opt/tools/ibtool"_s);
        // setText() does not emit editingFinished(), which is what stores the path, so the test
        // emits it itself.
        emit ibtool->editingFinished();
        QCOMPARE(desktop.defaults.value(qm::settings::ibtoolPath), std::optional<QString>(u"/opt/tools/ibtool"_s));
        // An emptied field removes the setting instead of storing an empty path: the value reads
        // back as unset.
        ibtool->clear();
        emit ibtool->editingFinished();
        QVERIFY(!desktop.defaults.value(qm::settings::ibtoolPath));
    }
};

QM_TEST(PreferenceWindowTest)
#include "tst_preferencewindow.moc"
