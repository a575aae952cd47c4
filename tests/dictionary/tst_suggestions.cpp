/*
 * Tests the look-up of earlier translations in four stages: splitting a text into tokens, scoring
 * a text against one key, finding the best entries of a whole dictionary, and the list model that
 * offers them to a translation editor. Each stage rests on the one before, so a change in the
 * tokens shows up in the scores and rankings further down. Test dictionaries are built in memory,
 * read from corpus files or written to a temporary folder. The expected scores fit one rule: the
 * edits by whole tokens, taken from the longer token count and given as a rounded percentage of
 * it, with 99 for texts whose tokens agree but whose characters do not.
 */
#include "tests/testsupport.h"

#include "dictionary/dictcontroller.h"
#include "dictionary/suggestionindex.h"
#include "dictionary/suggestionlist.h"
#include "dictionary/suggestionmatcher.h"
#include "dictionary/translationeditor.h"
#include "platform/files.h"
#include "formats/propertylist.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::DictEntryList;

namespace {

// Builds entries in the order given, which matters because tests compare row numbers and expect
// ties in list order. A value may be std::nullopt for an entry without a translation, as opposed
// to an empty one.
DictEntryList pairs(const QList<std::pair<QString, qm::Word>> &list)
{
    DictEntryList entries;
    for (const auto &[key, value] : list)
        entries.append(std::make_shared<qm::DictEntry>(key, value));
    return entries;
}

// With `inverted` the value becomes the key, so one corpus file serves both directions. Two keys
// with the same value then give two entries with equal keys, since nothing is merged.
DictEntryList pairsOfFile(const QString &path, bool inverted = false)
{
    DictEntryList entries;
    const std::optional<qm::PlistDictionary> map = qm::dictionaryWithContentsOfFile(path);
    // A file that cannot be read gives an empty list and no failure here, so callers have to check
    // that they got entries or suggestions.
    if (map) {
        for (const auto &[key, value] : *map) {
            // A property list may also hold arrays or dictionaries as values; these have no text
            // to offer and are passed over.
            if (value.isString())
                entries.append(inverted ? std::make_shared<qm::DictEntry>(value.toString(), key)
                                        : std::make_shared<qm::DictEntry>(key, value.toString()));
        }
    }
    return entries;
}

// Cuts the ranges out of the key they were computed for. They count UTF-16 units, and sliced()
// requires them to lie inside the key, so passing the text looked up in place of the key would
// break that precondition.
QStringList textsOf(QStringView key, const QList<qm::TextRange> &ranges)
{
    QStringList texts;
    for (const qm::TextRange &range : ranges)
        texts << key.sliced(range.start, range.length).toString();
    return texts;
}

// Keeps the order of the suggestions, so that comparing with a plain list checks the ranking as
// well as the content. scoresOf does the same for the scores.
QStringList keysOf(const std::vector<qm::Suggestion> &suggestions)
{
    QStringList keys;
    for (const qm::Suggestion &suggestion : suggestions)
        keys << qm::wordText(suggestion.entry->key());
    return keys;
}

QList<int> scoresOf(const std::vector<qm::Suggestion> &suggestions)
{
    QList<int> scores;
    for (const qm::Suggestion &suggestion : suggestions)
        scores << suggestion.score;
    return scores;
}

// The translation editor as the panel sees it, keeping the texts that an undo would bring back.
class RecordingEditor : public qm::TranslationEditor {
public:
    bool isEditable() const override { return editable; }
    // Copies the text as it is at the time of the call. Were setString called first, undoTexts
    // would hold the replacement and the check in chooseSuggestion would fail.
    void setAllTextToUndoManager() override { undoTexts << text; }
    void setString(const QString &replacement) override { text = replacement; }

    // Set by a test before the editor is handed over, to play an editor that refuses changes.
    bool editable = true;
    QString text;
    QStringList undoTexts;
};

} // namespace

// Covers the splitting alone, so that a failure here can be told from one in the scoring built on
// it.
class SuggestionTokensTest : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
};

// The expected tokens are the folded forms used for comparison: lower case and without diacritics,
// with placeholders kept whole.
void SuggestionTokensTest::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("words, punctuation dropped") << u"Open the file…"_s << QStringList{u"open"_s, u"the"_s, u"file"_s};
    QTest::newRow("diacritics folded") << u"Élève"_s << QStringList{u"eleve"_s};
    QTest::newRow("object placeholder") << u"Delete %@?"_s << QStringList{u"delete"_s, u"%@"_s};
    // The position and length modifier belong to the token, so %1$@ and %2$@ are different words
    // when texts are compared.
    QTest::newRow("positional placeholders") << u"%1$@ of %2$lld"_s << QStringList{u"%1$@"_s, u"of"_s, u"%2$lld"_s};
    QTest::newRow("precision") << u"%.2f MB"_s << QStringList{u"%.2f"_s, u"mb"_s};
    QTest::newRow("qt placeholder") << u"%1 files"_s << QStringList{u"%1"_s, u"files"_s};
    // The space is a valid printf flag, so "% o" in "50% of" could be read as an octal conversion.
    // The expected result is plain text with the lone percent sign dropped, while the escaped %%
    // stays a token.
    QTest::newRow("percent sign") << u"50% of it, 100%%"_s << QStringList{u"50"_s, u"of"_s, u"it"_s, u"100"_s, u"%%"_s};
    // Separators count as part of a number only between digits: the comma and point of 1,000.5
    // stay, the full stop after 3 goes.
    QTest::newRow("numbers with separators") << u"1,000.5 or 3."_s << QStringList{u"1,000.5"_s, u"or"_s, u"3"_s};
    QTest::newRow("apostrophe joins") << u"Don’t save"_s << QStringList{u"don’t"_s, u"save"_s};
    // Written without spaces, a Japanese sentence would otherwise be a single token, and one
    // changed character would make the whole sentence differ.
    QTest::newRow("japanese by character") << u"ファイルを開く"_s
                                           << QStringList{u"フ"_s, u"ァ"_s, u"イ"_s, u"ル"_s, u"を"_s, u"開"_s, u"く"_s};
    QTest::newRow("latin word inside japanese") << u"Growlについて"_s
                                                << QStringList{u"growl"_s, u"に"_s, u"つ"_s, u"い"_s, u"て"_s};
    QTest::newRow("chinese by character") << u"打开文件"_s << QStringList{u"打"_s, u"开"_s, u"文"_s, u"件"_s};
    // Korean puts spaces between words, so it is split like Latin text and not by character.
    QTest::newRow("hangul by word") << u"파일 열기"_s << QStringList{u"파일"_s, u"열기"_s};
    // The first character takes two UTF-16 units. Splitting by unit would tear the surrogate pair
    // apart and give three tokens in place of two.
    QTest::newRow("ideograph outside the basic plane") << u"𠀋a"_s << QStringList{u"𠀋"_s, u"a"_s};
    // Punctuation is dropped only beside words. Here nothing else is left, so the marks themselves
    // become the tokens and such texts can still be compared.
    QTest::newRow("only punctuation") << u"- …"_s << QStringList{u"-"_s, u"…"_s};
    QTest::newRow("empty") << QString() << QStringList();
}

void SuggestionTokensTest::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QStringList compared;
    // Only the compared form is checked.
    for (const qm::SuggestionToken &token : qm::suggestionTokens(text))
        compared << token.compared;
    QCOMPARE(compared, tokens);
}

// Scores single pairs without an index, which gives the reference that SuggestionIndexTest later
// measures the index against.
class SuggestionMatcherTest : public QObject {
    Q_OBJECT
private slots:
    void scores_data();
    void scores();
};

// The column `differing` lists words of the key only, in the key's own spelling. A word that
// occurs just in the text lowers the score but is not listed.
void SuggestionMatcherTest::scores_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("score");
    QTest::addColumn<QStringList>("differing");
    QTest::newRow("equal key") << u"Save the document"_s << u"Save the document"_s << 100 << QStringList();
    // The tokens are equal after folding, which alone would give 100. The one point less ranks an
    // exactly equal key above one that differs in case or punctuation.
    QTest::newRow("equal but for case") << u"Save the Document"_s << u"Save the document"_s << 99 << QStringList();
    QTest::newRow("equal but for punctuation") << u"Open…"_s << u"Open"_s << 99 << QStringList();
    // One replaced word among five leaves four fifths, so 80. "document" is missing from the
    // differing words because it belongs to the text and not to the key.
    QTest::newRow("one word changed in five") << u"Save the document before closing"_s
                                              << u"Save the file before closing"_s << 80 << QStringList{u"file"_s};
    // An added word is measured against the longer side: one edit in five words gives 80, where
    // the four words of the text would have given 75.
    QTest::newRow("one word added to four") << u"Save the document now"_s << u"Save the document right now"_s << 80
                                            << QStringList{u"right"_s};
    QTest::newRow("changed placeholder is a changed word") << u"Delete %@ items now"_s << u"Delete %d items now"_s << 75
                                                           << QStringList{u"%d"_s};
    // One of three tokens differs: 2/3 is 66.7 percent, rounded to 67.
    QTest::newRow("changed position of a placeholder") << u"%1$@ of %2$@"_s << u"%1$@ of %2$d"_s << 67
                                                       << QStringList{u"%2$d"_s};
    QTest::newRow("changed number") << u"Page 1 of 10"_s << u"Page 2 of 10"_s << 75 << QStringList{u"2"_s};
    // Seven characters against eight, the first five shared. Turning the last two into the last
    // three takes three edits, so 5/8 is 62.5 percent, rounded up to 63.
    QTest::newRow("japanese without spaces") << u"ファイルを開く"_s << u"ファイルを閉じる"_s << 63
                                             << QStringList{u"閉"_s, u"じ"_s, u"る"_s};
    // Two characters added to seven make nine: 7/9 is 77.8 percent, rounded to 78.
    QTest::newRow("japanese, ending added") << u"ファイルを保存"_s << u"ファイルを保存する"_s << 78
                                            << QStringList{u"す"_s, u"る"_s};
    QTest::newRow("unrelated") << u"Quit"_s << u"Print"_s << 0 << QStringList{u"Print"_s};
    // A move is not a single edit. Two edits in two words leave nothing, although "open" can still
    // be paired and so only "file" is marked as differing.
    QTest::newRow("words swapped") << u"file open"_s << u"open file"_s << 0 << QStringList{u"file"_s};
    // An empty text has no tokens, so the one word of the key is one edit out of one. The score is
    // 0 and there is no division by zero, as the longer side counts.
    QTest::newRow("empty text") << QString() << u"Open"_s << 0 << QStringList{u"Open"_s};
}

void SuggestionMatcherTest::scores()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(int, score);
    QFETCH(QStringList, differing);
    const qm::SuggestionMatch match = qm::matchSuggestion(text, key);
    QCOMPARE(match.score, score);
    QCOMPARE(textsOf(key, match.differingWords), differing);
}

// Checks what the index adds to the scoring: the order, the limit, the minimum score, which
// entries qualify, and that its shortcuts lose no result.
class SuggestionIndexTest : public QObject {
    Q_OBJECT
private slots:
    void lookUp_data();
    void lookUp();
    void bestFirstUpToTheLimit();
    void agreesWithScoringEveryPair();
    void equalKeyAmongManyThatShareItsWords();
    void realDictionary();
    void japaneseDictionary();
    void entryWords_data();
    void entryWords();
};

void SuggestionIndexTest::lookUp_data()
{
    QTest::addColumn<DictEntryList>("entries");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("scores");
    // Shared by most rows. It mixes keys that differ in case or punctuation, close sentences, an
    // empty translation and a missing one, so each row also shows what has to stay out.
    const DictEntryList menu = pairs({{u"OK"_s, u"D’accord"_s},
                                      {u"ok"_s, u"oui"_s},
                                      {u"Ok!"_s, u"Oui !"_s},
                                      {u"OK Cancel"_s, u"OK Annuler"_s},
                                      {u"Save the file before closing"_s, u"Enregistrer le fichier avant de fermer"_s},
                                      {u"Save the document before closing"_s, u"Enregistrer le document avant de fermer"_s},
                                      {u"Close the window"_s, u"Fermer la fenêtre"_s},
                                      {u"Close the file"_s, QString()},
                                      {u"Close a file"_s, std::nullopt}});
    QTest::newRow("empty dictionary") << DictEntryList() << u"Save the document"_s << QStringList() << QList<int>();
    QTest::newRow("empty text") << menu << QString() << QStringList() << QList<int>();
    QTest::newRow("equal key first")
        << menu << u"Save the document before closing"_s
        << QStringList{u"Save the document before closing"_s, u"Save the file before closing"_s} << QList<int>{100, 80};
    // "Ok!" has the same single token and "OK Cancel" contains it, yet neither is expected: for so
    // short a text only keys equal up to case count.
    QTest::newRow("shorter than three characters: equal keys only")
        << menu << u"OK"_s << QStringList{u"OK"_s, u"ok"_s} << QList<int>{100, 99};
    // "Close the file" itself would score 100, but its translation is empty, and "Close a file"
    // has none. That leaves "Close the window" with one changed word in three, 67.
    QTest::newRow("pairs without a translation are not offered")
        << menu << u"Close the file"_s << QStringList{u"Close the window"_s} << QList<int>{67};
    QTest::newRow("nothing close enough") << menu << u"Print"_s << QStringList() << QList<int>();
}

void SuggestionIndexTest::lookUp()
{
    QFETCH(DictEntryList, entries);
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, scores);
    const qm::SuggestionIndex index(entries);
    const std::vector<qm::Suggestion> found = index.suggestionsFor(text);
    QCOMPARE(keysOf(found), keys);
    QCOMPARE(scoresOf(found), scores);
}

// Thirteen keys are close enough to fill the limit. The one ending in 11 needs one edit in nine
// words and gets 89, the other numbered ones need two and get 78, and the key without a number
// lacks two of eight words, 75.
void SuggestionIndexTest::bestFirstUpToTheLimit()
{
    QList<std::pair<QString, qm::Word>> list;
    for (int i = 0; i < 12; ++i)
        list.append({u"Export all the files now to disk number "_s + QString::number(i), u"x"_s});
    list.append({u"Export all the files to disk"_s, u"y"_s});
    const qm::SuggestionIndex index(pairs(list));
    const std::vector<qm::Suggestion> found = index.suggestionsFor(u"Export all the files to disk number 11");
    QCOMPARE(found.size(), size_t(qm::SuggestionIndex::maximumSuggestions));
    QCOMPARE(qm::wordText(found.front().entry->key()), u"Export all the files now to disk number 11"_s);
    QCOMPARE(found.front().score, 89);
    QCOMPARE(textsOf(*found.front().entry->key(), found.front().differingWords), QStringList{u"now"_s});
    // Equal scores keep the list's order.
    for (size_t i = 1; i < found.size(); ++i) {
        QVERIFY(found[i - 1].score >= found[i].score);
        if (found[i - 1].score == found[i].score)
            QVERIFY(found[i - 1].row < found[i].row);
    }
    // The limit can be passed for a single call, and 0 is a valid limit that gives an empty
    // result.
    QCOMPARE(index.suggestionsFor(u"Export all the files to disk number 11", 3).size(), size_t(3));
    QCOMPARE(index.suggestionsFor(u"Export all the files to disk number 11", 0).size(), size_t(0));
}

// The index must find what scoring every pair finds, in the same order.
void SuggestionIndexTest::agreesWithScoringEveryPair()
{
    const QStringList vocabulary = u"open save close file document window the a of to %@ %d 1 2 all new recent "
                                   "print page setup edit undo redo cut copy paste delete select find next previous"_s
                                       .split(u' ');
    // The fixed seed gives the same sentences on each run, so a failure can be repeated.
    QRandomGenerator random(14);
    const auto sentence = [&] {
        QStringList words;
        // bounded(6) gives 0 to 5, so a sentence has two to seven words. Even "a 1" is three
        // characters long, which keeps the queries clear of the equal-keys-only rule for shorter
        // texts.
        const int count = 2 + int(random.bounded(6));
        for (int i = 0; i < count; ++i)
            words << vocabulary.at(random.bounded(vocabulary.size()));
        return words.join(u' ');
    };
    // Each entry gets a translation that is not empty; without one the index would not offer it,
    // while the plain scoring below would still count it.
    QList<std::pair<QString, qm::Word>> list;
    for (int i = 0; i < 2000; ++i)
        list.append({sentence(), u"t"_s + QString::number(i)});
    const DictEntryList entries = pairs(list);
    const qm::SuggestionIndex index(entries);
    for (int query = 0; query < 60; ++query) {
        const QString text = sentence();
        std::vector<std::pair<int, int>> expected; // score, row
        for (int row = 0; row < entries.size(); ++row) {
            const int score = qm::matchSuggestion(text, *entries.at(row)->key()).score;
            // Must be the same threshold that suggestionsFor uses by default, or the two lists
            // would differ in their tails.
            if (score >= qm::SuggestionIndex::defaultMinimumScore)
                expected.push_back({-score, row});
        }
        std::sort(expected.begin(), expected.end());
        // Cuts to the limit only after sorting. std::min keeps a shorter list as it is, where a
        // plain resize would pad it with empty pairs.
        expected.resize(std::min<size_t>(expected.size(), qm::SuggestionIndex::maximumSuggestions));
        std::vector<std::pair<int, int>> found;
        for (const qm::Suggestion &suggestion : index.suggestionsFor(text))
            found.push_back({-suggestion.score, suggestion.row});
        QCOMPARE(found, expected);
    }
}

// Thousands of keys share every word of the text: the candidates kept are those that can score best.
void SuggestionIndexTest::equalKeyAmongManyThatShareItsWords()
{
    QList<std::pair<QString, qm::Word>> list;
    for (int i = 0; i < 5000; ++i)
        list.append({u"Open the file named %@ in a new window "_s + QString::number(i), u"x"_s});
    // The equal key comes last, at row 5000, so an index that simply kept the first candidates
    // sharing the words would miss it.
    list.append({u"Open the file named %@ in a new window"_s, u"Ouvrir le fichier %@ dans une nouvelle fenêtre"_s});
    const std::vector<qm::Suggestion> found =
        qm::SuggestionIndex(pairs(list)).suggestionsFor(u"Open the file named %@ in a new window");
    QCOMPARE(found.size(), size_t(9));
    QCOMPARE(found.front().score, 100);
    QCOMPARE(found.front().row, 5000);
    // The numbered keys have ten words, one more than the text, so each scores 90. Of these equals
    // the earliest row has to follow the exact match.
    QCOMPARE(found.at(1).score, 90);
    QCOMPARE(found.at(1).row, 0);
}

void SuggestionIndexTest::realDictionary()
{
    const DictEntryList entries = pairsOfFile(qmtest::corpusPath(u"strings/growl-ja-Localizable.strings"_s));
    // Guards against a corpus file that is missing or barely read, which would otherwise show up
    // as a puzzling failure further down.
    QVERIFY(entries.size() > 50);
    const qm::SuggestionIndex index(entries);
    const std::vector<qm::Suggestion> found =
        index.suggestionsFor(u"Allow other computers to subscribe to all of the notifications");
    QVERIFY(!found.empty());
    QCOMPARE(qm::wordText(found.front().entry->key()), u"Allow other computers to subscribe to all notifications"_s);
    QCOMPARE(qm::wordText(found.front().entry->value()), u"他のコンピュータからすべての通知を購読する"_s);
    // The text has ten words and the key lacks two of them, "of" and "the", so 8/10 gives 80.
    QCOMPARE(found.front().score, 80);
    QVERIFY(found.front().differingWords.isEmpty()); // the key lacks words; none of its own differ
}

// The same file the other way round: Japanese keys, compared character by character.
void SuggestionIndexTest::japaneseDictionary()
{
    const qm::SuggestionIndex index(pairsOfFile(qmtest::corpusPath(u"strings/growl-ja-Localizable.strings"_s), true));
    const std::vector<qm::Suggestion> found = index.suggestionsFor(u"他のコンピュータからすべての通知を購読します");
    QVERIFY(!found.empty());
    QCOMPARE(qm::wordText(found.front().entry->key()), u"他のコンピュータからすべての通知を購読する"_s);
    QCOMPARE(qm::wordText(found.front().entry->value()), u"Allow other computers to subscribe to all notifications"_s);
    // The text has 22 characters, the key 21, and the first 19 agree. Three edits turn the rest of
    // one into the rest of the other, so 19/22 gives 86.
    QCOMPARE(found.front().score, 86);
    QCOMPARE(textsOf(*found.front().entry->key(), found.front().differingWords), QStringList{u"る"_s});
}

// The C++ literals add their own level of escaping: in the row "quotes" the word really holds a
// backslash before each quote, as in a strings file.
void SuggestionIndexTest::entryWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"Open"_s << u"Open"_s;
    QTest::newRow("quotes") << u"Say \\\"hi\\\""_s << u"Say \"hi\""_s;
    QTest::newRow("line feed") << u"One\\nTwo"_s << u"One\nTwo"_s;
    QTest::newRow("backslash") << u"C:\\\\Temp"_s << u"C:\\Temp"_s;
    // Octal 351 is 0xE9, which is é in Latin-1 but Ø in the NeXTSTEP encoding, the one that
    // old-style property lists use for such escapes.
    QTest::newRow("octal, as the reader reads it") << u"caf\\351"_s << u"cafØ"_s;
    // The closing backslash would escape the quote that ends the string, so the word cannot be
    // read as one string and comes back unchanged.
    QTest::newRow("not one quoted string") << u"broken\\"_s << u"broken\\"_s;
    QTest::newRow("unescaped quote") << u"a \" b \\n"_s << u"a \" b \n"_s;
}

void SuggestionIndexTest::entryWords()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    QCOMPARE(qm::dictionaryTextForEntryWord(word), text);
}

// Covers the model between the dictionary panel and the translation editor: when its rows change,
// and what choosing one does to the editor.
class SuggestionListTest : public QObject {
    Q_OBJECT
private slots:
    void followsThePanelAndTheSelection();
    void chooseSuggestion_data();
    void chooseSuggestion();
};

void SuggestionListTest::followsThePanelAndTheSelection()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(u"English-French.strings"_s);
    const QString second = dir.filePath(u"English-German.strings"_s);
    // The quotes in the keys are escaped in the file, so the panel's dictionary holds them
    // unescaped. The base word below is given in the escaped form.
    QVERIFY(qm::writeFileAtomically(first, "\"Say \\\"Hello\\\" to %@\" = \"Dites « Bonjour » à %@\";\n"
                                           "\"Say \\\"Goodbye\\\" to %@\" = \"Dites « Au revoir » à %@\";\n")
                .ok());
    QVERIFY(qm::writeFileAtomically(second, "\"Say \\\"Hello\\\" to %@\" = \"Sag „Hallo“ zu %@\";\n").ok());
    qm::DictController panel;
    panel.setPath(first);
    qm::SuggestionList list;
    // Checks the model's signals and indexes on every change during the test and reports
    // violations as test failures.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setDictController(&panel);
    QCOMPARE(list.rowCount(), 0);

    // The entry's base word is strings-file text: its escapes are undone before the look-up.
    list.setBaseWord(u"Say \\\"Hello\\\" to %@"_s);
    QCOMPARE(list.text(), u"Say \"Hello\" to %@"_s);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.data(list.index(0)).toString(), u"Dites « Bonjour » à %@"_s);
    QCOMPARE(list.data(list.index(0), qm::SuggestionList::ScoreRole).toInt(), 100);
    QCOMPARE(list.data(list.index(1), qm::SuggestionList::KeyRole).toString(), u"Say \"Goodbye\" to %@"_s);
    QCOMPARE(list.data(list.index(1), qm::SuggestionList::ScoreRole).toInt(), 75);
    const auto differing = list.data(list.index(1), qm::SuggestionList::DifferingWordsRole).value<QList<qm::TextRange>>();
    // In `Say "Goodbye" to %@` the word begins after three letters, a space and a quote, at offset
    // 5, and is seven characters long; the quotes are not part of the range.
    QCOMPARE(differing, (QList<qm::TextRange>{{5, 7}}));

    // Created only now, so that it counts the change of dictionary alone: one reset for the
    // switch, without an extra one for a passing empty state.
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    panel.setPath(second);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.data(list.index(0)).toString(), u"Sag „Hallo“ zu %@"_s);

    list.setBaseWord(std::nullopt);
    QCOMPARE(list.rowCount(), 0);
    // Fills the list again first, so that the next step shows the removal of the controller
    // emptying it while a base word is still set.
    list.setBaseWord(u"Say \\\"Hello\\\" to %@"_s);
    list.setDictController(nullptr);
    QCOMPARE(list.rowCount(), 0);
}

// An empty `text` stands for no choice: the call returns false and the editor stays untouched.
// Numbers count from 1, so 0 lies outside just as 3 does with two suggestions.
void SuggestionListTest::chooseSuggestion_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("text");
    QTest::newRow("Ctrl+1") << 1 << true << u"Enregistrer le document"_s;
    QTest::newRow("Ctrl+2") << 2 << true << u"Enregistrer le fichier"_s;
    QTest::newRow("Ctrl+3 with two suggestions") << 3 << true << QString();
    QTest::newRow("Ctrl+0 is none") << 0 << true << QString();
    QTest::newRow("editor not editable") << 1 << false << QString();
}

void SuggestionListTest::chooseSuggestion()
{
    QFETCH(int, number);
    QFETCH(bool, editable);
    QFETCH(QString, text);
    qm::SuggestionList list;
    // "Quit" shares no word with the base word and is not offered, so three entries give two
    // suggestions and number 3 has no row.
    list.setEntries(pairs({{u"Save the document"_s, u"Enregistrer le document"_s},
                           {u"Save the file"_s, u"Enregistrer le fichier"_s},
                           {u"Quit"_s, u"Quitter"_s}}));
    list.setBaseWord(u"Save the document"_s);
    RecordingEditor editor;
    editor.editable = editable;
    editor.text = u"typed"_s;
    const bool chosen = list.chooseSuggestion(number, &editor);
    QCOMPARE(chosen, !text.isEmpty());
    QCOMPARE(editor.text, chosen ? text : u"typed"_s);
    // The whole text was handed to the undo manager before it was replaced.
    QCOMPARE(editor.undoTexts, chosen ? QStringList{u"typed"_s} : QStringList());
    // Without an editor nothing can be chosen, even though suggestion 1 exists.
    QVERIFY(!list.chooseSuggestion(1, nullptr));
}

QM_TEST(SuggestionTokensTest)
QM_TEST(SuggestionMatcherTest)
QM_TEST(SuggestionIndexTest)
QM_TEST(SuggestionListTest)
#include "tst_suggestions.moc"
