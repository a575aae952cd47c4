/*
 * Checks spell checking from the dictionary lookup up to the editor window. A checker is made from
 * a language abbreviation, the highlighter underlines what the checker rejects, and the window
 * switches both by the setting and the target language. The tests use the dictionaries installed
 * on the system: French and US English must be there and Japanese must not.
 */
#include "interface/spellcheckhighlighter.h"
#include "interface/spellchecker.h"
#include "tests/interface/desktoptesting.h"

#include <QAction>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// The texts the highlighter underlined in the document's first block.
QStringList underlined(const QTextDocument &document)
{
    QStringList words;
    const QTextBlock block = document.firstBlock();
    // The underlines are read from the extra formats of the block's layout, which leave the text's
    // own formatting alone. Other formats there are skipped.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            words.append(block.text().mid(range.start, range.length));
    }
    return words;
}

} // namespace

class SpellCheckingTest : public QObject {
    Q_OBJECT
private slots:
    // An abbreviation alone can match a dictionary with a country, as "en" finds "en_US". A name
    // with a path in it finds nothing, although "fr" itself is installed.
    void findsTheSystemDictionaries_data()
    {
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("dictionary");
        QTest::newRow("French") << u"fr"_s << u"fr"_s;
        QTest::newRow("English, by its country") << u"en"_s << u"en_US"_s;
        QTest::newRow("none installed") << u"ja"_s << QString();
        QTest::newRow("no path tricks") << u"../fr"_s << QString();
    }
    void findsTheSystemDictionaries()
    {
        QFETCH(QString, abbreviation);
        QFETCH(QString, dictionary);
        const QString found = SpellChecker::dictionaryFor(abbreviation, SpellChecker::systemDictionaryFolder());
        QCOMPARE(found.isEmpty() ? QString() : QFileInfo(found).fileName(), dictionary);
    }

    void checksWordsOfTheLanguage()
    {
        const std::shared_ptr<SpellChecker> french = SpellChecker::forLanguage(u"fr"_s);
        QVERIFY(french);
        // Asking again while the first checker is held gives the same object, not a second copy of
        // the dictionary.
        QCOMPARE(SpellChecker::forLanguage(u"fr"_s), french);
        QVERIFY(french->isCorrect(u"fenêtre"_s));
        QVERIFY(french->isCorrect(u"Ouvrir"_s));
        QVERIFY(!french->isCorrect(u"fenêtrre"_s));
        // Without a dictionary there is no checker at all, so callers have to expect null.
        QVERIFY(!SpellChecker::forLanguage(u"ja"_s));
    }

    void underlinesMisspelledWordsWhileOn()
    {
        QTextDocument document;
        auto *highlighter = new SpellCheckHighlighter(&document);
        highlighter->setChecker(SpellChecker::forLanguage(u"fr"_s));
        // The placeholder "%@" and the number 12 are no dictionary words either, yet only the
        // misspelled word may be underlined.
        document.setPlainText(u"Ouvrir la fenêtrre %@ 12"_s);
        QVERIFY(underlined(document).isEmpty()); // off until the setting says otherwise
        highlighter->setEnabled(true);
        QCOMPARE(underlined(document), QStringList{u"fenêtrre"_s});
        highlighter->setEnabled(false);
        // Switching off also takes away the underlines already drawn.
        QVERIFY(underlined(document).isEmpty());
    }

    void theEditorFollowsTheSettingAndTheTargetLanguage()
    {
        QTemporaryDir folder;
        desktoptest::Desktop desktop(folder.filePath(u"settings.ini"_s));
        // Both settings are stored before the window is made, since a new document starts from
        // them.
        desktop.defaults.setValue(qm::settings::targetLanguage, 3); // French
        desktop.defaults.setValue(qm::settings::continuousSpellChecking, true);
        DocumentWindow *window = desktop.documents->newDocument();
        QVERIFY(window->spellChecking()->isEnabled());
        QVERIFY(window->spellChecking()->hasChecker());
        QVERIFY(window->action(u"actionContinuousSpellChecking"_s)->isChecked());
        window->languageToPp().ppSelectItemWithTag(2); // Japanese: no dictionary here
        QVERIFY(!window->spellChecking()->hasChecker());
        window->action(u"actionContinuousSpellChecking"_s)->trigger();
        QVERIFY(!window->spellChecking()->isEnabled());
        // Saving stores the editor's setting for the windows that come later.
        desktop.dialogs.answer(Question::ChooseSaveLocation, folder.filePath(u"p.qmproj"_s));
        // The document has no file yet, so saving asks for a place; the answer is scripted just
        // above.
        QVERIFY(window->save());
        QVERIFY(!desktop.defaults.value(qm::settings::continuousSpellChecking));
    }
};

QM_TEST(SpellCheckingTest)
#include "tst_spellchecking.moc"
