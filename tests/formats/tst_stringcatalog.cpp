/*
 * Checks the reading and writing of JSON in Xcode's layout, and the string catalogs and plural
 * rules built on it. Bytes go through readJson() into a document and back through xcodeJsonData(),
 * with real catalogs and small hand-written texts as input; lazy reading is held against a whole
 * parse of the same bytes, in what it writes and in how it fails. StringCatalog is then tested on
 * a fixture: its forms are listed as plain text rows, some are set, and the written data is
 * compared or read again. The last tests pin down the plural categories that decide which forms a
 * language gets.
 */
#include "formats/orderedjson.h"
#include "formats/pluralcategories.h"
#include "formats/stringcatalog.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qm::CatalogForm;
using qm::CatalogStep;
using qm::Failure;
using qm::StringCatalog;

// Lets Failure::Kind be the type of a test data column; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Failure::Kind)

namespace {

// A file that can't be read gives an empty array and no failure, so a test has to check for
// emptiness itself if it is to tell a missing file from bad content.
QByteArray corpusBytes(const QString &relative)
{
    const qm::Result<QByteArray> bytes = qm::readFile(qmtest::corpusPath(relative));
    return bytes ? *bytes : QByteArray();
}

void addCorpusCatalogRows()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("rectangle Main") << u"modern/rectangle-storyboard/mul.lproj/Main.xcstrings"_s;
    QTest::newRow("cog Localizable") << u"modern/cog-catalogs/Localizable.xcstrings"_s;
    QTest::newRow("cog MainMenu") << u"modern/cog-catalogs/mul.lproj/MainMenu.xcstrings"_s;
}

// A value as if made anew: no part of it is written by copying what was read.
void forgetSources(qm::JsonValue &value)
{
    // Nothing is assigned here: the effect rests on asking every value, through a non-const
    // reference, for its members and items. Both loops run for scalars too and then have nothing
    // to visit.
    for (qm::JsonValue::Member &member : value.members())
        forgetSources(member.second);
    for (qm::JsonValue &item : value.items())
        forgetSources(item);
}

// "key [path] source -> translation (state)" for each form.
QStringList described(const QList<CatalogForm> &forms)
{
    QStringList rows;
    for (const CatalogForm &form : forms) {
        // A form without a path is the key's own text and gets no brackets, as in "Copy Copy ->
        // Copie (needs_review)", where the first Copy is the key and the second the source text.
        const QString path = form.path.isEmpty() ? QString() : u" ["_s + form.pathLabel() + u']';
        // A missing translation is shown as "(none)", which keeps it apart from one that is
        // present but empty.
        rows.append(form.key + path + u' ' + form.sourceText + u" -> "_s + form.translation.value_or(u"(none)"_s)
                    + (form.state.isEmpty() ? QString() : u" ("_s + form.state + u')'));
    }
    return rows;
}

} // namespace

class StringCatalogTest : public QObject {
    Q_OBJECT
private slots:
    void xcodeLayoutComesBackByteForByte_data() { addCorpusCatalogRows(); }
    void xcodeLayoutComesBackByteForByte()
    {
        QFETCH(QString, path);
        const QByteArray bytes = corpusBytes(path);
        // Stops here if the file could not be read, before the parser reports a less telling
        // error.
        QVERIFY(!bytes.isEmpty());
        const qm::Result<qm::JsonDocument> document = qm::readJson(bytes);
        // The message may be evaluated even when the check passes, so failure() is asked for only
        // when there is one.
        QVERIFY2(document.ok(), qPrintable(document ? QString() : document.failure().describe()));
        QCOMPARE(qm::xcodeJsonData(*document), bytes);
    }

    // Xcode's order of keys, checked on the catalogs it wrote: every object's keys are in it.
    void keysOfTheCorpusAreInXcodeOrder_data() { addCorpusCatalogRows(); }
    void keysOfTheCorpusAreInXcodeOrder()
    {
        QFETCH(QString, path);
        const qm::Result<qm::JsonDocument> document = qm::readJson(corpusBytes(path));
        QVERIFY(document.ok());
        // Objects still to be visited, used as a stack in place of recursion. The pointers lead
        // into the document's own tree, which stays unchanged for the whole test.
        QList<const qm::JsonValue *> objects{&document->root};
        qsizetype checked = 0;
        while (!objects.isEmpty()) {
            const qm::JsonValue *object = objects.takeLast();
            const auto &members = object->members();
            for (qsizetype i = 0; i < members.size(); ++i) {
                if (i > 0) {
                    // Neighbours are enough, as an order carries over from pair to pair. Strictly
                    // less than zero also rules out a key that occurs twice in a row.
                    const int order = qm::xcodeKeyOrder(members.at(i - 1).first, members.at(i).first);
                    QVERIFY2(order < 0, qPrintable(members.at(i - 1).first + u" before "_s + members.at(i).first));
                    ++checked;
                }
                if (members.at(i).second.isObject())
                    objects.append(&members.at(i).second);
            }
        }
        // Keeps the test from passing on nothing: a catalog that was read as a nearly empty tree
        // would have no pair out of order.
        QVERIFY(checked > 1000);
    }

    // Read whole or lazily from any depth, a text is written as it would be made anew: its own bytes
    // where they are in Xcode's layout, Xcode's layout where they are not.
    void lazyReadingWritesWhatTheWholeParseWrites_data()
    {
        // The second column says whether the bytes are already what Xcode would write. The texts
        // nest several levels deep, so that the different depths of lazy reading cut them at
        // different places.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("xcodeLayout");
        QTest::newRow("Xcode's layout") << corpusBytes(u"modern/cog-catalogs/Localizable.xcstrings"_s) << true;
        QTest::newRow("compact") << QByteArray(R"({"a":{"b":{"c":[1,-2.5e3,{"d":"e"}],"g":true}},"f":{},"h":[]})")
                                 << false;
        QTest::newRow("tabs and CRLF")
            << QByteArray("{\r\n\t\"a\" : {\r\n\t\t\"b\" : {\r\n\t\t\t\"c\" : null\r\n\t\t}\r\n\t}\r\n}\n") << false;
        // The same characters have another spelling in Xcode's layout, so copying these bytes
        // unchanged would be wrong even though line breaks and indentation are right.
        QTest::newRow("escapes Xcode does not write")
            << QByteArray("{\n  \"a\" : {\n    \"b\" : {\n      \"c\" : \"\\/ \\u00e9 \\b \\f \\ud83d\\ude00\"\n    }\n  }\n}")
            << false;
        QTest::newRow("escapes Xcode writes")
            << QByteArray("{\n  \"a\" : {\n    \"b\" : {\n      \"c\\\"\" : \"\\\\ \\n \\r \\t \\u0001 é\"\n    }\n  }\n}") << true;
        // EF BB BF is U+FEFF in UTF-8. QString::fromUtf8 drops it at the start of its input, so a
        // string decoded on its own could lose its first character. The literal is split because
        // the c that follows would otherwise be read as another digit of the \xbf escape.
        QTest::newRow("strings that start with U+FEFF")
            << QByteArray("{\n  \"a\" : {\n    \"b\" : {\n      \"\xef\xbb\xbf"
                          "c\" : \"\xef\xbb\xbf\"\n    }\n  }\n}")
            << true;
        // The line of "c" has seven spaces where six belong, while "d" next to it is in order: one
        // bad line is enough to make the text differ.
        QTest::newRow("one line indented otherwise")
            << QByteArray("{\n  \"a\" : {\n    \"b\" : {\n       \"c\" : 1\n    },\n    \"d\" : {\n      \"e\" : 2\n    }\n  }\n}")
            << false;
        QTest::newRow("space before a comma")
            << QByteArray("{\n  \"a\" : {\n    \"b\" : [\n      1 ,\n      2\n    ]\n  }\n}") << false;
        QTest::newRow("empty ones, one in Xcode's layout")
            << QByteArray("{\n  \"a\" : {\n    \"b\" : {\n\n    },\n    \"c\" : [\n\n    ],\n    \"d\" : {}\n  }\n}") << false;
    }
    void lazyReadingWritesWhatTheWholeParseWrites()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, xcodeLayout);
        const qm::Result<qm::JsonDocument> whole = qm::readJson(bytes);
        QVERIFY2(whole.ok(), qPrintable(whole ? QString() : whole.failure().describe()));
        // A copy, so that the parsed document keeps its link to the bytes it was read from and can
        // be written as it is further down.
        qm::JsonDocument made = *whole;
        forgetSources(made.root);
        const QByteArray expected = qm::xcodeJsonData(made);
        // Checks the row itself: if a text meant to be in another layout were in Xcode's after
        // all, the comparisons below would no longer test the rewriting.
        QCOMPARE(expected == bytes, xcodeLayout);
        QCOMPARE(qm::xcodeJsonData(*whole), expected);
        // The depth moves the border between what is parsed at once and what is left for later.
        // The compact row nests five containers, from the root to the object inside the array, so
        // the border falls at a different level each time.
        for (int depth = 1; depth <= 4; ++depth) {
            const qm::Result<qm::JsonDocument> lazy = qm::readJson(bytes, depth);
            QVERIFY(lazy.ok());
            QCOMPARE(qm::xcodeJsonData(*lazy), expected);
        }
    }

    // Hostile text inside what is read lazily fails at once, where the whole parse fails.
    void lazyReadingChecksEverything_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The faults sit inside the value of "a" or deeper, beyond an outer part that is well
        // formed. The raw literals hand their backslashes to the parser as they stand; in the
        // others \t and \n are real control characters.
        QTest::newRow("deep nesting") << QByteArray("{\"a\" : {\"b\" : ") + QByteArray(300, '[');
        QTest::newRow("bad escape") << QByteArray(R"({"a" : {"b" : {"c" : "\q"}}})");
        QTest::newRow("lone surrogate") << QByteArray(R"({"a" : {"b" : ["\udc00"]}})");
        // ED A0 80 would be the surrogate U+D800, which UTF-8 does not allow, although the bytes
        // have the shape of a three-byte sequence.
        QTest::newRow("not UTF-8") << QByteArray("{\"a\" : {\"b\" : {\"c\" : \"\xed\xa0\x80\"}}}");
        QTest::newRow("control character") << QByteArray("{\"a\" : {\"b\" : {\"c\" : \"\t\"}}}");
        QTest::newRow("missing comma") << QByteArray("{\"a\" : {\"b\" : {\"c\" : 1\n\"d\" : 2}}}");
        QTest::newRow("bad number") << QByteArray("{\"a\" : {\"b\" : {\"c\" : 1.}}}");
        QTest::newRow("cut off") << QByteArray("{\"a\" : {\"b\" : {\"c\" : \"é");
    }
    void lazyReadingChecksEverything()
    {
        QFETCH(QByteArray, bytes);
        const qm::Result<qm::JsonDocument> whole = qm::readJson(bytes);
        QVERIFY(!whole.ok());
        const qm::Result<qm::JsonDocument> lazy = qm::readJson(bytes, 2);
        QVERIFY(!lazy.ok());
        // The whole parse supplies the expected message, so the wording can change without
        // touching this test, but both ways of reading must change together.
        QCOMPARE(lazy.failure().describe(), whole.failure().describe());
        QCOMPARE(lazy.failure().kind, whole.failure().kind);
    }

    // A column changed is written in Xcode's layout; one in another layout comes back in Xcode's
    // too; the rest keeps its bytes.
    void changingAColumnRewritesItInXcodesLayout()
    {
        const QByteArray original = qmtest::testData(u"formats/stringcatalog/forms.xcstrings"_s);
        QByteArray otherLayout = original;
        otherLayout.replace("\"value\" : \"%lld file\"", "\"value\" : \"\\u0025lld file\"");
        // replace() does nothing when the text is not found, and the test would then compare the
        // fixture with itself.
        QVERIFY(otherLayout != original);
        qm::Result<StringCatalog> catalog = StringCatalog::fromData(otherLayout);
        QVERIFY(catalog.ok());
        // No form has been set yet, so this difference is undone by writing alone.
        QCOMPARE(catalog->data(), original);
        // The empty path means the key's own text, not a plural, device or substitution form.
        catalog->setForm(u"Copy"_s, {}, u"fr"_s, qm::pluralCategoriesForLanguage(u"fr"_s), u"Copier"_s,
                         u"translated"_s);
        QByteArray expected = original;
        // State and value are replaced as one piece, line break and indentation included, because
        // either line alone could match elsewhere in the fixture.
        expected.replace("\"state\" : \"needs_review\",\n            \"value\" : \"Copie\"",
                         "\"state\" : \"translated\",\n            \"value\" : \"Copier\"");
        QVERIFY(expected != original);
        QCOMPARE(catalog->data(), expected);
    }

    void keyOrder_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The numbers 0 and 1 decide. Compared character by character, the second key would come
        // first, since "1" sorts before "A".
        QTest::newRow("digits by value") << u"0Ak-33-SM7"_s << u"01Z-t3-cBm"_s;
        QTest::newRow("case ignored") << u"1b7"_s << u"1Rc"_s;
        QTest::newRow("case ignored, then letters") << u"1Rc"_s << u"1tx"_s;
        // By code point the ellipsis, U+2026, would come after "B", so this row fails under a
        // plain comparison.
        QTest::newRow("punctuation before letters") << u"Add…"_s << u"AddButtonTooltip"_s;
        QTest::newRow("shorter first") << u"ca"_s << u"ca-ES"_s;
        // 9 is less than 10 as a number, although the character "1" sorts before "9".
        QTest::newRow("numbers") << u"item 9"_s << u"item 10"_s;
        QTest::newRow("plural categories") << u"few"_s << u"many"_s;
    }
    void keyOrder()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Both directions and equality are checked, since a comparison that is not symmetric would
        // make sorting by it unreliable.
        QVERIFY(qm::xcodeKeyOrder(before, after) < 0);
        QVERIFY(qm::xcodeKeyOrder(after, before) > 0);
        QCOMPARE(qm::xcodeKeyOrder(before, before), 0);
    }

    void hostileTextFails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Failure::Kind>("kind");
        // The text is unclosed as well, but the limit on nesting has to stop the parser first, so
        // the kind is not Malformed.
        QTest::newRow("deep nesting") << QByteArray(100000, '[') << Failure::Kind::LimitExceeded;
        QTest::newRow("unclosed string") << QByteArray("{\"strings\" : {\"a") << Failure::Kind::Malformed;
        QTest::newRow("bad escape") << QByteArray(R"({"strings" : {"\q" : {}}})") << Failure::Kind::Malformed;
        QTest::newRow("lone surrogate") << QByteArray(R"({"strings" : {"\ud800" : {}}})") << Failure::Kind::Malformed;
        QTest::newRow("text after the value") << QByteArray("{\"strings\" : {}} x") << Failure::Kind::Malformed;
        QTest::newRow("not UTF-8") << QByteArray("{\"strings\" : {\"\xff\" : {}}}") << Failure::Kind::Malformed;
        // This row and the next are valid JSON; they fail because a catalog needs an object under
        // "strings".
        QTest::newRow("no strings") << QByteArray("{\"sourceLanguage\" : \"en\"}") << Failure::Kind::Malformed;
        QTest::newRow("strings not an object") << QByteArray("{\"strings\" : []}") << Failure::Kind::Malformed;
        QTest::newRow("empty") << QByteArray() << Failure::Kind::Malformed;
    }
    void hostileTextFails()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Failure::Kind, kind);
        const qm::Result<StringCatalog> catalog = StringCatalog::fromData(bytes);
        QVERIFY(!catalog.ok());
        QCOMPARE(catalog.failure().kind, kind);
    }

    // Plural forms by the target's categories (with the source's nearest text), devices and
    // substitutions each a form; shouldTranslate false leaves its key out.
    void formsOfATargetLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("forms");
        // French asks for one, many and other. The source text has no "many" of its own, so that
        // row shows "%lld files", the text of "other". The key with a substitution gives a row for
        // its whole text and then one for each category of cores.
        QTest::newRow("French") << u"fr"_s
                                << QStringList{
                                       u"%lld files [plural.one] %lld file -> %lld fichier (translated)"_s,
                                       u"%lld files [plural.many] %lld files -> (none)"_s,
                                       u"%lld files [plural.other] %lld files -> %lld fichiers (translated)"_s,
                                       u"Copy Copy -> Copie (needs_review)"_s,
                                       u"Open Open -> (none)"_s,
                                       u"Run %#@tasks@ on %#@cores@ Run %#@tasks@ on %#@cores@ -> (none)"_s,
                                       u"Run %#@tasks@ on %#@cores@ [substitutions.cores.plural.one] %arg core -> (none)"_s,
                                       u"Run %#@tasks@ on %#@cores@ [substitutions.cores.plural.many] %arg cores -> (none)"_s,
                                       u"Run %#@tasks@ on %#@cores@ [substitutions.cores.plural.other] %arg cores -> (none)"_s,
                                       u"Save [device.mac] Save… -> (none)"_s,
                                       u"Save [device.other] Save -> (none)"_s,
                                   };
        // A single category shortens both plurals from three rows to one, so eleven rows become
        // seven. The two device rows stay, as they do not depend on plural categories.
        QTest::newRow("Japanese") << u"ja"_s
                                  << QStringList{
                                         u"%lld files [plural.other] %lld files -> (none)"_s,
                                         u"Copy Copy -> (none)"_s,
                                         u"Open Open -> (none)"_s,
                                         u"Run %#@tasks@ on %#@cores@ Run %#@tasks@ on %#@cores@ -> (none)"_s,
                                         u"Run %#@tasks@ on %#@cores@ [substitutions.cores.plural.other] %arg cores -> (none)"_s,
                                         u"Save [device.mac] Save… -> (none)"_s,
                                         u"Save [device.other] Save -> (none)"_s,
                                     };
    }
    void formsOfATargetLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, forms);
        const qm::Result<StringCatalog> catalog =
            StringCatalog::fromData(qmtest::testData(u"formats/stringcatalog/forms.xcstrings"_s));
        QVERIFY(catalog.ok());
        QCOMPARE(described(catalog->forms(language, qm::pluralCategoriesForLanguage(language))), forms);
    }

    // Setting forms makes the target column in Xcode's order, copies a substitution's argument and
    // keeps exactly the target's plural categories; the rest of the text stays as it was.
    void settingFormsWritesTheTargetColumnOnly()
    {
        const QByteArray original = qmtest::testData(u"formats/stringcatalog/forms.xcstrings"_s);
        qm::Result<StringCatalog> catalog = StringCatalog::fromData(original);
        QVERIFY(catalog.ok());
        // The categories are handed in by the caller, for reading as for writing, so the same list
        // serves both here.
        const QStringList french = qm::pluralCategoriesForLanguage(u"fr"_s);
        catalog->setForm(u"%lld files"_s, {{u"plural"_s, u"many"_s}}, u"fr"_s, french, u"%lld fichiers"_s,
                         u"needs_review"_s);
        // The path goes from the outside in: first the substitution, then the plural category
        // inside it. It is shown as substitutions.cores.plural.one further down.
        catalog->setForm(u"Run %#@tasks@ on %#@cores@"_s, {{u"substitutions"_s, u"cores"_s}, {u"plural"_s, u"one"_s}},
                         u"fr"_s, french, u"%arg cœur"_s, u"translated"_s);
        // "Open" has no translation before this, so its localizations are made from scratch.
        catalog->setForm(u"Open"_s, {}, u"de"_s, french, u"Öffnen"_s, u"translated"_s);
        // The forms are looked up in a catalog read back from the written bytes, which shows that
        // they reached the text and not only the catalog in memory.
        const qm::Result<StringCatalog> written = StringCatalog::fromData(catalog->data());
        QVERIFY(written.ok());
        const QStringList forms = described(written->forms(u"fr"_s, french));
        QVERIFY(forms.contains(u"%lld files [plural.many] %lld files -> %lld fichiers (needs_review)"_s));
        QVERIFY(forms.contains(
            u"Run %#@tasks@ on %#@cores@ [substitutions.cores.plural.one] %arg core -> %arg cœur (translated)"_s));
        QVERIFY(described(written->forms(u"de"_s, {u"one"_s, u"other"_s})).contains(u"Open Open -> Öffnen (translated)"_s));
        const QString text = QString::fromUtf8(catalog->data());
        QVERIFY(!text.contains(u"aucun fichier"_s)); // French has no "zero"
        // Only a form was set, yet argNum and formatSpecifier have to be there too, and ahead of
        // the forms, as Xcode's key order has it.
        QVERIFY(text.contains(u"\"fr\" : {\n          \"substitutions\" : {\n            \"cores\" : {\n"
                              "              \"argNum\" : 2,\n              \"formatSpecifier\" : \"lld\",\n"_s));
        // Ends with the comma after the closing brace, so the new column must also leave the next
        // key properly joined.
        QVERIFY(text.contains(u"\"Open\" : {\n      \"localizations\" : {\n        \"de\" : {\n"
                              "          \"stringUnit\" : {\n            \"state\" : \"translated\",\n"
                              "            \"value\" : \"Öffnen\"\n          }\n        }\n      }\n    },"_s));
        // The text ends with the closing brace, without a line break after it.
        QVERIFY(text.endsWith(u"\"version\" : \"1.0\"\n}"_s));
    }

    void pluralCategories_data()
    {
        // The lists are compared in order, so the categories must come as zero, one, two, few,
        // many, other, with those left out that a language does not use.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("categories");
        QTest::newRow("English") << u"en"_s << QStringList{u"one"_s, u"other"_s};
        QTest::newRow("French") << u"fr"_s << QStringList{u"one"_s, u"many"_s, u"other"_s};
        QTest::newRow("Russian") << u"ru"_s << QStringList{u"one"_s, u"few"_s, u"many"_s, u"other"_s};
        QTest::newRow("Japanese") << u"ja"_s << QStringList{u"other"_s};
        QTest::newRow("Arabic") << u"ar"_s
                                << QStringList{u"zero"_s, u"one"_s, u"two"_s, u"few"_s, u"many"_s, u"other"_s};
        // A region after a hyphen, or after an underscore as in the next row, must not keep the
        // language from being recognized.
        QTest::newRow("Brazilian Portuguese") << u"pt-BR"_s << QStringList{u"one"_s, u"many"_s, u"other"_s};
        QTest::newRow("Chinese, underscore") << u"zh_TW"_s << QStringList{u"other"_s};
        // An unknown or empty language still gets "other", so a plural has at least one form for
        // it.
        QTest::newRow("unknown") << u"qqq"_s << QStringList{u"other"_s};
        QTest::newRow("none") << QString() << QStringList{u"other"_s};
    }
    void pluralCategories()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, categories);
        QCOMPARE(qm::pluralCategoriesForLanguage(language), categories);
    }

    void nearestCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("nearest");
        QTest::newRow("itself") << u"few"_s << QStringList{u"one"_s, u"few"_s, u"other"_s} << u"few"_s;
        QTest::newRow("other") << u"many"_s << QStringList{u"one"_s, u"other"_s} << u"other"_s;
        // In the order zero, one, two, few, many, other, "few" is one step from "two" and "zero"
        // is two steps away.
        QTest::newRow("closest") << u"two"_s << QStringList{u"zero"_s, u"few"_s} << u"few"_s;
        // With nothing to choose from the result is an empty string, which a caller can tell from
        // a category.
        QTest::newRow("none") << u"one"_s << QStringList{} << QString();
    }
    void nearestCategory()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, available);
        QFETCH(QString, nearest);
        QCOMPARE(qm::nearestPluralCategory(category, available), nearest);
    }
};

QM_TEST(StringCatalogTest)
#include "tst_stringcatalog.moc"
