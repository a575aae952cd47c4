#include "document/autosavedriver.h"
#include "document/recoverystore.h"
#include "interface/preferencewindow.h"
#include "platform/userdefaults.h"
#include "tests/testsupport.h"

#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

// The preferences window's autosave interval, as the autosave follows it.
class AutosavePreferenceTest : public QObject {
    Q_OBJECT
private slots:
    void theIntervalFieldDrivesTheAutosave()
    {
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(u"settings.ini"_s));
        // As the program registers it at start.
        qm::registerDefaultsTable(defaults);
        AutosaveDriver autosave(defaults, RecoveryStore(folder.filePath(u"Recovery"_s)));
        PreferenceWindow window(defaults);
        window.showWindow();
        auto *field = window.window()->findChild<QSpinBox *>(u"autosaveIntervalField"_s);
        QVERIFY(field);
        QCOMPARE(field->value(), 60);
        QVERIFY(autosave.isActive());

        // Typing is not storing: only the finished value counts.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, u"0"_s);
        QCOMPARE(defaults.value(qm::settings::autosaveInterval), std::optional<double>(60));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(defaults.value(qm::settings::autosaveInterval), std::optional<double>(0));
        QCOMPARE(field->text(), u"Never"_s);
        QVERIFY(!autosave.isActive());

        defaults.setValue(qm::settings::autosaveInterval, 120);
        QCOMPARE(field->value(), 120);
        QVERIFY(autosave.isActive());
        QCOMPARE(autosave.intervalMilliseconds(), 120000);
        // A stored value past the field's range shows as its end, and stays as stored.
        defaults.setValue(qm::settings::autosaveInterval, 86400);
        QCOMPARE(field->value(), field->maximum());
        QCOMPARE(defaults.value(qm::settings::autosaveInterval), std::optional<double>(86400));
    }
};

QM_TEST(AutosavePreferenceTest)
#include "tst_autosavepreference.moc"
