/*
 * Checks how new pairs are merged into a dictionary that already has translations, with one pair
 * for each outcome: keep, replace and add.
 */
#include "dictionary/dictionarymerge.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

class DictionaryMergeTest : public QObject {
    Q_OBJECT
private slots:
    // A text left untranslated fills a gap and never replaces a translation; a new translation does.
    void untranslatedNeverReplacesATranslation()
    {
        qm::PlistDictionary dictionary;
        dictionary.insert(u"Open"_s, u"Ouvrir"_s);
        dictionary.insert(u"Close"_s, u"Fermer"_s);
        qm::PlistDictionary pairs;
        pairs.insert(u"Open"_s, u"Open"_s);
        pairs.insert(u"Close"_s, u"Clore"_s);
        pairs.insert(u"OK"_s, u"OK"_s);
        // Open comes with a value equal to its key, so Ouvrir stays. Clore differs from its key
        // and replaces Fermer in place. OK has no entry yet and is added at the end, which leaves
        // the key order as it was.
        qm::mergeTranslations(dictionary, pairs);
        QCOMPARE(dictionary.keys(), (QStringList{u"Open"_s, u"Close"_s, u"OK"_s}));
        QCOMPARE(dictionary.string(u"Open"_s), u"Ouvrir"_s);
        QCOMPARE(dictionary.string(u"Close"_s), u"Clore"_s);
        QCOMPARE(dictionary.string(u"OK"_s), u"OK"_s);
    }
};

QM_TEST(DictionaryMergeTest)
#include "tst_dictionarymerge.moc"
