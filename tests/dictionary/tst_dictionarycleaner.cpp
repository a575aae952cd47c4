/*
 * Checks how a dictionary pair is classed as polluted: the data rows give a key, a value and the
 * expected kind, or no kind for a proper translation, and one test function compares
 * dictionaryPollutionOf with them. Some rows look much like polluted pairs but are not, so a rule
 * that is too broad fails as well as one that is too narrow.
 */
#include "dictionary/dictionarycleaner.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qm::DictionaryPollution;

// Makes the optional type known to Qt's meta-type system, through which test data columns are
// stored and fetched.
Q_DECLARE_METATYPE(std::optional<DictionaryPollution>)

class DictionaryCleanerTest : public QObject {
    Q_OBJECT
private slots:
    void pollution_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<DictionaryPollution>>("expected");
        const std::optional<DictionaryPollution> none;
        QTest::newRow("object ID property") << u"0m7-3r-twH.title"_s << u"Ouvrir une URL…"_s
                                            << std::optional(DictionaryPollution::IdentifierKey);
        QTest::newRow("numbered object") << u"12.title"_s << u"Annuler"_s << std::optional(DictionaryPollution::IdentifierKey);
        QTest::newRow("numbered object's list") << u"45.ibShadowedLabels[0]"_s << u"Un"_s
                                                << std::optional(DictionaryPollution::IdentifierKey);
        QTest::newRow("dotted identifier") << u"general.cancel"_s << u"Annuler"_s
                                           << std::optional(DictionaryPollution::IdentifierKey);
        QTest::newRow("dotted identifier with a dash") << u"hwdec.auto-copy"_s << u"Auto (copie)"_s
                                                       << std::optional(DictionaryPollution::IdentifierKey);
        QTest::newRow("comment text as key") << u"/* Class"_s << u"NSMenuItem"_s << std::optional(DictionaryPollution::CommentKey);
        QTest::newRow("class name as value") << u"Cancel"_s << u"NSButtonCell"_s
                                             << std::optional(DictionaryPollution::ClassNameValue);
        QTest::newRow("untranslated") << u"Open"_s << u"Open"_s << std::optional(DictionaryPollution::Untranslated);
        QTest::newRow("a translation") << u"Open"_s << u"Ouvrir"_s << none;
        // Dots alone do not make an identifier: this key and the next two contain a space or end
        // in a dot, unlike general.cancel above.
        QTest::newRow("a sentence with dots") << u"Save As..."_s << u"Enregistrer sous..."_s << none;
        QTest::newRow("a sentence ending in a dot") << u"Done."_s << u"Terminé."_s << none;
        QTest::newRow("a version") << u"Version 1.0"_s << u"Version 1,0"_s << none;
        // The value begins with NS but is not taken for a class name. As it equals the key, the
        // pair counts as untranslated.
        QTest::newRow("a word that starts like a class") << u"NSA"_s << u"NSA"_s << std::optional(DictionaryPollution::Untranslated);
        QTest::newRow("an ellipsis") << u"Open URL…"_s << u"Ouvrir une URL…"_s << none;
    }
    void pollution()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTEST(qm::dictionaryPollutionOf(key, value), "expected");
    }
};

QM_TEST(DictionaryCleanerTest)
#include "tst_dictionarycleaner.moc"
