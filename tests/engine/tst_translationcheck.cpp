/*
 * Checks the comparison of a base text with its translation: first as format strings, then in
 * outward shape, then for text left untranslated. Each row gives both texts and the expected kinds
 * of problem in order, so a missing, extra or misplaced problem fails alike. checkTranslation
 * works on one pair of texts, while checkEntries takes a list, where one entry's translation
 * affects whether another is reported. In the row texts a doubled backslash before n is the escape
 * as a strings file writes it, and a single one is a real line break.
 */
#include "engine/locentry.h"
#include "engine/translationcheck.h"
#include "tests/testsupport.h"

#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Reduces problems to their kind names in the order given, so that QCOMPARE can show both lists as
// text when they differ. No problems give an empty list, which the rows write as fine.
QStringList kindNames(const QList<qm::TranslationProblem> &problems)
{
    QStringList names;
    for (const qm::TranslationProblem &problem : problems)
        names.append(qm::problemKindName(problem.kind));
    return names;
}

} // namespace

// Pairs of base text and translation as entries give them, and the problems each one has.
class TranslationCheckTest : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void errorsAndWarningsAreApart();
    void shape_data();
    void shape();
    void untranslated_data();
    void untranslated();
    void entriesOfAFile();
};

void TranslationCheckTest::formats_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("message"); // of the first problem, when the row names one

    // Expected lists shared by several rows; a row with two problems or a rarer kind spells out
    // its own.
    const QStringList fine;
    const QStringList missing{u"missing-argument"_s};
    const QStringList extra{u"extra-argument"_s};
    const QStringList differs{u"different-kind"_s};
    QTest::newRow("same object") << u"Open %@"_s << u"%@ öffnen"_s << fine << QString();
    // Plain specifiers are numbered from left to right, so the base reads arguments 1 and 2, and
    // %2$@ with %1$@ reads the same two objects in another order.
    QTest::newRow("reordered with positions") << u"%@ of %@"_s << u"%2$@ の %1$@"_s << fine << QString();
    QTest::newRow("positions both sides, reordered") << u"%1$@ has %2$d files"_s << u"%2$d Dateien hat %1$@"_s << fine << QString();
    QTest::newRow("plain base, positions in order") << u"%d of %d"_s << u"%1$d von %2$d"_s << fine << QString();
    QTest::newRow("%i for %d") << u"%d files"_s << u"%i Dateien"_s << fine << QString();
    QTest::newRow("%x for %u") << u"%u"_s << u"%X"_s << fine << QString();
    // A short is promoted to int when passed as a variable argument, so %hd takes from the call
    // just what %d does. In the same way a float arrives as a double, and the l in %lf changes
    // nothing.
    QTest::newRow("%hd for %d") << u"%d"_s << u"%hd"_s << fine << QString();
    QTest::newRow("%lf for %f") << u"%.1f MB"_s << u"%.1lf Mo"_s << fine << QString();
    QTest::newRow("%C for %c") << u"%c"_s << u"%C"_s << fine << QString();
    QTest::newRow("%qd for %lld") << u"%lld"_s << u"%qd"_s << fine << QString();
    // Signedness is overlooked for sizes, while %d for %u further down counts as a different kind.
    QTest::newRow("%zd for %zu") << u"%zu"_s << u"%zd"_s << fine << QString();
    QTest::newRow("other width and flags") << u"%5.2f%%"_s << u"%.2f %%"_s << fine << QString();
    QTest::newRow("star kept") << u"%*d"_s << u"%*d"_s << fine << QString();
    // The star takes an argument of its own: %*d reads the width as argument 1 and the number as
    // argument 2, both as int. The translation reads the same two by position.
    QTest::newRow("positioned star") << u"%*d items"_s << u"%2$d Stück, %1$d breit"_s << fine << QString();
    QTest::newRow("same rule") << u"%#@files@ selected"_s << u"%#@files@ ausgewählt"_s << fine << QString();
    // The words in brackets are choices to be translated, so they may differ as long as positions
    // 1 to 3 are still read.
    QTest::newRow("predicate choices reordered") << u"%[Date,Time]@ %[is,is not]@ %@"_s
                                                 << u"%1$[Datum,Zeit]@ %3$@ %2$[ist,ist nicht]@"_s << fine << QString();
    // Reading one argument more than once is fine while each reading is of the same kind; the last
    // row of this table has the opposite case.
    QTest::newRow("same position twice") << u"%@"_s << u"%1$@ (%1$@)"_s << fine << QString();
    QTest::newRow("percent escape kept") << u"100%%"_s << u"100 %%"_s << fine << QString();
    // Taken strictly, "% o" and "% d" are conversions with the space flag. This base counts as
    // plain text, though, and so the percent sign before a space in its translation is accepted as
    // a percent sign.
    QTest::newRow("plain base, stray percent in translation") << u"50% off"_s << u"50 % de réduction"_s << fine << QString();
    QTest::newRow("plain base, trailing percent") << u"100%"_s << u"100 %"_s << fine << QString();
    QTest::newRow("base with a stray percent and a conversion") << u"Done 100%, %@ left"_s << u"Fertig 100%, %@ übrig"_s
                                                                << fine << QString();
    // The stray percent does not switch off the comparison: %@ is still argument 1 of the base,
    // and its loss is reported.
    QTest::newRow("base with a stray percent, object dropped") << u"Done 100%, %@ left"_s << u"Fertig"_s << missing
                                                               << QString();
    // With numbered and plain specifiers in one base text there is no sure order of arguments to
    // hold the translation to, so even %d passes here.
    QTest::newRow("base mixing forms is not compared") << u"%1$@ %@"_s << u"%d"_s << fine << QString();
    QTest::newRow("no percent at all") << u"Save"_s << u"Sichern"_s << fine << QString();

    QTest::newRow("object for integer") << u"%d files"_s << u"%@ Dateien"_s << differs
                                        << u"Argument 1 is a signed integer (%d) in the base text and an object (%@) in the translation."_s;
    QTest::newRow("signed for unsigned") << u"%u"_s << u"%d"_s << differs
                                         << u"Argument 1 is an unsigned integer (%u) in the base text and a signed integer (%d) in the translation."_s;
    QTest::newRow("int for long") << u"%ld bytes"_s << u"%d Bytes"_s << differs
                                  << u"Argument 1 is a signed long (%ld) in the base text and a signed integer (%d) in the translation."_s;
    // long and long long are held apart, even though they have the same width on many 64-bit
    // platforms.
    QTest::newRow("long long for long") << u"%ld"_s << u"%lld"_s << differs << QString();
    QTest::newRow("size for unsigned") << u"%zu"_s << u"%u"_s << differs
                                       << u"Argument 1 is a size (%zu) in the base text and an unsigned integer (%u) in the translation."_s;
    QTest::newRow("double for long double") << u"%Lf"_s << u"%f"_s << differs << QString();
    QTest::newRow("unichar string for C string") << u"%s"_s << u"%S"_s << differs
                                                 << u"Argument 1 is a C string (%s) in the base text and a unichar string (%S) in the translation."_s;
    QTest::newRow("pointer for object") << u"%@"_s << u"%p"_s << differs << QString();
    QTest::newRow("character for C string") << u"%s"_s << u"%c"_s << differs << QString();
    // The name between the at signs refers to a rule, so unlike the bracketed choices above it
    // must stay as it is.
    QTest::newRow("other rule") << u"%#@files@"_s << u"%#@dateien@"_s << differs
                                << u"Argument 1 is the rule files (%#@files@) in the base text and the rule dateien (%#@dateien@) in the translation."_s;
    // Both types are present, but each at the other's position, which gives one problem per
    // position.
    QTest::newRow("kinds by position") << u"%1$@ %2$d"_s << u"%1$d %2$@"_s << QStringList{u"different-kind"_s, u"different-kind"_s}
                                       << QString();
    QTest::newRow("object dropped") << u"%@ and %@"_s << u"%@"_s << missing
                                    << u"The translation lacks argument 2, an object (%@)."_s;
    // Positions decide and not the number of specifiers: %2$@ reads the second object, so the
    // first is the one missing.
    QTest::newRow("one position of two") << u"%@ and %@"_s << u"%2$@"_s << missing
                                         << u"The translation lacks argument 1, an object (%@)."_s;
    QTest::newRow("star dropped") << u"%*d"_s << u"%d"_s << missing // the width is read as the number
                                  << u"The translation lacks argument 2, a signed integer (%*d)."_s;
    QTest::newRow("extra object") << u"%@"_s << u"%@ %@"_s << extra
                                  << u"The translation reads argument 2, an object (%@), which the base text does not pass."_s;
    // Position 2 is read by neither text, and skipping it adds no problem of its own: one is
    // expected, not two.
    QTest::newRow("extra position") << u"%1$@"_s << u"%1$@ %3$d"_s << extra << QString();
    QTest::newRow("conversion added to plain text") << u"Done"_s << u"%@ fertig"_s << extra
                                                    << u"The translation holds %@, which reads an argument the base text does not pass."_s;
    QTest::newRow("conversion added to a stray percent") << u"100%"_s << u"100 %d"_s << extra << QString();
    // Mixing the forms is the sole problem given; no missing or extra argument is listed beside
    // it.
    QTest::newRow("mixed forms") << u"%@ of %@"_s << u"%2$@ von %@"_s << QStringList{u"mixed-forms"_s}
                                 << u"The translation mixes numbered specifiers (%1$@) with plain ones (%@)."_s;
    QTest::newRow("unknown conversion") << u"%d%%"_s << u"%d%k"_s << QStringList{u"unknown-specifier"_s}
                                        << u"The translation holds \"%k\", which is no format specifier the platform knows."_s;
    // Without its second percent sign the text holds "% e", a space flag and the conversion e, so
    // the first letter of the next word turns into a floating-point argument. The base is a real
    // format here, so the leniency shown to plain text does not apply.
    QTest::newRow("percent escape lost") << u"%d%% done"_s << u"%d% erledigt"_s << extra
                                         << u"The translation reads argument 2, a floating-point number (% e), which the base text does not pass."_s;
    // A lone percent at the end passes in the plain-text row above but not here, where the base
    // holds a conversion.
    QTest::newRow("trailing percent in a format") << u"%d%%"_s << u"%d %"_s << QStringList{u"unknown-specifier"_s}
                                                  << u"The translation holds \"%\", which is no format specifier the platform knows."_s;
    QTest::newRow("%n") << u"%d"_s << u"%d%n"_s << QStringList{u"unknown-specifier"_s} << QString();
    // The first reading matches the base, but the second asks for an integer at the same position.
    // The translation contradicts itself and gets one problem for it.
    QTest::newRow("position read twice otherwise") << u"%1$@"_s << u"%1$@ %1$d"_s << differs
                                                   << u"The translation reads argument 1 as an object (%1$@) and as a signed integer (%1$d)."_s;
}

void TranslationCheckTest::formats()
{
    QFETCH(QString, base);
    QFETCH(QString, translation);
    QFETCH(QStringList, kinds);
    QFETCH(QString, message);
    const QList<qm::TranslationProblem> problems = qm::checkTranslation(base, translation);
    // QCOMPARE leaves the function on a mismatch, so front() below is reached only with the
    // expected kinds in hand. A row with a message must therefore expect at least one problem.
    QCOMPARE(kindNames(problems), kinds);
    if (!message.isEmpty())
        QCOMPARE(problems.front().message, message);
}

void TranslationCheckTest::errorsAndWarningsAreApart()
{
    // One pair with three slips: %d for the object, a space added in front and the colon lost. The
    // format problem comes first and those of shape follow. The indexes below rely on this order,
    // and on the comparison of names having settled the size of the list.
    const QList<qm::TranslationProblem> problems = qm::checkTranslation(u"Name of %@:"_s, u" Name von %d"_s);
    QCOMPARE(kindNames(problems), (QStringList{u"different-kind"_s, u"leading-white-space"_s, u"missing-colon"_s}));
    QVERIFY(problems[0].isError());
    QVERIFY(!problems[1].isError());
    QVERIFY(!problems[2].isError());
}

void TranslationCheckTest::shape_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QStringList>("kinds");

    const QStringList fine;
    QTest::newRow("leading space lost") << u" items"_s << u"Stück"_s << QStringList{u"leading-white-space"_s};
    QTest::newRow("leading space added") << u"items"_s << u" Stück"_s << QStringList{u"leading-white-space"_s};
    QTest::newRow("trailing space lost") << u"Name "_s << u"Nom"_s << QStringList{u"trailing-white-space"_s};
    // Trailing white space is compared by what it is and not just by its presence: the escape for
    // a tab does not stand in for a space.
    QTest::newRow("trailing tab for space") << u"Name "_s << u"Nom\\t"_s << QStringList{u"trailing-white-space"_s};
    // The colon is found although a space follows it, and the space that the translation puts
    // before it is no problem.
    QTest::newRow("same spaces") << u"  Name: "_s << u"  Nom : "_s << fine;
    QTest::newRow("no-break space inside") << u"Name:"_s << u"Nom\u00a0:"_s << fine;
    QTest::newRow("line break lost") << u"First\\nSecond"_s << u"Erste Zweite"_s << QStringList{u"line-breaks"_s};
    // A line break at the end is white space too, so its loss is reported under both kinds.
    QTest::newRow("line break at the end lost") << u"Done\\n"_s << u"Fertig"_s
                                                << QStringList{u"trailing-white-space"_s, u"line-breaks"_s};
    QTest::newRow("line breaks kept") << u"a\\nb\\n\\nc"_s << u"x\\ny\\n\\nz"_s << fine;
    QTest::newRow("raw line break counts") << u"a\\nb"_s << u"x\ny"_s << fine;
    // The base holds a, two backslashes, n and b. The first backslash escapes the second, so the n
    // is a plain letter and the base has no line break, while the translation has one.
    QTest::newRow("escaped backslash and n is no line break") << u"a\\\\nb"_s << u"x\\ny"_s << QStringList{u"line-breaks"_s};
    QTest::newRow("ellipsis lost") << u"Open…"_s << u"Öffnen"_s << QStringList{u"missing-ellipsis"_s};
    QTest::newRow("three dots lost") << u"Open..."_s << u"Öffnen"_s << QStringList{u"missing-ellipsis"_s};
    QTest::newRow("dots for ellipsis") << u"Open…"_s << u"Öffnen..."_s << fine;
    // The base holds the escape and the translation the character itself; both mean U+2026.
    QTest::newRow("escaped ellipsis") << u"Open\\U2026"_s << u"Öffnen…"_s << fine;
    QTest::newRow("ellipsis before a space") << u"Open… "_s << u"Öffnen… "_s << fine;
    QTest::newRow("colon lost") << u"Name:"_s << u"Nom"_s << QStringList{u"missing-colon"_s};
    QTest::newRow("full-width colon") << u"Name:"_s << u"名前："_s << fine;
    // The check runs one way: a colon in the base has to be kept, while an added one is accepted.
    QTest::newRow("colon added is fine") << u"Name"_s << u"Nom :"_s << fine;
    // Quotation marks are not compared, so escaped straight quotes may become typographic ones.
    QTest::newRow("inner quotes") << u"Open \\\"%@\\\""_s << u"„%@“ öffnen"_s << fine;
}

void TranslationCheckTest::shape()
{
    QFETCH(QString, base);
    QFETCH(QString, translation);
    QFETCH(QStringList, kinds);
    QCOMPARE(kindNames(qm::checkTranslation(base, translation)), kinds);
}

void TranslationCheckTest::untranslated_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("translation");
    // Passed on as the third argument of checkTranslation; false stands for a file in which
    // nothing else is translated, where equal texts are no slip.
    QTest::addColumn<bool>("others");
    QTest::addColumn<bool>("warned");
    QTest::newRow("words left as they were") << u"Check for updates"_s << u"Check for updates"_s << true << true;
    QTest::newRow("in a file without translations") << u"Check for updates"_s << u"Check for updates"_s << false << false;
    // One word, a name with a number and bare specifiers can rightly be the same in both
    // languages, so this row and the next two expect no warning.
    QTest::newRow("one word") << u"OK"_s << u"OK"_s << true << false;
    QTest::newRow("a name with a version") << u"Growl 1.3"_s << u"Growl 1.3"_s << true << false;
    QTest::newRow("conversions only") << u"%@ %@"_s << u"%@ %@"_s << true << false;
    // A null translation is one that does not exist yet, which is not the same as a text left in
    // the base language.
    QTest::newRow("not made yet") << u"Check for updates"_s << QString() << true << false;
}

void TranslationCheckTest::untranslated()
{
    QFETCH(QString, base);
    QFETCH(QString, translation);
    QFETCH(bool, others);
    QFETCH(bool, warned);
    const QStringList expected = warned ? QStringList{u"untranslated"_s} : QStringList();
    QCOMPARE(kindNames(qm::checkTranslation(base, translation, others)), expected);
}

void TranslationCheckTest::entriesOfAFile()
{
    // Owns the entries for the whole test. The list given to checkEntries and the problems it
    // returns hold plain pointers to them, which the comparisons below match by address.
    std::vector<std::unique_ptr<qm::LocEntry>> owned;
    owned.push_back(qm::LocEntry::initWithBaseWord(u"%d files"_s, u"%@ Dateien"_s));
    // Made without a translation, this entry is still reported below as untranslated, since the
    // two others have one. A null translation given straight to checkTranslation is not.
    owned.push_back(qm::LocEntry::initWithBaseWord(u"Check for updates"_s, std::nullopt));
    owned.push_back(qm::LocEntry::initWithBaseWord(u"Open %@"_s, u"%@ öffnen"_s));
    QList<qm::LocEntry *> entries;
    for (const std::unique_ptr<qm::LocEntry> &entry : owned)
        entries.append(entry.get());
    // The first entry has %@ for %d, the second has no translation and the third only moves its
    // object, so two problems come back, in the order of the entries.
    const QList<qm::EntryProblem> problems = qm::checkEntries(entries);
    QCOMPARE(problems.size(), 2);
    QCOMPARE(problems[0].entry, owned[0].get());
    QCOMPARE(problems[0].problem.kind, qm::ProblemKind::DifferentKind);
    QCOMPARE(problems[1].entry, owned[1].get());
    QCOMPARE(problems[1].problem.kind, qm::ProblemKind::Untranslated);

    // Without any other translation, an entry left as it is is no slip.
    QCOMPARE(qm::checkEntries({owned[1].get()}).size(), 0);
}

QM_TEST(TranslationCheckTest)
#include "tst_translationcheck.moc"
