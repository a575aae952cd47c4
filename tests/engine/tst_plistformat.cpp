/*
 * Builds small property-list trees in memory or in temporary files, runs them through PlistFormat
 * and LocFile, and compares the entries, trees and files that come out. The helpers at the top
 * turn braces into trees and entries into readable rows, so that a data row shows input and
 * outcome side by side. Reading is tested first (a tree becomes entries with translations), then
 * writing (entries put back into a tree), then the full path through real files on disk. The two
 * directions share one priority: a dictionary match beats the previous version, and a text without
 * a translation keeps its base text.
 */
#include "engine/locarchiving.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "engine/plistformat.h"
#include "platform/files.h"
#include "formats/plistvalue.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "tests/engine/notificationspy.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::LocEntry;
using qm::PlistArray;
using qm::PlistDictionary;
using qm::PlistFormat;
using qm::PlistValue;
using qm::Word;

// QTest passes column values through Qt's meta-type system, and these three types are used as
// columns with addColumn and QFETCH below.
Q_DECLARE_METATYPE(qm::PlistValue)
Q_DECLARE_METATYPE(qm::PlistDictionary)
Q_DECLARE_METATYPE(qm::Word)

namespace {

// The array is wrapped in a PlistValue explicitly, so a list inside a list stays a single element:
// list({list({u"Deep"_s})}) is an array holding one array. The element type also lets plain text
// literals convert to values without spelling out PlistValue.
PlistValue list(std::initializer_list<PlistValue> values)
{
    return PlistValue(PlistArray(values));
}

// Keys go in one by one in the order written, and that order matters: the walk visits a dictionary
// in it, which the row with "zeta" before "alpha" relies on.
PlistDictionary pairs(std::initializer_list<std::pair<QString, PlistValue>> values)
{
    PlistDictionary map;
    for (const auto &[key, value] : values)
        map.insert(key, value);
    return map;
}

PlistValue map(std::initializer_list<std::pair<QString, PlistValue>> values)
{
    return PlistValue(pairs(values));
}

// A scalar as the previous version's root: no previous version at all, as far as the walk goes.
const PlistValue kNoPrevious = PlistValue(false);

// "base -> translation", with " done" when the entry is done and (none) for a none translation.
QStringList described(const PlistFormat::Entries &entries)
{
    // One row per entry in walk order, so comparing the lists checks order and number of entries
    // as well as their texts. A found translation reads "Open -> Ouvrir done"; one that fell back
    // to the base reads "Open -> Open".
    QStringList rows;
    for (const std::unique_ptr<LocEntry> &entry : entries) {
        const Word translation = entry->localizedWord();
        rows.append(qm::wordText(entry->baseWord()) + u" -> "_s + (translation ? *translation : u"(none)"_s)
                    + (entry->isDone() ? u" done"_s : QString()));
    }
    return rows;
}

// The pointers are borrowed: the entries still belong to the given vector, so the result may be
// used only while that vector holds them.
QList<LocEntry *> pointers(const PlistFormat::Entries &entries)
{
    QList<LocEntry *> result;
    for (const std::unique_ptr<LocEntry> &entry : entries)
        result.append(entry.get());
    return result;
}

} // namespace

// The reader's walk over a tree: which texts become entries and where their translations come from.
class PlistWalkTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there, so the two names have to change together.
    void entries_data();
    void entries();
    void scalarRootIsRefused();
};

// In the expected rows, "done" means that the dictionary or the previous version supplied a
// translation, or that there was nothing to translate. A text found in neither gets itself as
// translation and stays open.
void PlistWalkTest::entries_data()
{
    QTest::addColumn<PlistValue>("base");
    QTest::addColumn<PlistValue>("previous");
    QTest::addColumn<PlistDictionary>("dictionary");
    QTest::addColumn<QStringList>("expected");

    const PlistDictionary none;
    QTest::newRow("map keys never become entries")
        << map({{u"Title"_s, u"Preferences"_s}, {u"Identifier"_s, u"com.example.app"_s}}) << kNoPrevious << none
        << QStringList{u"Preferences -> Preferences"_s, u"com.example.app -> com.example.app"_s};
    // "zeta" comes first in the tree and therefore first in the entries; a walk in alphabetical
    // order would put "First key" on top and fail here.
    QTest::newRow("map in the file's key order")
        << map({{u"zeta"_s, u"Last key, first text"_s}, {u"alpha"_s, u"First key"_s}}) << kNoPrevious << none
        << QStringList{u"Last key, first text -> Last key, first text"_s, u"First key -> First key"_s};
    // Positions 0 and 1 have a counterpart, "Ouvrir" and "Fermer". Position 2 lies past the end of
    // the previous list, so "Quit" falls back to itself instead of reading out of range.
    QTest::newRow("previous list by position, shorter than the base")
        << list({u"Open"_s, u"Close"_s, u"Quit"_s}) << list({u"Ouvrir"_s, u"Fermer"_s}) << none
        << QStringList{u"Open -> Ouvrir done"_s, u"Close -> Fermer done"_s, u"Quit -> Quit"_s};
    QTest::newRow("previous map by key, not by order")
        << map({{u"a"_s, u"One"_s}, {u"b"_s, u"Two"_s}}) << map({{u"b"_s, u"Deux"_s}, {u"a"_s, u"Un"_s}}) << none
        << QStringList{u"One -> Un done"_s, u"Two -> Deux done"_s};
    // The previous map has a key that equals the base text, yet it is not used: the previous
    // version is matched by place, and a map has no place 0 to offer a list.
    QTest::newRow("previous map against a base list") << list({u"Open"_s}) << map({{u"Open"_s, u"Ouvrir"_s}})
                                                      << none << QStringList{u"Open -> Open"_s};
    QTest::newRow("previous list against a base map") << map({{u"k"_s, u"Open"_s}}) << list({u"Ouvrir"_s})
                                                      << none << QStringList{u"Open -> Open"_s};
    // Both sources know this text, one by its key "k" and the other by the text "Open". The
    // dictionary's "Ouvrir" wins over "Ouvrir (ancien)".
    QTest::newRow("dictionary beats the previous version")
        << map({{u"k"_s, u"Open"_s}}) << map({{u"k"_s, u"Ouvrir (ancien)"_s}}) << pairs({{u"Open"_s, u"Ouvrir"_s}})
        << QStringList{u"Open -> Ouvrir done"_s};
    // The dictionary is looked up by the base text, so it reaches "Save" inside a list inside a
    // map without mirroring that nesting.
    QTest::newRow("dictionary by text, anywhere")
        << list({map({{u"deep"_s, list({u"Save"_s})}})}) << kNoPrevious << pairs({{u"Save"_s, u"Enregistrer"_s}})
        << QStringList{u"Save -> Enregistrer done"_s};
    QTest::newRow("nested lists and maps at any depth")
        << map({{u"outer"_s, list({map({{u"inner"_s, list({list({u"Deep"_s})})}}), u"Middle"_s})}})
        << map({{u"outer"_s, list({map({{u"inner"_s, list({list({u"Profond"_s})})}}), u"Milieu"_s})}}) << none
        << QStringList{u"Deep -> Profond done"_s, u"Middle -> Milieu done"_s};
    // The shapes agree at the root and part at "outer", where a list meets a map. The key "0" is
    // not taken for index 0, so "Deep" stays without a translation.
    QTest::newRow("nested previous of another shape")
        << map({{u"outer"_s, list({u"Deep"_s})}}) << map({{u"outer"_s, map({{u"0"_s, u"Profond"_s}})}}) << none
        << QStringList{u"Deep -> Deep"_s};
    // Seven items go in and one entry comes out, because the six values that are not texts give
    // none.
    QTest::newRow("numbers, dates, booleans, data and UIDs pass over")
        << list({PlistValue(qint64(7)), PlistValue(0.5), PlistValue(true), PlistValue::fromAbsoluteTime(1e8),
                 PlistValue(QByteArray("bytes")), PlistValue::fromUid(3), u"Text"_s})
        << kNoPrevious << none << QStringList{u"Text -> Text"_s};
    // Done depends on a translation having been found, not on its being different: "OK" translated
    // as "OK" is finished work, unlike "OK" kept for lack of a match.
    QTest::newRow("found translation equal to the base is done")
        << list({u"OK"_s}) << kNoPrevious << pairs({{u"OK"_s, u"OK"_s}}) << QStringList{u"OK -> OK done"_s};
    // Position 0 holds a number and position 1 a list with a text inside. Neither counts as a
    // translation, and the inner list is not searched for one.
    QTest::newRow("previous value that is not a text") << list({u"Open"_s, u"Close"_s})
                                                       << list({PlistValue(qint64(42)), list({u"Fermer"_s})})
                                                       << none << QStringList{u"Open -> Open"_s, u"Close -> Close"_s};
    // An empty previous text counts as no translation, so the entry keeps "Open" and stays open
    // rather than being finished with nothing in it.
    QTest::newRow("empty previous text") << list({u"Open"_s}) << list({u""_s}) << none
                                         << QStringList{u"Open -> Open"_s};
    // An unusable dictionary value does not end the search: the number 5 is passed over and the
    // previous version is still asked.
    QTest::newRow("dictionary value that is not a text falls back to the previous version")
        << list({u"Open"_s}) << list({u"Ouvrir"_s}) << pairs({{u"Open"_s, PlistValue(qint64(5))}})
        << QStringList{u"Open -> Ouvrir done"_s};
    // Entries are not merged by text when reading, so the two places may hold different
    // translations. The writer settles such a conflict in favour of the first, see the localize
    // rows.
    QTest::newRow("same text at two places gives two entries")
        << list({u"Open"_s, u"Open"_s}) << list({u"Ouvrir"_s, u"Ouvrez"_s}) << none
        << QStringList{u"Open -> Ouvrir done"_s, u"Open -> Ouvrez done"_s};
    // An empty text still becomes an entry, with a none translation, and is done from the start.
    // It therefore takes up a position, which matters where entries are addressed by index.
    QTest::newRow("empty text value") << list({u""_s}) << kNoPrevious << none << QStringList{u" -> (none) done"_s};
    QTest::newRow("text with quotes, unescaped") << list({u"Say \"hi\""_s}) << list({u"Dis « salut »"_s}) << none
                                                 << QStringList{u"Say \"hi\" -> Dis « salut » done"_s};
    QTest::newRow("empty root list") << list({}) << list({u"Ouvrir"_s}) << none << QStringList{};
    QTest::newRow("empty root map") << map({}) << kNoPrevious << pairs({{u"Open"_s, u"Ouvrir"_s}}) << QStringList{};
}

void PlistWalkTest::entries()
{
    QFETCH(PlistValue, base);
    QFETCH(PlistValue, previous);
    QFETCH(PlistDictionary, dictionary);
    QFETCH(QStringList, expected);

    // The two sources are passed by address because they are optional: the tests below give null
    // pointers for both.
    const qm::Result<PlistFormat::Entries> entries = PlistFormat::entriesOfTree(base, &previous, &dictionary);
    QVERIFY(entries.ok());
    QCOMPARE(described(*entries), expected);
}

// Only a list or a map can be the root. A lone text is refused as well, although the same text
// inside a list would become an entry.
void PlistWalkTest::scalarRootIsRefused()
{
    for (const PlistValue &root : {PlistValue(u"just a text"_s), PlistValue(qint64(1)), PlistValue(QByteArray("x"))}) {
        const qm::Result<PlistFormat::Entries> entries = PlistFormat::entriesOfTree(root, nullptr, nullptr);
        QVERIFY(!entries.ok());
        QCOMPARE(entries.failure().kind, qm::Failure::Kind::Unsupported);
    }
}

// The writer's walk: each text replaced by what the first entry for it says, everything else kept.
class PlistLocalizeTest : public QObject {
    Q_OBJECT
private slots:
    void localize_data();
    void localize();
    void nothingToWrite();
    void propertyListText_data();
    void propertyListText();
};

// Each row gives a tree, the words typed into its entries and the tree to be written. Entries
// count in walk order over texts only, so keys and other values do not shift the positions in
// "typed".
void PlistLocalizeTest::localize_data()
{
    QTest::addColumn<PlistValue>("base");
    // By entry position: a null text leaves the entry alone, any other text is typed as its translation.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<PlistValue>("expected");

    const PlistValue date = PlistValue::fromAbsoluteTime(725803509);
    // The length is given because the bytes start with a zero, at which a plain C string would end
    // and leave the array empty.
    const PlistValue data = PlistValue(QByteArray("\x00\x01\x02", 3));
    // The entries are "Open" from Title, then "Open" and "Close" from Items. The null text leaves
    // the second "Open" as it is, yet it is written as "Ouvrir" because the first entry for that
    // text decides. The key "Open" shows that a key equal to a translated text is kept.
    QTest::newRow("texts replaced; keys, numbers, dates, booleans, data kept")
        << map({{u"Title"_s, u"Open"_s}, {u"Count"_s, PlistValue(qint64(3))}, {u"On"_s, PlistValue(true)}, {u"When"_s, date}, {u"Icon"_s, data}, {u"Ratio"_s, PlistValue(0.1)}, {u"Items"_s, list({u"Open"_s, u"Close"_s})}, {u"Open"_s, PlistValue::fromUid(9)}})
        << QStringList{u"Ouvrir"_s, QString(), u"Fermer"_s}
        << map({{u"Title"_s, u"Ouvrir"_s}, {u"Count"_s, PlistValue(qint64(3))}, {u"On"_s, PlistValue(true)}, {u"When"_s, date}, {u"Icon"_s, data}, {u"Ratio"_s, PlistValue(0.1)}, {u"Items"_s, list({u"Ouvrir"_s, u"Fermer"_s})}, {u"Open"_s, PlistValue::fromUid(9)}});
    // The second entry's "Ouvrez" is dropped: the writer looks translations up by base text, and
    // the first entry for "Open" has already claimed it.
    QTest::newRow("the first entry's translation at every place")
        << list({u"Open"_s, map({{u"again"_s, u"Open"_s}})}) << QStringList{u"Ouvrir"_s, u"Ouvrez"_s}
        << list({u"Ouvrir"_s, map({{u"again"_s, u"Ouvrir"_s}})});
    // The typed text is empty but not null, so it is set and takes the first entry's translation
    // away. The second entry's "Ouvrez" does not step in; both places keep "Open".
    QTest::newRow("a first entry without translation keeps every place")
        << list({u"Open"_s, u"Open"_s}) << QStringList{u""_s, u"Ouvrez"_s} << list({u"Open"_s, u"Open"_s});
    QTest::newRow("nested at any depth") << map({{u"a"_s, list({map({{u"b"_s, list({list({u"Deep"_s})})}})})}})
                                         << QStringList{u"Profond"_s}
                                         << map({{u"a"_s, list({map({{u"b"_s, list({list({u"Profond"_s})})}})})}});
    QTest::newRow("typed quotes are quotes") << list({u"Say hi"_s}) << QStringList{u"Dis \"salut\""_s}
                                             << list({u"Dis \"salut\""_s});
    QTest::newRow("typed line break is a line break") << list({u"Two lines"_s}) << QStringList{u"Ligne 1\nLigne 2"_s}
                                                      << list({u"Ligne 1\nLigne 2"_s});
    QTest::newRow("typed quote before a semicolon") << list({u"x"_s}) << QStringList{u"a\";b"_s}
                                                    << list({u"a\";b"_s});
    // With nothing typed, each text must come back unchanged. In the first one, a backslash
    // followed by an n has to stay two characters and not turn into a line break.
    QTest::newRow("untranslated texts stay byte for byte")
        << list({u"C:\\new"_s, u"a\";b"_s, u"say \\\"x\\\""_s, u"line\nbreak"_s, u"tab\there"_s})
        << QStringList{} << list({u"C:\\new"_s, u"a\";b"_s, u"say \\\"x\\\""_s, u"line\nbreak"_s, u"tab\there"_s});
    // An entry has the form "base" = "translation"; as one string, so these base texts imitate its
    // inner delimiters. Only the third entry, "x", is typed, and the two that begin with x and a
    // quote must not be mistaken for it.
    QTest::newRow("a text holding the delimiters of an entry claims no other text")
        << list({u"x\" = y"_s, u"x\" = \"z"_s, u"x"_s}) << QStringList{QString(), QString(), u"Ixe"_s}
        << list({u"x\" = y"_s, u"x\" = \"z"_s, u"Ixe"_s});
    QTest::newRow("empty texts stay empty") << list({u""_s, u"Open"_s}) << QStringList{QString(), u"Ouvrir"_s}
                                            << list({u""_s, u"Ouvrir"_s});
    QTest::newRow("empty root map") << map({}) << QStringList{} << map({});
}

void PlistLocalizeTest::localize()
{
    QFETCH(PlistValue, base);
    QFETCH(QStringList, typed);
    QFETCH(PlistValue, expected);

    qm::Result<PlistFormat::Entries> entries = PlistFormat::entriesOfTree(base, nullptr, nullptr);
    QVERIFY(entries.ok());
    // Guards the indexing below: a row that types more words than the tree has entries fails here
    // instead of reading past the end.
    QVERIFY(qsizetype(entries->size()) >= typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (!typed.at(i).isNull())
            (*entries)[size_t(i)]->setLocalizedWord(typed.at(i));
    }
    // Passed to translationsOfEntries by reference and kept in this scope, so it is still there
    // while localizedTree works with the translations.
    QStringList texts;
    const qm::Result<PlistValue> localized =
        PlistFormat::localizedTree(base, PlistFormat::translationsOfEntries(pointers(*entries), texts));
    QVERIFY(localized.ok());
    QCOMPARE(*localized, expected);

    // The same entries read back from a project, where their texts stay in the project file's UTF-8.
    std::vector<std::unique_ptr<qm::LocFile>> files;
    files.push_back(qm::LocFile::initWithPath(u"/nowhere/Info.plist"_s, {}, {}, qm::FormatEnvironment()));
    QVERIFY(files.front());
    // Moves the entries into the file, leaving nothing to use in "entries"; the direct write above
    // has to come first. The path does not exist, and the entries set here take the place of
    // whatever reading it gave.
    files.front()->setAllEntries(std::move(*entries));
    const QByteArray project = qm::archivedDataWithFiles(files);
    qm::Result<std::vector<std::unique_ptr<qm::LocFile>>> readBack =
        qm::unarchiveFilesWithData(project, qm::FormatEnvironment(), project);
    QVERIFY2(readBack, qPrintable(readBack ? QString() : readBack.failure().describe()));
    QStringList converted;
    // The tree written from the archived entries must equal the one written directly, so saving a
    // project and opening it again cannot change a localized file.
    const qm::Result<PlistValue> fromProject = PlistFormat::localizedTree(
        base, PlistFormat::translationsOfEntries(readBack->front()->allEntries(), converted));
    QVERIFY(fromProject.ok());
    QCOMPARE(*fromProject, expected);
}

// An empty list is refused like a scalar root, while an empty map is written, as the last row
// above shows.
void PlistLocalizeTest::nothingToWrite()
{
    for (const PlistValue &root : {list({}), PlistValue(u"text"_s), PlistValue(qint64(2))}) {
        const qm::Result<PlistValue> localized = PlistFormat::localizedTree(root, {});
        QVERIFY(!localized.ok());
        QCOMPARE(localized.failure().kind, qm::Failure::Kind::Unsupported);
    }
}

// One entry at a time: what it contributes to the property list, as plain text without the escapes
// that the entry uses inside.
void PlistLocalizeTest::propertyListText_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<Word>("found"); // a translation from the dictionary or the previous version
    QTest::addColumn<Word>("typed");
    QTest::addColumn<Word>("expected");

    const Word none;
    QTest::newRow("untranslated") << u"Open"_s << none << none << Word(u"Open"_s);
    // The C++ literal stands for C:\new. Undoing escapes in a text that was not translated would
    // turn \n into a line break.
    QTest::newRow("untranslated, backslash-n as two characters") << u"C:\\new"_s << none << none
                                                                 << Word(u"C:\\new"_s);
    QTest::newRow("untranslated, quote before a semicolon") << u"a\";b"_s << none << none << Word(u"a\";b"_s);
    QTest::newRow("found plain") << u"Open"_s << Word(u"Ouvrir"_s) << none << Word(u"Ouvrir"_s);
    QTest::newRow("found with quotes") << u"Say"_s << Word(u"Dis \"salut\""_s) << none << Word(u"Dis \"salut\""_s);
    QTest::newRow("found with a quote before a semicolon") << u"x"_s << Word(u"c\";d"_s) << none << Word(u"c\";d"_s);
    QTest::newRow("found with a line break") << u"x"_s << Word(u"un\ndeux"_s) << none << Word(u"un\ndeux"_s);
    QTest::newRow("found with a backslash") << u"x"_s << Word(u"C:\\Temp"_s) << none << Word(u"C:\\Temp"_s);
    QTest::newRow("typed quote") << u"Say"_s << none << Word(u"Dis \"salut\""_s) << Word(u"Dis \"salut\""_s);
    QTest::newRow("typed line break") << u"x"_s << none << Word(u"un\ndeux"_s) << Word(u"un\ndeux"_s);
    QTest::newRow("typed over a found one") << u"x"_s << Word(u"a\"b"_s) << Word(u"\"c\""_s) << Word(u"\"c\""_s);
    // Clearing the translation gives none, not the base text "Open". The fallback to the base
    // happens in the tree walk, as the row with a first entry without translation shows.
    QTest::newRow("typed empty") << u"Open"_s << none << Word(u""_s) << none;
}

void PlistLocalizeTest::propertyListText()
{
    QFETCH(QString, base);
    QFETCH(Word, found);
    QFETCH(Word, typed);
    QFETCH(Word, expected);

    // The reader puts a found translation in escaped, as every entry holds its translation.
    std::unique_ptr<LocEntry> entry =
        LocEntry::initWithBaseWord(base, found ? Word(qm::escapeStringsText(*found)) : std::nullopt);
    // Tests whether a word is present, not whether it has characters, so the "typed empty" row
    // does reach setLocalizedWord. The typed text goes in as it is, while the found one above was
    // escaped first.
    if (typed)
        entry->setLocalizedWord(typed);
    QCOMPARE(PlistFormat::propertyListText(*entry), expected);
}

namespace {

const QString kPlistHeader = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;

// The file-based tests below all read with this header set, whereas the project round trip above
// uses a default environment.
qm::FormatEnvironment environment()
{
    qm::FormatEnvironment result;
    result.plistHeader = kPlistHeader;
    return result;
}

// The translation that the round trips type or find for a text: holds a quote, which the strings
// escapes would otherwise leave in the property list.
QString translated(const QString &text)
{
    return u"\u00ab"_s + text + u"\u00bb \"fr\""_s;
}

// The tree with every non-empty text translated, the shape the localized file must have.
PlistValue translatedTree(const PlistValue &value)
{
    // "Open" becomes «Open» "fr", and an empty text stays empty because its entry has no
    // translation to write.
    if (value.isString())
        return value.toString().isEmpty() ? value : PlistValue(translated(value.toString()));
    if (value.isArray()) {
        PlistArray result;
        for (const PlistValue &item : value.array())
            result.append(translatedTree(item));
        return PlistValue(result);
    }
    if (value.isDictionary()) {
        PlistDictionary result;
        for (const auto &[key, item] : value.dictionary())
            result.insert(key, translatedTree(item));
        return PlistValue(result);
    }
    // Numbers, dates, booleans, data and UIDs are returned unchanged, as the writer has to leave
    // them.
    return value;
}

// Fills a dictionary from text to translation, so a text that occurs several times takes one key.
// The loops run without a check of the kind and count on array() and dictionary() being empty for
// values of another kind.
void collectTexts(const PlistValue &value, PlistDictionary &texts)
{
    if (value.isString() && !value.toString().isEmpty())
        texts.insert(value.toString(), translated(value.toString()));
    for (const PlistValue &item : value.array())
        collectTexts(item, texts);
    for (const auto &pair : value.dictionary())
        collectTexts(pair.second, texts);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    return qm::writeFileAtomically(path, bytes).ok();
}

bool writeTree(const QString &path, const PlistValue &value)
{
    return qm::writeToFile(value, path, true).ok();
}

} // namespace

// Property-list sources through LocFile: real files in and out, translations from both sources,
// the corpus of real applications, and input that cannot be read.
class PlistSourceTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and before each of its data rows, so no row
    // sees the files of another.
    void init();
    void readsWithDictionaryAndPrevious();
    void badInput_data();
    void badInput();
    void emptyRoots_data();
    void emptyRoots();
    void unusableTranslationSources();
    void corpusRoundTrip_data();
    void corpusRoundTrip();
    void valueSurvivesRoundTrip_data();
    void valueSurvivesRoundTrip();
    void stringsFileWithHeaderKeepsItsKeys();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void PlistSourceTest::init()
{
    // Assigning the new directory destroys the previous one, which removes its files from disk.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Localized files keep the name of their source, so they go to a folder of their own and do
    // not overwrite it.
    QVERIFY(QDir(m_dir->path()).mkdir(u"out"_s));
}

void PlistSourceTest::readsWithDictionaryAndPrevious()
{
    const PlistValue base = map({{u"CFBundleName"_s, u"Sample"_s},
                                 {u"NSHumanReadableCopyright"_s, u"Copyright 2024"_s},
                                 {u"Menu"_s, list({u"Open"_s, u"Close"_s, u"Quit"_s})},
                                 {u"Version"_s, PlistValue(qint64(3))}});
    QVERIFY(writeTree(path(u"Info.plist"_s), base));
    QVERIFY(writeTree(path(u"previous.plist"_s),
                      map({{u"CFBundleName"_s, u"Exemple"_s}, {u"Menu"_s, list({u"Ouvrir (ancien)"_s, u"Fermer"_s})}})));
    QVERIFY(writeBytes(path(u"English-French.strings"_s), "\"Open\" = \"Ouvrir\";\n"));

    // The notification is posted while initWithPath runs, so the spy has to exist before that
    // call.
    NotificationSpy finished(qm::LocFile::finishReadingFileNotification());
    std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(
        path(u"Info.plist"_s), path(u"English-French.strings"_s), path(u"previous.plist"_s), environment());
    QVERIFY(file);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.objects().first(), file.get());
    QCOMPARE(file->initError(), QString());
    QStringList rows;
    for (const LocEntry *entry : file->allEntries())
        rows.append(qm::wordText(entry->baseWord()) + u" -> "_s + qm::wordText(entry->localizedWord())
                    + (entry->isDone() ? u" done"_s : QString()));
    // The keys are sorted in the file the platform's writer made.
    QCOMPARE(rows, (QStringList{u"Sample -> Exemple done"_s, u"Open -> Ouvrir done"_s, u"Close -> Fermer done"_s,
                                u"Quit -> Quit"_s, u"Copyright 2024 -> Copyright 2024"_s}));
    // Three of five entries are done: Sample, Open and Close. Version is a number and does not
    // count towards the total.
    QCOMPARE(file->status(), u"3/5"_s);
    QCOMPARE(file->entries().size(), 5);

    const qm::Result<PlistDictionary> returned = file->makeLocalizedFileAt(path(u"out"_s));
    QVERIFY(returned.ok());
    QCOMPARE(*returned, pairs({{u"Sample"_s, u"Exemple"_s}, {u"Open"_s, u"Ouvrir"_s}, {u"Close"_s, u"Fermer"_s}}));
    const qm::Result<PlistValue> written = qm::readPropertyListFile(path(u"out/Info.plist"_s));
    QVERIFY(written.ok());
    // The expected keys are not in the sorted order of the file, so this comparison does not
    // depend on key order.
    QCOMPARE(*written, map({{u"CFBundleName"_s, u"Exemple"_s},
                            {u"NSHumanReadableCopyright"_s, u"Copyright 2024"_s},
                            {u"Menu"_s, list({u"Ouvrir"_s, u"Fermer"_s, u"Quit"_s})},
                            {u"Version"_s, PlistValue(qint64(3))}}));
}

void PlistSourceTest::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes"); // a null array: no file at all
    // A null array and an empty one are different to Qt: the first leaves the file out, the second
    // creates a file of zero bytes.
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("not a property list") << QByteArray("hello { there");
    // This row and the next parse as property lists but have a scalar root, which has to be
    // reported like a file that does not parse.
    QTest::newRow("text root") << QByteArray("<plist><string>Title</string></plist>");
    QTest::newRow("number root") << QByteArray("<plist version=\"1.0\"><integer>12</integer></plist>");
    QTest::newRow("unclosed XML") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key><string>b");
    // Carries the signature of a binary property list but ends long before the 32-byte trailer
    // such a file closes with.
    QTest::newRow("damaged binary") << QByteArray("bplist00\xd1\x01\x02\x51\x61\x51\x62", 14);
}

// A failed reading still gives a LocFile and still posts its notification once. The failure shows
// in initError, and callers must look there rather than at the pointer.
void PlistSourceTest::badInput()
{
    QFETCH(QByteArray, bytes);
    if (!bytes.isNull())
        QVERIFY(writeBytes(path(u"Bad.plist"_s), bytes));

    NotificationSpy finished(qm::LocFile::finishReadingFileNotification());
    std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(path(u"Bad.plist"_s), {}, {}, environment());
    QVERIFY(file);
    QCOMPARE(finished.count(), 1);
    QVERIFY(file->allEntries().isEmpty());
    QVERIFY(!file->initError().isEmpty());
    QCOMPARE(file->status(), u"0/0"_s);
    // Without a readable base the writer has to fail and leave the output folder empty, with no
    // partial file in it.
    QVERIFY(!file->makeLocalizedFileAt(path(u"out"_s)).ok());
    QVERIFY(QDir(path(u"out"_s)).isEmpty());
}

void PlistSourceTest::emptyRoots_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("writtenBack");
    QTest::newRow("empty list") << QByteArray("<plist version=\"1.0\"><array/></plist>") << false;
    QTest::newRow("empty map") << QByteArray("<plist version=\"1.0\"><dict/></plist>") << true;
}

// Both roots read without an error and give no entries. They differ in writing: the empty map is
// written back, the empty list is refused and no file appears.
void PlistSourceTest::emptyRoots()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, writtenBack);
    QVERIFY(writeBytes(path(u"Empty.plist"_s), bytes));

    NotificationSpy finished(qm::LocFile::finishReadingFileNotification());
    std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(path(u"Empty.plist"_s), {}, {}, environment());
    QVERIFY(file);
    QCOMPARE(finished.count(), 1);
    QVERIFY(file->allEntries().isEmpty());
    QCOMPARE(file->initError(), QString());

    const qm::Result<PlistDictionary> returned = file->makeLocalizedFileAt(path(u"out"_s));
    QCOMPARE(returned.ok(), writtenBack);
    QCOMPARE(QFileInfo::exists(path(u"out/Empty.plist"_s)), writtenBack);
    // The returned dictionary may be looked into only when the result is ok, which is not so for
    // the empty list.
    if (writtenBack) {
        QVERIFY(returned->isEmpty());
        QCOMPARE(qm::readPropertyListFile(path(u"out/Empty.plist"_s)).toOptional(), std::optional(map({})));
    }
}

// Translation sources are optional help: one that is missing, broken or of the wrong shape is
// ignored, and the base file still reads without an error.
void PlistSourceTest::unusableTranslationSources()
{
    QVERIFY(writeTree(path(u"Base.plist"_s), list({u"Open"_s, u"Close"_s})));
    QVERIFY(writeTree(path(u"OtherShape.plist"_s), map({{u"0"_s, u"Ouvrir"_s}})));
    QVERIFY(writeBytes(path(u"Garbage.plist"_s), "<plist><array><string>Ouvrir"));
    // A list that alternates text and translation is not a dictionary, so "Open" must not be
    // translated from it.
    QVERIFY(writeTree(path(u"ListDictionary.plist"_s), list({u"Open"_s, u"Ouvrir"_s})));

    const QStringList previousFiles = {u"OtherShape.plist"_s, u"Garbage.plist"_s, u"Missing.plist"_s};
    const QStringList dictionaries = {u"Garbage.plist"_s, u"ListDictionary.plist"_s, u"Missing.strings"_s};
    // The two lists are walked in step: another shape with a broken dictionary, a broken previous
    // file with a list as dictionary, then both missing. None yields a translation, hence 0/2 each
    // time.
    for (qsizetype i = 0; i < previousFiles.size(); ++i) {
        std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(
            path(u"Base.plist"_s), path(dictionaries.at(i)), path(previousFiles.at(i)), environment());
        QVERIFY(file);
        QCOMPARE(file->initError(), QString());
        QCOMPARE(file->status(), u"0/2"_s);
        QCOMPARE(file->allEntries().first()->localizedWord(), Word(u"Open"_s));
    }
}

void PlistSourceTest::corpusRoundTrip_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("fromDictionary"); // else every translation is typed

    // Every property list of the corpus in any form, whatever its extension.
    const QDir corpus(qmtest::corpusPath(u"plist"_s));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // Fails loudly when the corpus is not found or has shrunk; with an empty list the loop would
    // add no rows and nothing would be tested.
    QVERIFY(names.size() >= 10);
    for (const QString &name : names) {
        const qm::Result<PlistValue> value = qm::readPropertyListFile(corpus.filePath(name));
        // Corpus files that do not parse or have a scalar root are skipped without a message; the
        // badInput rows cover such cases.
        if (!value || !(value->isArray() || value->isDictionary()))
            continue;
        for (bool fromDictionary : {false, true}) {
            QTest::addRow("%s %s", qPrintable(name), fromDictionary ? "dictionary" : "typed")
                << corpus.filePath(name) << fromDictionary;
        }
    }
}

void PlistSourceTest::corpusRoundTrip()
{
    QFETCH(QString, source);
    QFETCH(bool, fromDictionary);

    const qm::Result<PlistValue> base = qm::readPropertyListFile(source);
    QVERIFY(base.ok());
    // The copy gets the .plist extension whatever the source was called, so LocFile reads it as a
    // property list, and the corpus itself is left alone.
    const QString copy = path(QFileInfo(source).completeBaseName() + u".plist"_s);
    QVERIFY(QFile::copy(source, copy));
    PlistDictionary texts;
    collectTexts(*base, texts);
    QVERIFY(writeTree(path(u"dictionary.plist"_s), PlistValue(texts)));

    std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(
        copy, fromDictionary ? path(u"dictionary.plist"_s) : QString(), {}, environment());
    QVERIFY(file);
    QCOMPARE(file->initError(), QString());
    // A corpus file with a list or map root must hold at least one text, or its rows fail here.
    QVERIFY(!file->allEntries().isEmpty());
    for (LocEntry *entry : file->allEntries()) {
        const QString text = qm::wordText(entry->baseWord());
        // Holds for empty texts too, although collectTexts leaves them out of the dictionary:
        // their entries are done without a translation. In the typed case they are skipped,
        // matching translatedTree.
        if (fromDictionary)
            QCOMPARE(entry->isDone(), true);
        else if (!text.isEmpty())
            entry->setLocalizedWord(translated(text));
    }

    const qm::Result<PlistDictionary> returned = file->makeLocalizedFileAt(path(u"out"_s));
    QVERIFY2(returned.ok(), qPrintable(returned.ok() ? QString() : returned.failure().describe()));
    const qm::Result<PlistValue> written = qm::readPropertyListFile(path(u"out/"_s + QFileInfo(copy).fileName()));
    QVERIFY(written.ok());
    QCOMPARE(*written, translatedTree(*base));
    // Running the localized file through the platform's writer again changes nothing: it is in its form.
    QCOMPARE(qm::xmlPropertyListData(*written), qm::readFile(path(u"out/"_s + QFileInfo(copy).fileName())).value());
    // Both sides count distinct texts. A file with "Open" twice and "Close" once has three entries
    // but two pairs in each dictionary.
    QCOMPARE(returned->size(), texts.size());
}

// Eight texts travel by three roads each, less the typed backslash, which makes 23 rows. The texts
// hold characters that the strings escapes or XML treat specially, or that lie outside Latin
// script.
void PlistSourceTest::valueSurvivesRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("road");

    const QList<std::pair<const char *, QString>> texts = {
        {"quote", u"Dis \"salut\""_s},
        {"two quotes", u"\"\""_s},
        {"backslash", u"C:\\Temp"_s},
        {"line break", u"Ligne 1\nLigne 2"_s},
        {"quote before a semicolon", u"a\";b"_s},
        {"tab", u"col\tcol"_s},
        {"non-Latin", u"\u958b\u304f \U0001F600"_s},
        {"apostrophe and ampersand", u"l'outil & <moi>"_s},
    };
    for (const auto &[name, text] : texts) {
        for (const QString &road : {u"typed"_s, u"dictionary"_s, u"previous"_s}) {
            // A typed text is strings-line text, in which a doubled backslash is halved: no typed
            // text stands for a backslash of its own.
            if (road == u"typed" && text.contains(u'\\'))
                continue;
            QTest::addRow("%s, %s", name, qPrintable(road)) << text << road;
        }
    }
}

void PlistSourceTest::valueSurvivesRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, road);

    // The writer sorts keys, so "Greeting" comes before "Other" and the first entry below is the
    // one for "Hello".
    QVERIFY(writeTree(path(u"Base.plist"_s), map({{u"Greeting"_s, u"Hello"_s}, {u"Other"_s, u"Other"_s}})));
    QVERIFY(writeTree(path(u"Previous.plist"_s), map({{u"Greeting"_s, text}})));
    QVERIFY(writeTree(path(u"Dictionary.plist"_s), map({{u"Hello"_s, text}})));
    // The three files are written for each row, but only the one that belongs to the road is
    // passed; for "typed" both sources stay empty.
    std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(
        path(u"Base.plist"_s), road == u"dictionary" ? path(u"Dictionary.plist"_s) : QString(),
        road == u"previous" ? path(u"Previous.plist"_s) : QString(), environment());
    QVERIFY(file);
    QCOMPARE(file->allEntries().size(), 2);
    if (road == u"typed")
        file->allEntries().first()->setLocalizedWord(text);
    QVERIFY(file->allEntries().first()->isDone());
    QVERIFY(file->makeLocalizedFileAt(path(u"out"_s)).ok());

    const qm::Result<PlistValue> written = qm::readPropertyListFile(path(u"out/Base.plist"_s));
    QVERIFY(written.ok());
    QCOMPARE(written->dictionary().string(u"Greeting"_s), text);
    // "Other" has no translation on any road, so it must come through with its base text.
    QCOMPARE(written->dictionary().string(u"Other"_s), u"Other"_s);
}

// In such a table the values are the texts to translate and the keys are identifiers, so the keys
// have to come back unchanged in the localized file.
void PlistSourceTest::stringsFileWithHeaderKeepsItsKeys()
{
    // A strings table kept in the XML form (so its first line is the header).
    const PlistValue table = map({{u"QUIT_TITLE"_s, u"Quit"_s}, {u"OPEN_TITLE"_s, u"Open"_s}});
    QVERIFY(writeTree(path(u"Menu.strings"_s), table));
    QVERIFY(writeTree(path(u"dictionary.plist"_s), map({{u"Open"_s, u"Ouvrir"_s}})));

    std::unique_ptr<qm::LocFile> file =
        qm::LocFile::initWithPath(path(u"Menu.strings"_s), path(u"dictionary.plist"_s), {}, environment());
    QVERIFY(file);
    QCOMPARE(file->initError(), QString());
    QCOMPARE(file->allEntries().size(), 2);
    // OPEN_TITLE was added last but sorts first in the written file, so "Open" is entry 0 and
    // "Quit" entry 1. The entry text is built from the value, not from the key.
    QCOMPARE(file->allEntries().at(0)->entry(), u"\"Open\" = \"Ouvrir\";"_s);
    QCOMPARE(file->allEntries().at(1)->entry(), u"\"Quit\" = \"Quit\";"_s);
    file->allEntries().at(1)->setLocalizedWord(u"Quitter"_s);

    const qm::Result<PlistDictionary> returned = file->makeLocalizedFileAt(path(u"out"_s));
    QVERIFY(returned.ok());
    QCOMPARE(qm::dictionaryWithContentsOfFile(path(u"out/Menu.strings"_s)),
             std::optional(pairs({{u"QUIT_TITLE"_s, u"Quitter"_s}, {u"OPEN_TITLE"_s, u"Ouvrir"_s}})));
}

// The classes use Q_OBJECT inside a source file, so moc's output has to be included at the end of
// it, after the classes it refers to.
QM_TEST(PlistWalkTest)
QM_TEST(PlistLocalizeTest)
QM_TEST(PlistSourceTest)
#include "tst_plistformat.moc"
