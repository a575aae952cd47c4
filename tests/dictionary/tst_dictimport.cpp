/*
 * Reads glossaries and string tables into a dictionary browser and checks which pairs are listed,
 * what is written and what can be undone. The glossary parser is tested alone first, then through
 * importFiles, where the dictionary's file name gives the two languages and their direction.
 * Glossary pairs are added even if listed already and leave an undo step, while pairs from string
 * tables are skipped when listed and leave none. After each kind of import the list is written to
 * the dictionary file, so the tests compare both.
 */
#include "tests/testsupport.h"

#include "tests/dictionary/dictionarytestsupport.h"

#include "dictionary/dictwindowcontroller.h"
#include "dictionary/glossary.h"
#include "formats/propertylist.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::DictWindowController;

namespace {

// Order and repeats are kept, so a comparison with a whole list also shows a pair added twice or
// in the wrong place.
QStringList keysAndValues(const DictWindowController &browser)
{
    QStringList list;
    for (const qm::DictEntryPointer &entry : browser.entries())
        list << qm::wordText(entry->key()) + u'=' + qm::wordText(entry->value());
    return list;
}

// Each set gives the base language, base text, translation language and translation, in that
// order. The texts go in as raw bytes without escaping, so callers write &amp; themselves and can
// also pass bytes that aren't UTF-8.
QByteArray glossary(const QList<std::array<const char *, 4>> &sets)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Proj>\n<File Filepath=\"en.lproj/Localizable.strings\">\n";
    for (const auto &[baseLanguage, base, translationLanguage, translation] : sets) {
        text += "<TranslationSet>\n\t<base loc=\"" + QByteArray(baseLanguage) + "\" origin=\"Localizable.strings\">"
                + QByteArray(base) + "</base>\n\t<tran loc=\"" + QByteArray(translationLanguage)
                + "\" origin=\"machine\">" + QByteArray(translation) + "</tran>\n</TranslationSet>\n";
    }
    return text + "</File>\n</Proj>\n";
}

} // namespace

class DictImportTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void glossarySets_data();
    void glossarySets();
    void glossaryImport_data();
    void glossaryImport();
    void glossaryTwiceListsTwice();
    void glossaryNotUtf8AddsNothingButWrites();
    void undoOfAnImport();
    void stringsImportSkipsListedPairs();
    void twoStringsFilesInPanelOrder();
    void stringsImportOfARealTable();
    void otherExtensionsAreSkipped();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

// Runs before each test and each data row, so a dictionary left by one row can't be loaded by the
// next. The old folder is deleted with its files.
void DictImportTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void DictImportTest::glossarySets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts"); // base, base language, translation, translation language; "-" for none
    QTest::newRow("plain") << u"<TranslationSet><base loc=\"en\">Open</base><tran loc=\"fr\">Ouvrir</tran>"_s
                           << QStringList{u"Open"_s, u"en"_s, u"Ouvrir"_s, u"fr"_s};
    // Database contains "base", and Entrant and tranche contain "tran", so a search for the bare
    // names would cut the texts in the wrong place. The capitals show that the case of a tag
    // doesn't matter.
    QTest::newRow("element names inside the texts")
        << u"<TranslationSet><BASE loc=\"en\">Database Transfer</BASE><tran loc=\"fr\">Entrant tranche</tran>"_s
        << QStringList{u"Database Transfer"_s, u"en"_s, u"Entrant tranche"_s, u"fr"_s};
    // Covers named, decimal and hexadecimal references: &#233; is é and &#x2026; is the ellipsis.
    QTest::newRow("entities decoded") << u"<TranslationSet><base loc=\"en\">Save &amp; Quit &lt;now&gt;</base>"
                                         "<tran loc=\"fr\">Enregistrer &amp; quitter &#233;&#x2026;</tran>"_s
                                      << QStringList{u"Save & Quit <now>"_s, u"en"_s, u"Enregistrer & quitter é…"_s,
                                                     u"fr"_s};
    // A lone ampersand, an unknown name, character zero and half a surrogate pair stand for no
    // character, so they must stay as they were typed. With no tran element both translation parts
    // are none.
    QTest::newRow("what is no entity stays") << u"<TranslationSet><base loc=\"en\">A & B &bogus; &#0; &#xD800;</base>"_s
                                             << QStringList{u"A & B &bogus; &#0; &#xD800;"_s, u"en"_s, u"-"_s, u"-"_s};
    QTest::newRow("white space stays") << u"<TranslationSet><base loc=\"en\"> Open\n</base><tran loc=\"fr\">Ouvrir</tran>"_s
                                       << QStringList{u" Open\n"_s, u"en"_s, u"Ouvrir"_s, u"fr"_s};
    // An empty element counts as no text, yet its language is still read. The import test relies
    // on this to leave such a set out.
    QTest::newRow("empty translation") << u"<TranslationSet><base loc=\"en\">Open</base><tran loc=\"fr\"></tran>"_s
                                       << QStringList{u"Open"_s, u"en"_s, u"-"_s, u"fr"_s};
    // The tag begins with the letters of tran but is another element, so neither its text nor a
    // language may be taken from it.
    QTest::newRow("no tran element") << u"<TranslationSet><base loc=\"en\">Open</base><translation>x</translation>"_s
                                     << QStringList{u"Open"_s, u"en"_s, u"-"_s, u"-"_s};
    QTest::newRow("no loc") << u"<TranslationSet><base>Open</base><tran loc=\"fr\">Ouvrir</tran>"_s
                            << QStringList{u"Open"_s, u"-"_s, u"Ouvrir"_s, u"fr"_s};
    // The opening tag is complete, so its language is known. The text has no closing tag and is
    // dropped, not taken up to the end of the input.
    QTest::newRow("cut off") << u"<TranslationSet><base loc=\"en\">Open"_s
                             << QStringList{u"-"_s, u"en"_s, u"-"_s, u"-"_s};
}

void DictImportTest::glossarySets()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    const std::vector<qm::GlossarySet> sets = qm::readGlossarySets(text);
    QCOMPARE(sets.size(), size_t(2)); // the empty text before the first set is a set too
    QVERIFY(!sets.front().base && !sets.front().translation);
    const auto shown = [](const qm::Word &w) { return w ? *w : u"-"_s; };
    const qm::GlossarySet &set = sets.back();
    QCOMPARE((QStringList{shown(set.base), shown(set.baseLanguage), shown(set.translation), shown(set.translationLanguage)}),
             parts);
}

void DictImportTest::glossaryImport_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QStringList>("pairs");
    // Of the five sets the German one has the wrong language and the one with the empty
    // translation has nothing to give, which leaves three.
    QTest::newRow("base to target") << u"English-French.strings"_s
                                    << QStringList{u"Open=Ouvrir"_s, u"Save & Quit=Enregistrer & quitter"_s,
                                                   u"Database=Base de données"_s};
    // The glossary is the same, with English as its base. The dictionary's name puts French first,
    // so keys and values change places.
    QTest::newRow("target to base, swapped") << u"French-English.strings"_s
                                             << QStringList{u"Ouvrir=Open"_s,
                                                            u"Enregistrer & quitter=Save & Quit"_s,
                                                            u"Base de données=Database"_s};
    QTest::newRow("another pair") << u"English-German.strings"_s << QStringList{u"Close=Schließen"_s};
    // Neither name can be matched with a language code of the glossary, so nothing is added. The
    // file is still expected to be written.
    QTest::newRow("languages not in the table") << u"Elvish-Dwarvish.strings"_s << QStringList{};
}

void DictImportTest::glossaryImport()
{
    QFETCH(QString, dictionary);
    const QString ad = path(u"Glossary.ad"_s);
    // The entities are decoded on the way in, so the list is expected to show a plain ampersand.
    QVERIFY(dicttest::write(ad, glossary({{"en", "Open", "fr", "Ouvrir"},
                                          {"en", "Save &amp; Quit", "fr", "Enregistrer &amp; quitter"},
                                          {"en", "Database", "fr", "Base de données"},
                                          {"en", "Close", "de", "Schließen"},
                                          {"en", "Empty", "fr", ""}})));
    DictWindowController browser(path(dictionary), dicttest::languageTable());
    browser.registerMyNotifications();
    browser.importer().importFiles({ad}, {});
    QTEST(keysAndValues(browser), "pairs");
    QVERIFY(!browser.isEdited());
    QVERIFY(QFileInfo::exists(path(dictionary))); // written after every import, even an empty one
}

// Glossary pairs aren't checked against the list, not even when the same file is named twice in
// one call. The string table tests below expect the opposite.
void DictImportTest::glossaryTwiceListsTwice()
{
    const QString ad = path(u"Glossary.ad"_s);
    QVERIFY(dicttest::write(ad, glossary({{"en", "Open", "fr", "Ouvrir"}})));
    DictWindowController browser(path(u"English-French.strings"_s), dicttest::languageTable());
    browser.registerMyNotifications();
    browser.importer().importFiles({ad, ad}, {});
    QCOMPARE(keysAndValues(browser), (QStringList{u"Open=Ouvrir"_s, u"Open=Ouvrir"_s}));
    // The file keeps both lines, though a reader that builds a map from them would see one key.
    QCOMPARE(dicttest::read(path(u"English-French.strings"_s)),
             QByteArray("\"Open\" = \"Ouvrir\";\n\"Open\" = \"Ouvrir\";\n"));
}

void DictImportTest::glossaryNotUtf8AddsNothingButWrites()
{
    const QString ad = path(u"Latin1.ad"_s);
    // The byte 0xE9 opens a three-byte sequence in UTF-8, and the tag that follows can't continue
    // it. The glossary therefore fails to decode, although its header names that encoding.
    QVERIFY(dicttest::write(ad, glossary({{"en", "Caf\xe9", "fr", "Caf\xe9"}})));
    const QString file = path(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Open\" = \"Ouvrir\";\n"));
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    browser.importer().importFiles({ad, path(u"Missing.ad"_s)}, {});
    QCOMPARE(keysAndValues(browser), QStringList{u"Open=Ouvrir"_s});
    // One step for each of the two glossaries, the unreadable and the missing one, though neither
    // added a pair.
    QCOMPARE(browser.undoManager()->count(), 2);
    QCOMPARE(dicttest::read(file), QByteArray("\"Open\" = \"Ouvrir\";\n"));
}

void DictImportTest::undoOfAnImport()
{
    const QString ad = path(u"Glossary.ad"_s);
    QVERIFY(dicttest::write(ad, glossary({{"en", "Open", "fr", "Ouvrir"}, {"en", "Save", "fr", "Enregistrer"}})));
    const QString file = path(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Quit\" = \"Quitter\";\n"));
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    const qm::DictEntryList before = browser.entries();
    // Adds two pairs in a single step, so one undo must take both away.
    browser.importer().importFiles({ad}, {});
    QCOMPARE(browser.entries().size(), 3);
    QVERIFY(!browser.isEdited());
    QVERIFY(browser.undoManager()->canUndo());
    browser.undoManager()->undo();
    QCOMPARE(browser.entries(), before); // the same objects, in the same order
    // The file on disk still holds all three pairs after the undo, so the shorter list counts as
    // unsaved until the save below.
    QVERIFY(browser.isEdited());
    // The undo can't be taken back: the imported pairs return only with another import.
    QVERIFY(!browser.undoManager()->canRedo());
    QVERIFY(browser.saveDictionary().ok());
    QCOMPARE(dicttest::read(file), QByteArray("\"Quit\" = \"Quitter\";\n"));
}

void DictImportTest::stringsImportSkipsListedPairs()
{
    const QString file = path(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Open\" = \"Ouvrir\";\n"));
    const QString strings = path(u"Localizable.strings"_s);
    // The first pair is in the dictionary already and the second is new, so just one line may be
    // added.
    QVERIFY(dicttest::write(strings, "/* menu */\n\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n"));
    DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    // The second argument names only app here, and the string table is imported all the same.
    browser.importer().importFiles({strings}, {u"app"_s});
    QCOMPARE(keysAndValues(browser), (QStringList{u"Open=Ouvrir"_s, u"Save=Enregistrer"_s}));
    QCOMPARE(dicttest::read(file), QByteArray("\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n"));
    QVERIFY(!browser.undoManager()->canUndo()); // string tables register no undo
}

// The names run against the alphabet on purpose: B is passed first, so its pair must come first.
// Open=Ouvrir from the second file is skipped, as the first file has listed it by then.
void DictImportTest::twoStringsFilesInPanelOrder()
{
    const QString first = path(u"B.strings"_s);
    const QString second = path(u"A.strings"_s);
    QVERIFY(dicttest::write(first, "\"Open\" = \"Ouvrir\";\n"));
    QVERIFY(dicttest::write(second, "\"Close\" = \"Fermer\";\n\"Open\" = \"Ouvrir\";\n"));
    DictWindowController browser(path(u"English-French.strings"_s), dicttest::languageTable());
    browser.registerMyNotifications();
    browser.importer().importFiles({first, second}, {});
    QCOMPARE(keysAndValues(browser), (QStringList{u"Open=Ouvrir"_s, u"Close=Fermer"_s}));
}

void DictImportTest::stringsImportOfARealTable()
{
    const QString corpus = qmtest::corpusPath(u"strings/growl-ja-Localizable.strings"_s);
    // Reads the table directly, as a map, to get the expected number of pairs without going
    // through the browser.
    const std::optional<qm::PlistDictionary> pairs = qm::dictionaryWithContentsOfFile(corpus);
    // An unreadable or empty table would let the comparisons below pass without testing anything.
    QVERIFY(pairs && !pairs->isEmpty());
    const QString file = path(u"English-Japanese.strings"_s);
    {
        // The browser lives in a block of its own and is gone before the file is read, so the last
        // comparison rests on what is on disk.
        DictWindowController browser(file, dicttest::languageTable());
        browser.registerMyNotifications();
        browser.importer().importFiles({corpus}, {});
        QCOMPARE(browser.entries().size(), pairs->size());
    }
    // What the browser wrote reads back as the same map.
    QCOMPARE(qm::dictionaryWithContentsOfFile(file), pairs);
}

void DictImportTest::otherExtensionsAreSkipped()
{
    const QString text = path(u"notes.txt"_s);
    // The content is a valid string table, so the extension is the only reason to leave this file
    // out.
    QVERIFY(dicttest::write(text, "\"Open\" = \"Ouvrir\";\n"));
    DictWindowController browser(path(u"English-French.strings"_s), dicttest::languageTable());
    browser.registerMyNotifications();
    browser.importer().importFiles({text, path(u"Upper.STRINGS"_s)}, {u"app"_s});
    QVERIFY(browser.entries().isEmpty());
}

QM_TEST(DictImportTest)
#include "tst_dictimport.moc"
