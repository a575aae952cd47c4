/*
 * Checks the settings store, which layers stored values over registered defaults and reports
 * changes. A read takes the stored value if there is one, then the registered one, and only stored
 * values reach the file. Typed reads convert whatever is found, and changed() follows the value a
 * reader would get, not each write. Most tests work on an INI file in a temporary folder made anew
 * by init(). Persistence is tested by ending one instance and opening another on the same path.
 */
#include "tests/testsupport.h"

#include "platform/userdefaults.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using qm::UserDefaults;

class UserDefaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void registeredUnderStored();
    void registeredDefaultsAreNeverStored();
    void storedValuesSurviveANewInstance();
    void typedReads_data();
    void typedReads();
    void typedReadsOfValuesReadBackFromTheFile();
    void changeNotices();
    void observationIsPerKeyAndEndsWithItsContext();
    void perUserStoreIsQuillmere();
    void environmentNamesTheStandardStore();

private:
    // Usable only after init() has made the folder. Instances opened within one test share this
    // path, which is how they see each other's values.
    QString storePath() const { return m_folder->filePath(u"defaults.ini"_s); }
    std::unique_ptr<QTemporaryDir> m_folder;
};

void UserDefaultsTest::init()
{
    // QtTest runs init() before each test function and each data row. Replacing the pointer
    // deletes the previous folder with its contents, so no stored value leaks into the next row.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void UserDefaultsTest::registeredUnderStored()
{
    UserDefaults defaults(storePath());
    defaults.registerDefaults({{u"BaseLanguage"_s, 1}, {u"TargetLanguage"_s, 2}});

    QCOMPARE(defaults.integerForKey(u"BaseLanguage"_s), 1);
    defaults.setValue(u"BaseLanguage"_s, 5);
    QCOMPARE(defaults.integerForKey(u"BaseLanguage"_s), 5);
    QCOMPARE(defaults.integerForKey(u"TargetLanguage"_s), 2);

    // Removing the stored 5 uncovers the registered 1 again, so setValue must not have overwritten
    // the default.
    defaults.removeObjectForKey(u"BaseLanguage"_s);
    QCOMPARE(defaults.integerForKey(u"BaseLanguage"_s), 1);
    // Neither stored nor registered, so the result is an invalid QVariant and not a zero or false.
    QVERIFY(!defaults.value(u"IgnoreEmptyWords"_s).isValid());
}

void UserDefaultsTest::registeredDefaultsAreNeverStored()
{
    {
        UserDefaults defaults(storePath());
        defaults.registerDefaults({{u"BaseLanguage"_s, 1}});
        // One value has to be stored, so that there is a file to open and search below.
        defaults.setValue(u"IgnoreEmptyWords"_s, true);
        QVERIFY(defaults.synchronize().ok());
    }
    UserDefaults reopened(storePath());
    QVERIFY(!reopened.value(u"BaseLanguage"_s).isValid());
    QVERIFY(reopened.boolForKey(u"IgnoreEmptyWords"_s));
    QFile file(storePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, so the key is noticed wherever in the file it was written.
    QVERIFY(!file.readAll().contains("BaseLanguage"));
}

void UserDefaultsTest::storedValuesSurviveANewInstance()
{
    {
        UserDefaults defaults(storePath());
        defaults.setValue(u"TargetLanguage"_s, 12);
        defaults.setValue(u"SystemVersion"_s, u"10.4.11"_s);
    } // written when the instance ends, without an explicit synchronize
    UserDefaults reopened(storePath());
    QCOMPARE(reopened.integerForKey(u"TargetLanguage"_s), 12);
    QCOMPARE(reopened.stringForKey(u"SystemVersion"_s), std::optional<QString>(u"10.4.11"_s));
}

// The three reads convert independently, so one value can be true as a bool and still 0 as an
// integer. Numbers also read as text, but bools and lists give no string.
void UserDefaultsTest::typedReads_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<qint64>("asInteger");
    QTest::addColumn<std::optional<QString>>("asString");

    const std::optional<QString> none;
    QTest::newRow("missing") << QVariant() << false << qint64(0) << none;
    QTest::newRow("true") << QVariant(true) << true << qint64(1) << none;
    QTest::newRow("false") << QVariant(false) << false << qint64(0) << none;
    QTest::newRow("number 0") << QVariant(0) << false << qint64(0) << std::optional(u"0"_s);
    QTest::newRow("number 12") << QVariant(12) << true << qint64(12) << std::optional(u"12"_s);
    // Words count for the bool only: YES is true, yet it has no numeric value and reads as integer
    // 0.
    QTest::newRow("text YES") << QVariant(u"YES"_s) << true << qint64(0) << std::optional(u"YES"_s);
    QTest::newRow("text NO") << QVariant(u"NO"_s) << false << qint64(0) << std::optional(u"NO"_s);
    QTest::newRow("text true") << QVariant(u"true"_s) << true << qint64(0) << std::optional(u"true"_s);
    QTest::newRow("text 0") << QVariant(u"0"_s) << false << qint64(0) << std::optional(u"0"_s);
    QTest::newRow("text 7") << QVariant(u"7"_s) << true << qint64(7) << std::optional(u"7"_s);
    // Numeric text is cut to its whole part as an integer, 2.5 giving 2, and is true because it is
    // not zero.
    QTest::newRow("text 2.5") << QVariant(u"2.5"_s) << true << qint64(2) << std::optional(u"2.5"_s);
    QTest::newRow("list") << QVariant(QStringList{u"a"_s}) << false << qint64(0) << none;
}

void UserDefaultsTest::typedReads()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, asBool);
    QFETCH(qint64, asInteger);
    QFETCH(std::optional<QString>, asString);

    UserDefaults defaults(storePath());
    // Read back from the same instance, so the conversions meet the original QVariant type. For
    // the missing row an invalid QVariant is set, which must read like an absent key.
    defaults.setValue(u"Key"_s, stored);

    QCOMPARE(defaults.boolForKey(u"Key"_s), asBool);
    QCOMPARE(defaults.integerForKey(u"Key"_s), asInteger);
    QCOMPARE(defaults.stringForKey(u"Key"_s), asString);
}

void UserDefaultsTest::typedReadsOfValuesReadBackFromTheFile()
{
    {
        UserDefaults defaults(storePath());
        defaults.setValue(u"On"_s, true);
        defaults.setValue(u"Off"_s, false);
        defaults.setValue(u"Number"_s, 42);
    }
    // An INI file holds text, so a stored bool can come back as a string. A false must then still
    // read as false, although the string is not empty.
    UserDefaults reopened(storePath());
    QVERIFY(reopened.boolForKey(u"On"_s));
    QVERIFY(!reopened.boolForKey(u"Off"_s));
    QCOMPARE(reopened.integerForKey(u"Number"_s), 42);
}

void UserDefaultsTest::changeNotices()
{
    UserDefaults defaults(storePath());
    // Attached before anything is registered, since the first registration is itself a change,
    // from no value to 1. Each takeFirst() empties the spy, so every count covers one step only.
    QSignalSpy spy(&defaults, &UserDefaults::changed);

    defaults.registerDefaults({{u"BaseLanguage"_s, 1}});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toString(), u"BaseLanguage"_s);

    defaults.setValue(u"BaseLanguage"_s, 3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toString(), u"BaseLanguage"_s);

    defaults.setValue(u"BaseLanguage"_s, 3);
    QCOMPARE(spy.count(), 0); // the same value again is no change

    defaults.registerDefaults({{u"BaseLanguage"_s, 4}});
    QCOMPARE(spy.count(), 0); // hidden under the stored value

    defaults.removeObjectForKey(u"BaseLanguage"_s);
    QCOMPARE(spy.count(), 1); // falls back to the registered 4
    spy.clear();

    // The key has neither a stored nor a registered value, so removing it changes nothing a reader
    // could see.
    defaults.removeObjectForKey(u"NeverSet"_s);
    QCOMPARE(spy.count(), 0);
}

void UserDefaultsTest::observationIsPerKeyAndEndsWithItsContext()
{
    UserDefaults defaults(storePath());
    int ignoreEmptyChanges = 0;
    auto context = std::make_unique<QObject>();
    defaults.observe(u"IgnoreEmptyWords"_s, context.get(), [&] { ++ignoreEmptyChanges; });

    // A change to another key must not reach the observer, although changed() is one signal shared
    // by all keys.
    defaults.setValue(u"IgnoreLocalizedWords"_s, true);
    QCOMPARE(ignoreEmptyChanges, 0);
    defaults.setValue(u"IgnoreEmptyWords"_s, true);
    QCOMPARE(ignoreEmptyChanges, 1);

    // Destroying the context ends the observation. The next write is a real change, from true to
    // false, so an observer still connected would raise the count to 2.
    context.reset();
    defaults.setValue(u"IgnoreEmptyWords"_s, false);
    QCOMPARE(ignoreEmptyChanges, 1);
}

void UserDefaultsTest::perUserStoreIsQuillmere()
{
    // Without a path the instance uses the per-user store and reports an empty storePath(). The
    // test program has moved HOME and the XDG folders into a temporary one before this runs.
    UserDefaults defaults;
    QVERIFY(defaults.storePath().isEmpty());
    defaults.setValue(u"QmTestKey"_s, 7);
    // Has to come before the separate QSettings object reads the key, so that the value is already
    // written out.
    QVERIFY(defaults.synchronize().ok());

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, u"Quillmere"_s, u"Quillmere"_s);
    QCOMPARE(store.value(u"QmTestKey"_s).toInt(), 7);
    defaults.removeObjectForKey(u"QmTestKey"_s);
}

void UserDefaultsTest::environmentNamesTheStandardStore()
{
    const QByteArray saved = qgetenv("QUILLMERE_DEFAULTS");
    qputenv("QUILLMERE_DEFAULTS", storePath().toUtf8());
    const QString named = UserDefaults::standardStorePath();
    qunsetenv("QUILLMERE_DEFAULTS");
    const QString unset = UserDefaults::standardStorePath();
    // A null array means the variable was not set, which differs from set but empty. It is
    // restored before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would leave the environment changed for later tests.
    if (!saved.isNull())
        qputenv("QUILLMERE_DEFAULTS", saved);

    QCOMPARE(named, storePath());
    QVERIFY(unset.isEmpty());
}

QM_TEST(UserDefaultsTest)
#include "tst_userdefaults.moc"
