/*
 * Checks the dictionary panel, which loads a file of pairs, narrows it by a search text and offers
 * values as completions. Each test starts from the same eight pairs, written anew by init, and
 * hands the path to a new panel with setPath. Lookups change only which rows are arranged, not the
 * entries, and completions are drawn from the loaded values. The file is read at setPath, so a
 * later change on disk shows only after another call.
 */
#include "tests/testsupport.h"

#include "tests/dictionary/dictionarytestsupport.h"

#include "dictionary/dictcontroller.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::DictController;

namespace {

// Arranged rows are indexes into the full entry list, not positions on the screen, so each key has
// to be fetched through entries().
QStringList shownKeys(const DictController &panel)
{
    QStringList list;
    for (int row : panel.arrangedRows())
        list << qm::wordText(panel.entries().at(row)->key());
    return list;
}

// Chosen for near misses: Open and open differ in case only, two pairs share the value Ouvrir, Ouv
// is a whole value as well as the start of others, and Été needs diacritics folded to match plain
// letters.
const QByteArray pairs = "\"Open\" = \"Ouvrir\";\n"
                         "\"Open File\" = \"Ouvrir le fichier\";\n"
                         "\"Reopen\" = \"Rouvrir\";\n"
                         "\"Opening\" = \"Ouverture\";\n"
                         "\"open\" = \"ouvrir\";\n"
                         "\"Ouv\" = \"Ouv\";\n"
                         "\"Summer\" = \"Été\";\n"
                         "\"Open again\" = \"Ouvrir\";\n";

} // namespace

class DictControllerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loading();
    void missingFileGivesAnEmptyPanel();
    void selectionFilters_data();
    void selectionFilters();
    void lastReportedChangeWins();
    void searchFieldAppliesAfterALoad();
    void completions_data();
    void completions();
    void listStaysUntilTheNextLoad();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void DictControllerTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"English-French.strings"_s);
    QVERIFY(dicttest::write(m_path, pairs));
}

void DictControllerTest::loading()
{
    DictController panel;
    // The spy has to exist before setPath, or the signal sent by the load would be missed.
    QSignalSpy changed(&panel, &DictController::entriesChanged);
    panel.setPath(m_path);
    QCOMPARE(panel.path(), m_path);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(panel.entries().size(), 8);
    QCOMPARE(*panel.entries().at(6)->value(), u"Été"_s);
    QCOMPARE(panel.arrangedRows().size(), size_t(8));
    QCOMPARE(dicttest::read(m_path), pairs); // the panel never writes
}

// A path with no file behind it is no error: the panel is empty, and both lookup and completion
// must cope with an empty list.
void DictControllerTest::missingFileGivesAnEmptyPanel()
{
    DictController panel;
    panel.setPath(m_dir->filePath(u"English-German.strings"_s));
    QVERIFY(panel.entries().isEmpty());
    panel.lookup(u"open"_s);
    QVERIFY(panel.arrangedRows().empty());
    QVERIFY(panel.valuesStartFromString(u"O"_s).isEmpty());
}

void DictControllerTest::selectionFilters_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("watched");
    QTest::addColumn<QStringList>("keys");
    const QStringList all{u"Open"_s, u"Open File"_s, u"Reopen"_s, u"Opening"_s, u"open"_s, u"Ouv"_s, u"Summer"_s,
                          u"Open again"_s};
    // The text may stand anywhere in a word, so Reopen matches too. Ouv and Summer have it in
    // neither key nor value and drop out; the others keep the order of the file.
    QTest::newRow("the word Open, any case") << u"Open"_s << true
                                             << QStringList{u"Open"_s, u"Open File"_s, u"Reopen"_s, u"Opening"_s,
                                                            u"open"_s, u"Open again"_s};
    QTest::newRow("only an insertion point: no filter") << QString() << true << all;
    // Summer would leave one row if it were used. All eight rows show that a selection in an
    // unwatched view is passed over.
    QTest::newRow("another view has the focus") << u"Summer"_s << false << all;
    // The match is in the value Été, though the expected list names the key, as shownKeys returns
    // keys.
    QTest::newRow("diacritics ignored") << u"ete"_s << true << QStringList{u"Summer"_s};
    QTest::newRow("in values too") << u"FICHIER"_s << true << QStringList{u"Open File"_s};
}

void DictControllerTest::selectionFilters()
{
    QFETCH(QString, selected);
    QFETCH(bool, watched);
    DictController panel;
    panel.setPath(m_path);
    panel.lookupDictionaryWithSelection(selected, watched);
    QTEST(shownKeys(panel), "keys");
}

void DictControllerTest::lastReportedChangeWins()
{
    DictController panel;
    panel.setPath(m_path);
    panel.lookupDictionaryWithText(u"Ouv"_s);
    // Reopen stays because of its value Rouvrir, which has "ouv" inside. Summer=Été is the only
    // pair left out.
    QCOMPARE(shownKeys(panel), (QStringList{u"Open"_s, u"Open File"_s, u"Reopen"_s, u"Opening"_s, u"open"_s,
                                            u"Ouv"_s, u"Open again"_s}));
    panel.lookupDictionaryWithSelection(u"rouv"_s, true);
    QCOMPARE(shownKeys(panel), QStringList{u"Reopen"_s});
    // Repeats the first text after a different selection. The panel must take it up again rather
    // than treat it as already seen.
    panel.lookupDictionaryWithText(u"Ouv"_s);
    QCOMPARE(panel.filterText(), u"Ouv"_s);
}

void DictControllerTest::searchFieldAppliesAfterALoad()
{
    DictController panel;
    // Searches before there is anything to search. The text must be kept, as setPath is expected
    // to filter the new list by it.
    panel.lookupDictionary(u"summer"_s);
    QVERIFY(panel.arrangedRows().empty());
    panel.setPath(m_path);
    QCOMPARE(shownKeys(panel), QStringList{u"Summer"_s});
}

void DictControllerTest::completions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("candidates");
    // Ouvrir comes twice because two pairs have it. Ouv is left out as no longer than the typed
    // text, Rouvrir because it only contains it, and ouvrir because of its case.
    QTest::newRow("Ouv: longer values that begin with it, exact case, once per pair")
        << u"Ouv"_s << QStringList{u"Ouvrir"_s, u"Ouvrir le fichier"_s, u"Ouverture"_s, u"Ouvrir"_s};
    QTest::newRow("the whole text, not the last word") << u"Ouvrir le"_s << QStringList{u"Ouvrir le fichier"_s};
    QTest::newRow("equal is not longer") << u"Ouvrir le fichier"_s << QStringList{};
    QTest::newRow("lower case") << u"ou"_s << QStringList{u"ouvrir"_s};
    QTest::newRow("accented capital") << u"É"_s << QStringList{u"Été"_s};
    // Every value here is longer than the empty text and begins with it, so the general rule gives
    // all eight without a special case.
    QTest::newRow("nothing typed: every value")
        << QString()
        << QStringList{u"Ouvrir"_s, u"Ouvrir le fichier"_s, u"Rouvrir"_s, u"Ouverture"_s, u"ouvrir"_s, u"Ouv"_s,
                       u"Été"_s, u"Ouvrir"_s};
}

void DictControllerTest::completions()
{
    QFETCH(QString, typed);
    DictController panel;
    panel.setPath(m_path);
    QTEST(panel.valuesStartFromString(typed), "candidates");
}

void DictControllerTest::listStaysUntilTheNextLoad()
{
    DictController panel;
    panel.setPath(m_path);
    QVERIFY(dicttest::write(m_path, "\"Close\" = \"Fermer\";\n"));
    QCOMPARE(panel.entries().size(), 8);
    // The same path again must read the file again. Skipping the load for an unchanged path would
    // leave the eight old entries in place.
    panel.setPath(m_path);
    QCOMPARE(panel.entries().size(), 1);
    panel.setPath(m_dir->filePath(u"English-German.strings"_s));
    QVERIFY(panel.entries().isEmpty());
}

QM_TEST(DictControllerTest)
#include "tst_dictcontroller.moc"
