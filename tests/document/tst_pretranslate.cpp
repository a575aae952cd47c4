/*
 * Tests the filling of untranslated entries with the closest matches from the dictionary of the
 * document's language pair. Before each test a dictionary is written to the path that a document
 * names for the default languages, and it is removed afterwards. A document is then made from a
 * source text, which already takes translations for equal keys while it is read; the
 * pre-translation works on what is left. The tests compare snapshots of the entries, the summary
 * that a run returns and the undo stack, which must hold a whole run as one step.
 */
#include "document/mydocument.h"
#include "document/pretranslate.h"
#include "document/userinterface.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "platform/userdefaults.h"
#include "tests/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Pre-translation of a document from the dictionary of its language pair (English-Japanese by default).
class PretranslateTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fillsUntranslatedEntriesAndLeavesThemNotDone();
    void lowerScoreFillsMore();
    void aRunIsUndoneInOneStep();
    void missingDictionaryChangesNothing();
    void aStoppedRunKeepsWhatItFilled();
    void summaryText_data();
    void summaryText();

private:
    std::unique_ptr<qm::MyDocument> documentWithSource(const QByteArray &strings);
    // Snapshots are plain copies, so one taken before a run can be compared with one taken after
    // it or after an undo.
    static QMap<QString, std::pair<QString, bool>> translations(const qm::MyDocument &document);

    // Shared by all tests of the class, while the defaults are made anew for each. It is declared
    // before them, so it is destroyed after them and their file's folder lasts long enough.
    QTemporaryDir m_dir;
    std::unique_ptr<qm::UserDefaults> m_defaults;
    QString m_dictionary;
};

void PretranslateTest::init()
{
    QVERIFY(m_dir.isValid());
    m_defaults = std::make_unique<qm::UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
    // The default values have to be registered before a document is built on these defaults, since
    // the dictionary's path depends on its language pair.
    qm::registerDefaultsTable(*m_defaults);
    // A document made only for this line is asked for the path, so the test writes the dictionary
    // exactly where later documents look for it.
    m_dictionary = qm::wordText(qm::MyDocument(*m_defaults).dictionaryPath());
    QVERIFY(!m_dictionary.isEmpty());
    QVERIFY(qm::writeFileAtomically(
                m_dictionary,
                "\"Cancel\" = \"キャンセル\";\n"
                "\"Save the file before closing\" = \"閉じる前にファイルを保存\";\n"
                "\"Open the file named %@ in a new window\" = \"%@ という名前のファイルを新しいウインドウで開く\";\n"
                "\"Say \\\"Hello\\\" now!\" = \"「こんにちは」と\\\"言う\\\"\";\n"
                "\"Quit\" = \"終了\";\n")
                .ok());
}

void PretranslateTest::cleanup()
{
    // Runs after failed tests too, so no dictionary is left for the next one. If a test has
    // removed the file itself, remove() just returns false, which is ignored.
    QFile::remove(m_dictionary);
    m_defaults.reset();
}

std::unique_ptr<qm::MyDocument> PretranslateTest::documentWithSource(const QByteArray &strings)
{
    // The name is the same on each call, so a new source replaces the one before it.
    const QString source = m_dir.filePath(u"Localizable.strings"_s);
    if (!qm::writeFileAtomically(source, strings).ok())
        return nullptr;
    auto document = std::make_unique<qm::MyDocument>(*m_defaults);
    // The dictionary path lets equal keys be translated during reading; the empty string means
    // that there is no previous version to take translations from.
    document->appendFile(qm::LocFile::initWithPath(source, m_dictionary, QString(), qm::FormatEnvironment()));
    return document;
}

// Base word to translation and done mark, for every entry.
QMap<QString, std::pair<QString, bool>> PretranslateTest::translations(const qm::MyDocument &document)
{
    // Entries with the same base word fall together here and the last one wins, so this suits only
    // sources whose base words all differ.
    QMap<QString, std::pair<QString, bool>> map;
    for (const std::unique_ptr<qm::LocFile> &file : document.files()) {
        for (const qm::LocEntry *entry : file->allEntries())
            map.insert(qm::wordText(entry->baseWord()), {qm::wordText(entry->localizedWord()), entry->isDone()});
    }
    return map;
}

// One entry has an equal key in the dictionary, three resemble a dictionary entry more or less
// closely, and "Print" has no usable match.
const QByteArray source = "\"Cancel\" = \"Cancel\";\n"
                          "\"Save the document before closing\" = \"Save the document before closing\";\n"
                          "\"Open the file named %@ in a new tab\" = \"Open the file named %@ in a new tab\";\n"
                          "\"Say \\\"Hello\\\" now\" = \"Say \\\"Hello\\\" now\";\n"
                          "\"Print\" = \"Print\";\n";

void PretranslateTest::fillsUntranslatedEntriesAndLeavesThemNotDone()
{
    const std::unique_ptr<qm::MyDocument> document = documentWithSource(source);
    QVERIFY(document && !document->isDocumentEdited());
    // The equal key was taken when the file was read and is done; the pre-translation leaves it.
    QCOMPARE(translations(*document).value(u"Cancel"_s), std::make_pair(u"キャンセル"_s, true));

    const qm::Result<qm::PretranslationSummary> summary = qm::pretranslate(*document);
    QVERIFY(summary);
    // Of the five entries "Cancel" is already translated, which leaves 4. Two of them reach the
    // default score; the sentence about the document and "Print" do not.
    QCOMPARE(summary->untranslated, 4);
    QCOMPARE(summary->filled, 2);
    // A band is keyed by its lowest score, so 85 stands for 85 to 89. The map sorts downwards,
    // best matches first.
    QCOMPARE(summary->filledByBand, (std::map<int, int, std::greater<>>{{95, 1}, {85, 1}}));
    QVERIFY(document->isDocumentEdited());

    const QMap<QString, std::pair<QString, bool>> after = translations(*document);
    QCOMPARE(after.value(u"Open the file named %@ in a new tab"_s),
             std::make_pair(u"%@ という名前のファイルを新しいウインドウで開く"_s, false));
    // The base word is compared with its escapes undone; the translation goes in escaped.
    QCOMPARE(after.value(u"Say \\\"Hello\\\" now"_s), std::make_pair(u"「こんにちは」と\\\"言う\\\""_s, false));
    QCOMPARE(after.value(u"Save the document before closing"_s),
             std::make_pair(u"Save the document before closing"_s, false));
    QCOMPARE(after.value(u"Print"_s), std::make_pair(u"Print"_s, false));
    // Only "Cancel" counts as done: filled entries still wait for someone to confirm them.
    QCOMPARE(document->files().front()->status(), u"1/5"_s);

    // What was filled counts as translated from now on.
    const qm::Result<qm::PretranslationSummary> again = qm::pretranslate(*document);
    QVERIFY(again);
    // The 4 from the first run less the 2 it filled; the same two stay below the score, so nothing
    // more is filled.
    QCOMPARE(again->untranslated, 2);
    QCOMPARE(again->filled, 0);
}

void PretranslateTest::lowerScoreFillsMore()
{
    const std::unique_ptr<qm::MyDocument> document = documentWithSource(source);
    QVERIFY(document);
    // The lower limit lets in the sentence about the document, whose match falls in the band from
    // 80 to 84 and was left out by the default score.
    const qm::Result<qm::PretranslationSummary> summary = qm::pretranslate(*document, 80);
    QVERIFY(summary);
    QCOMPARE(summary->filled, 3);
    QCOMPARE(summary->filledByBand.at(80), 1);
    QCOMPARE(translations(*document).value(u"Save the document before closing"_s),
             std::make_pair(u"閉じる前にファイルを保存"_s, false));
}

void PretranslateTest::aRunIsUndoneInOneStep()
{
    const std::unique_ptr<qm::MyDocument> document = documentWithSource(source);
    QVERIFY(document);
    const auto before = translations(*document);
    const qm::Result<qm::PretranslationSummary> summary = qm::pretranslate(*document, 80);
    QVERIFY(summary && summary->filled == 3);
    const auto after = translations(*document);
    // Three entries were changed, but they make one undo step, so a single undo has to bring all
    // of them back.
    QCOMPARE(document->undoStack().count(), 1);
    document->undoStack().undo();
    QCOMPARE(translations(*document), before);
    // Undoing the run returns the document to its unedited state, and redoing it marks it as
    // edited again.
    QVERIFY(!document->isDocumentEdited());
    document->undoStack().redo();
    QCOMPARE(translations(*document), after);
    QVERIFY(document->isDocumentEdited());
}

void PretranslateTest::missingDictionaryChangesNothing()
{
    const std::unique_ptr<qm::MyDocument> document = documentWithSource(source);
    QVERIFY(document);
    const auto before = translations(*document);
    // Removed only now, because reading the source needed it for "Cancel"; the run has to look for
    // the file itself and report that it is missing.
    QVERIFY(QFile::remove(m_dictionary));
    const qm::Result<qm::PretranslationSummary> summary = qm::pretranslate(*document);
    QVERIFY(!summary);
    QCOMPARE(summary.failure().kind, qm::Failure::Kind::NotFound);
    QCOMPARE(translations(*document), before);
    QVERIFY(!document->isDocumentEdited());
}

// Stopped by the user, the run keeps what it filled, as one step, and leaves the rest as it was.
void PretranslateTest::aStoppedRunKeepsWhatItFilled()
{
    QByteArray many;
    // The keys differ but the base word is the same everywhere, close enough to a dictionary entry
    // to be filled at the default score.
    for (int i = 0; i < 1000; ++i)
        many += "\"Close" + QByteArray::number(i) + "\" = \"Open the file named %@ in a new tab\";\n";
    const std::unique_ptr<qm::MyDocument> document = documentWithSource(many);
    QVERIFY(document);
    qm::ScriptedUserInterface ui;
    ui.cancelProgressAfter(512);
    // The interface is passed so that the run can report its progress and be stopped; the other
    // tests leave it out.
    const qm::Result<qm::PretranslationSummary> summary = qm::pretranslate(*document, qm::defaultPretranslationScore, &ui);
    QVERIFY(summary);
    QVERIFY(summary->stopped);
    // Only entries reached before the stop are counted: 511, one below the 512 given to the
    // script. The other 489 don't appear as untranslated.
    QCOMPARE(summary->untranslated, 511);
    QCOMPARE(summary->filled, 511);
    QVERIFY2(summary->text().endsWith(u"Stopped before the end: the other entries are as they were."_s), qPrintable(summary->text()));
    const QList<qm::ScriptedUserInterface::Progress> told = ui.progresses();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().steps, 1000);
    QVERIFY(told.first().cancellable && told.first().ended);
    int filled = 0;
    // Each comparison adds 0 or 1. The entries are walked directly because the snapshot map would
    // merge all 1000 into one.
    for (const qm::LocEntry *entry : document->files().at(0)->allEntries())
        filled += qm::wordText(entry->localizedWord()) == u"%@ という名前のファイルを新しいウインドウで開く"_s;
    QCOMPARE(filled, 511);
    // One undo must restore all 511 filled entries, although the run was cut short.
    document->undoStack().undo();
    for (const qm::LocEntry *entry : document->files().at(0)->allEntries())
        QCOMPARE(qm::wordText(entry->localizedWord()), u"Open the file named %@ in a new tab"_s);
}

void PretranslateTest::summaryText_data()
{
    QTest::addColumn<int>("untranslated");
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<QString>("text");
    // With nothing filled there are no bands, and the parentheses are left out.
    QTest::newRow("nothing filled") << 3 << QList<int>() << u"Filled 0 of 3 entries without a translation."_s;
    // The two scores of 100 have a band of their own, 99 and 95 share the next, and 94 and 85
    // stand alone: 2 + 2 + 1 + 1 = 6. Empty bands would not be listed.
    QTest::newRow("bands") << 9 << QList<int>{100, 99, 95, 94, 85, 100}
                           << u"Filled 6 of 9 entries without a translation (100: 2, 95-99: 2, 90-94: 1, 85-89: 1)."_s;
}

void PretranslateTest::summaryText()
{
    QFETCH(int, untranslated);
    QFETCH(QList<int>, scores);
    QFETCH(QString, text);
    qm::PretranslationSummary summary;
    summary.untranslated = untranslated;
    for (int score : scores) {
        ++summary.filled;
        // A band that isn't in the map yet starts at 0, so its first score makes it 1.
        ++summary.filledByBand[qm::PretranslationSummary::bandOf(score)];
    }
    QCOMPARE(summary.text(), text);
}

QM_TEST(PretranslateTest)
#include "tst_pretranslate.moc"
