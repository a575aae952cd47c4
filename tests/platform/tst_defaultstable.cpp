/*
 * Checks the table of user defaults against the typed accessors that read and write the same keys.
 * The first test registers the table in a fresh UserDefaults and compares each row with what comes
 * back, including its type. The second writes one value twice, through the typed accessor and by
 * plain key, into two separate files, and requires identical bytes and the same value after
 * reopening. writeTyped() and readTyped() choose the accessor from the type that the table
 * declares for the key.
 */
#include "tests/testsupport.h"

#include "platform/defaultstable.h"
#include "platform/userdefaults.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Searches the rows in order and gives nullptr for an undeclared key. The pointer leads into the
// table itself, so it relies on the table outliving this call.
const SettingDeclaration *declarationOf(QLatin1StringView key)
{
    for (const SettingDeclaration &row : defaultsTable()) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

// Writes through the accessor of the key's type, as the program does.
void writeTyped(UserDefaults &defaults, QLatin1StringView key, const QVariant &value)
{
    // The key must be declared, since the result is dereferenced unchecked; the test verifies this
    // before calling. The same holds for readTyped().
    switch (declarationOf(key)->type) {
    case SettingType::Boolean:
        defaults.setValue(BooleanSetting{key, false}, value.toBool());
        break;
    case SettingType::Integer:
        defaults.setValue(IntegerSetting{key, std::nullopt}, value.toInt());
        break;
    case SettingType::Number:
        defaults.setValue(NumberSetting{key, std::nullopt}, value.toDouble());
        break;
    case SettingType::Text:
        defaults.setValue(TextSetting{key}, value.toString());
        break;
    case SettingType::Data:
        defaults.setValue(DataSetting{key}, value.toByteArray());
        break;
    case SettingType::TextList:
        defaults.setValue(TextListSetting{key}, value.toStringList());
        break;
    }
}

// Absent numbers come back as -1 and absent texts and lists as empty. No test row uses such a
// value, so a lost write shows up as a mismatch.
QVariant readTyped(const UserDefaults &defaults, QLatin1StringView key)
{
    switch (declarationOf(key)->type) {
    case SettingType::Boolean:
        return defaults.value(BooleanSetting{key, false});
    case SettingType::Integer:
        return QVariant(qlonglong(defaults.value(IntegerSetting{key, std::nullopt}).value_or(-1)));
    case SettingType::Number:
        return defaults.value(NumberSetting{key, std::nullopt}).value_or(-1);
    case SettingType::Text:
        return defaults.value(TextSetting{key}).value_or(QString());
    case SettingType::Data:
        return defaults.value(DataSetting{key});
    case SettingType::TextList:
        return defaults.value(TextListSetting{key}).value_or(QStringList());
    }
    return {};
}

// A file that cannot be opened gives the same empty bytes as an empty file, so callers check that
// synchronize() succeeded first.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The one table of the program's user defaults.
class DefaultsTableTest : public QObject {
    Q_OBJECT
private slots:
    void everyKeyOnceWithADefaultOfItsType()
    {
        QTemporaryDir folder;
        // The file does not exist yet, so the values read below come from the registered defaults
        // and not from stored settings.
        UserDefaults defaults(folder.filePath(u"defaults.ini"_s));
        registerDefaultsTable(defaults);
        QSet<QString> keys;
        for (const SettingDeclaration &row : defaultsTable()) {
            const QString key(row.key);
            QVERIFY2(!keys.contains(key), qPrintable(key));
            keys.insert(key);
            const QVariant registered = defaults.value(key);
            QCOMPARE(registered, row.defaultValue);
            // The type is checked separately because QVariant compares numbers across types: an
            // int 1 equals a double 1.0.
            switch (row.type) {
            case SettingType::Boolean:
                QCOMPARE(registered.typeId(), QMetaType::Bool);
                break;
            case SettingType::Integer:
                QCOMPARE(registered.typeId(), QMetaType::Int);
                break;
            case SettingType::Number:
                // A whole number may be declared as an int: the typed reader still returns a
                // double, as the autosave interval of 60 shows below.
                QVERIFY2(registered.typeId() == QMetaType::Int || registered.typeId() == QMetaType::Double, qPrintable(key));
                break;
            case SettingType::Text:
            case SettingType::Data:
            case SettingType::TextList:
                // Their readers tell a missing value from a stored one.
                QVERIFY2(!registered.isValid(), qPrintable(key));
                break;
            }
        }
        QCOMPARE(defaults.value(settings::baseLanguage), std::optional<qint64>(1));
        QCOMPARE(defaults.value(settings::targetLanguage), std::optional<qint64>(2));
        QCOMPARE(defaults.value(settings::autosaveInterval), std::optional<double>(60));
        QVERIFY(!defaults.value(settings::ignoreEmptyWords));
        QVERIFY(!defaults.value(settings::systemVersion));
        QVERIFY(!defaults.value(settings::toolbarConfiguration));
    }

    // Users' settings files of earlier versions keep working: each typed write stores what the keyed
    // write of that version stored, and reads back after a restart.
    void typedWritesStoreTheEarlierForms_data()
    {
        QTest::addColumn<QString>("key");
        // A QVariant column lets one test carry switches, numbers, texts, bytes and lists.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("switch") << QString(settings::ignoreLocalizedWords.key) << QVariant(true);
        QTest::newRow("language") << QString(settings::targetLanguage.key) << QVariant(3);
        // writeTyped() passes this on as the double 120.0, yet the file must match the one written
        // from the int 120.
        QTest::newRow("whole seconds") << QString(settings::autosaveInterval.key) << QVariant(120);
        QTest::newRow("fraction of a second") << QString(settings::autosaveInterval.key) << QVariant(0.25);
        QTest::newRow("tool path") << QString(settings::ibtoolPath.key) << QVariant(u"/opt/tools/ibtool"_s);
        QTest::newRow("system version") << QString(settings::systemVersion.key) << QVariant(u"10.4.11"_s);
        // The length is given because the bytes contain a zero, at which a plain C string would
        // end.
        QTest::newRow("window frame") << QString(settings::mainWindowFrame.key) << QVariant(QByteArray("\x01\xd9\xd0\xcb\x00\x03", 6));
        QTest::newRow("toolbar") << QString(settings::toolbarConfiguration.key)
                                 << QVariant(QStringList{u"AddFile"_s, u"NSToolbarSpaceItem"_s, u"Files"_s});
        // A list with a single item must come back as a list, not as a text.
        QTest::newRow("recent documents") << QString(settings::recentDocuments.key) << QVariant(QStringList{u"/a/b.qmproj"_s});
    }
    void typedWritesStoreTheEarlierForms()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // Kept in a named variable because the view below only points to these bytes; a temporary
        // would be gone by the next line.
        const QByteArray latin1 = key.toLatin1();
        const QLatin1StringView setting(latin1);
        QVERIFY(declarationOf(setting));
        QTemporaryDir folder;
        const QString typedPath = folder.filePath(u"typed.ini"_s);
        const QString keyedPath = folder.filePath(u"keyed.ini"_s);
        {
            // Both objects live in this inner block, so they are destroyed before their files are
            // compared and reopened.
            UserDefaults typed(typedPath);
            writeTyped(typed, setting, value);
            QVERIFY(typed.synchronize());
            UserDefaults keyed(keyedPath);
            keyed.setValue(key, value);
            QVERIFY(keyed.synchronize());
        }
        QCOMPARE(fileBytes(typedPath), fileBytes(keyedPath));
        // A new object on the same path has to take the value from the file, not from the memory
        // of the one that wrote it.
        const UserDefaults reopened(typedPath);
        // An int row may be read back as a double or a 64-bit integer, depending on the declared
        // type. Converting both sides brings 120.0 and 120 to the same 120.
        if (value.typeId() == QMetaType::Int)
            QCOMPARE(readTyped(reopened, setting).toLongLong(), value.toLongLong());
        else
            QCOMPARE(readTyped(reopened, setting), value);
    }
};

QM_TEST(DefaultsTableTest)
#include "tst_defaultstable.moc"
