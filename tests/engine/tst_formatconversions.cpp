#include "engine/formatconversions.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString kindName(const qm::FormatArgumentType &type)
{
    switch (type.kind) {
    case qm::FormatKind::Object: return u"object"_s;
    case qm::FormatKind::SignedInteger: return u"signed"_s;
    case qm::FormatKind::UnsignedInteger: return u"unsigned"_s;
    case qm::FormatKind::Size: return u"size"_s;
    case qm::FormatKind::FloatingPoint: return u"float"_s;
    case qm::FormatKind::Character: return u"char"_s;
    case qm::FormatKind::CString: return u"cstring"_s;
    case qm::FormatKind::Pointer: return u"pointer"_s;
    case qm::FormatKind::Substitution: return u"rule "_s + type.name;
    }
    return {};
}

QString sizeName(qm::FormatSize size)
{
    switch (size) {
    case qm::FormatSize::Default: return {};
    case qm::FormatSize::Long: return u" long"_s;
    case qm::FormatSize::LongLong: return u" longlong"_s;
    case qm::FormatSize::IntMax: return u" intmax"_s;
    case qm::FormatSize::LongDouble: return u" longdouble"_s;
    }
    return {};
}

// "1:object 2:signed long" for the arguments, "fault %k" for each fault, "mixed" when the forms mix.
QString signature(const QString &text)
{
    const qm::FormatScan scan = qm::scanFormat(text);
    QStringList parts;
    if (scan.mixesForms()) {
        parts.append(u"mixed"_s);
    } else {
        QList<qm::FormatArgument> conflicts;
        for (const qm::FormatArgument &argument : qm::formatArguments(text, scan, &conflicts))
            parts.append(QString::number(argument.position) + u':' + kindName(argument.type) + sizeName(argument.type.size));
        for (const qm::FormatArgument &conflict : conflicts)
            parts.append(u"conflict "_s + QString::number(conflict.position));
    }
    for (const qm::FormatFault &fault : scan.faults)
        parts.append(u"fault "_s + text.sliced(fault.offset, fault.length));
    if (scan.hasPercentEscape)
        parts.append(u"%%"_s);
    return parts.join(u' ');
}

} // namespace

// The platform's format grammar: every conversion and modifier, positions, "*", "%%" and "%#@name@".
class FormatSpecifiersTest : public QObject {
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void specifierTexts();
    void hostileTextStaysLinear();
};

void FormatSpecifiersTest::arguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no conversion") << u"Open a file"_s << QString();
    QTest::newRow("object") << u"Open %@?"_s << u"1:object"_s;
    for (const QString &conversion : {u"d"_s, u"i"_s})
        QTest::newRow(qPrintable(u"%"_s + conversion)) << u"%"_s + conversion << u"1:signed"_s;
    for (const QString &conversion : {u"u"_s, u"x"_s, u"X"_s, u"o"_s})
        QTest::newRow(qPrintable(u"%"_s + conversion)) << u"%"_s + conversion << u"1:unsigned"_s;
    QTest::newRow("%D is a long") << u"%D"_s << u"1:signed long"_s;
    QTest::newRow("%U is a long") << u"%U"_s << u"1:unsigned long"_s;
    QTest::newRow("%O is a long") << u"%O"_s << u"1:unsigned long"_s;
    QTest::newRow("h promotes to int") << u"%hd"_s << u"1:signed"_s;
    QTest::newRow("hh promotes to int") << u"%hhu"_s << u"1:unsigned"_s;
    QTest::newRow("l") << u"%ld"_s << u"1:signed long"_s;
    QTest::newRow("ll") << u"%lld"_s << u"1:signed longlong"_s;
    QTest::newRow("q is ll") << u"%qu"_s << u"1:unsigned longlong"_s;
    QTest::newRow("j") << u"%jd"_s << u"1:signed intmax"_s;
    QTest::newRow("z") << u"%zu"_s << u"1:size"_s;
    QTest::newRow("z signed") << u"%zd"_s << u"1:size"_s;
    QTest::newRow("t") << u"%td"_s << u"1:size"_s;
    QTest::newRow("lx") << u"%lx"_s << u"1:unsigned long"_s;
    for (const QString &conversion : {u"f"_s, u"F"_s, u"e"_s, u"E"_s, u"g"_s, u"G"_s, u"a"_s, u"A"_s})
        QTest::newRow(qPrintable(u"%"_s + conversion)) << u"%"_s + conversion << u"1:float"_s;
    QTest::newRow("lf is a double") << u"%lf"_s << u"1:float"_s;
    QTest::newRow("Lf") << u"%Lf"_s << u"1:float longdouble"_s;
    QTest::newRow("LG") << u"%LG"_s << u"1:float longdouble"_s;
    QTest::newRow("c") << u"%c"_s << u"1:char"_s;
    QTest::newRow("C") << u"%C"_s << u"1:char"_s;
    QTest::newRow("lc") << u"%lc"_s << u"1:char"_s;
    QTest::newRow("s") << u"%s"_s << u"1:cstring"_s;
    QTest::newRow("S") << u"%S"_s << u"1:cstring long"_s;
    QTest::newRow("ls") << u"%ls"_s << u"1:cstring long"_s;
    QTest::newRow("p") << u"%p"_s << u"1:pointer"_s;
    QTest::newRow("flags") << u"%-+ #0'8.3f"_s << u"1:float"_s;
    QTest::newRow("width and precision") << u"%08.2ld"_s << u"1:signed long"_s;
    QTest::newRow("empty precision") << u"%.f"_s << u"1:float"_s;
    QTest::newRow("star width") << u"%*d"_s << u"1:signed 2:signed"_s;
    QTest::newRow("star precision") << u"%.*s of %@"_s << u"1:signed 2:cstring 3:object"_s;
    QTest::newRow("star both") << u"%*.*f"_s << u"1:signed 2:signed 3:float"_s;
    QTest::newRow("positioned star") << u"%2$*1$d"_s << u"1:signed 2:signed"_s;
    QTest::newRow("positioned star precision") << u"%1$.*2$@"_s << u"1:object 2:signed"_s;
    QTest::newRow("positions in order") << u"%1$@ %2$d"_s << u"1:object 2:signed"_s;
    QTest::newRow("positions reordered") << u"%2$d %1$@"_s << u"1:object 2:signed"_s;
    QTest::newRow("position used twice alike") << u"%1$@ and %1$@"_s << u"1:object"_s;
    QTest::newRow("position used twice otherwise") << u"%1$@ and %1$d"_s << u"1:object conflict 1"_s;
    QTest::newRow("position gap") << u"%1$@ %3$@"_s << u"1:object 3:object"_s;
    QTest::newRow("plain after plain") << u"%@ %d %f"_s << u"1:object 2:signed 3:float"_s;
    QTest::newRow("percent escape") << u"100%% of %@"_s << u"1:object %%"_s;
    QTest::newRow("percent escape alone") << u"100%%"_s << u"%%"_s;
    QTest::newRow("escape then conversion") << u"%%%d"_s << u"1:signed %%"_s;
    QTest::newRow("substitution") << u"%#@files@ in %#@folders@"_s << u"1:rule files 2:rule folders"_s;
    QTest::newRow("positioned substitution") << u"%2$#@files@ %1$@"_s << u"1:object 2:rule files"_s;
    QTest::newRow("predicate choices") << u"%[is,is not]@ %@"_s << u"1:object 2:object"_s;
    QTest::newRow("positioned predicate choices") << u"%2$[ist,ist nicht]@ %1$@"_s << u"1:object 2:object"_s;
    QTest::newRow("unclosed predicate choices") << u"%[is,is not"_s << u"fault %"_s;
    QTest::newRow("alternate object without a name") << u"%#@ done"_s << u"1:object"_s;
    QTest::newRow("escapes around") << u"\\\"%@\\\"\\n%d"_s << u"1:object 2:signed"_s;
    QTest::newRow("mixed") << u"%1$@ %@"_s << u"mixed"_s;
    QTest::newRow("mixed by a plain star") << u"%1$*d"_s << u"mixed"_s;
    QTest::newRow("mixed by a positioned star") << u"%*2$d"_s << u"mixed"_s;
    QTest::newRow("stray space reads as a flag") << u"50% off"_s << u"1:unsigned"_s;
    QTest::newRow("unknown conversion") << u"%k"_s << u"fault %k"_s;
    QTest::newRow("%n is refused") << u"%n"_s << u"fault %n"_s;
    QTest::newRow("trailing percent") << u"100%"_s << u"fault %"_s;
    QTest::newRow("percent and space at the end") << u"100 % "_s << u"fault % "_s;
    QTest::newRow("L on an integer") << u"%Ld"_s << u"fault %Ld"_s;
    QTest::newRow("h on a double") << u"%hf"_s << u"fault %hf"_s;
    QTest::newRow("modifier on an object") << u"%l@"_s << u"fault %l@"_s;
    QTest::newRow("modifier on C") << u"%hC"_s << u"fault %hC"_s;
    QTest::newRow("modifier on a pointer") << u"%lp"_s << u"fault %lp"_s;
    QTest::newRow("position zero") << u"%0$@"_s << u"fault %"_s;
    QTest::newRow("position too large") << u"%123456$@"_s << u"fault %"_s;
    QTest::newRow("star position zero") << u"%*0$d"_s << u"fault %"_s;
    QTest::newRow("position at the end") << u"%1$"_s << u"fault %1$"_s;
    QTest::newRow("fault then conversion") << u"%y %@"_s << u"1:object fault %y"_s;
    QTest::newRow("unclosed substitution is an object") << u"%#@files"_s << u"1:object"_s;
}

void FormatSpecifiersTest::arguments()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(signature(text), expected);
}

void FormatSpecifiersTest::specifierTexts()
{
    const QString text = u"%2$*1$d items in %#@rule@, %% %.*s"_s;
    const qm::FormatScan scan = qm::scanFormat(text);
    QCOMPARE(scan.specifiers.size(), 3);
    QCOMPARE(text.sliced(scan.specifiers[0].offset, scan.specifiers[0].length), u"%2$*1$d"_s);
    QCOMPARE(scan.specifiers[0].position, 2);
    QCOMPARE(scan.specifiers[0].widthArgument, 1);
    QCOMPARE(text.sliced(scan.specifiers[1].offset, scan.specifiers[1].length), u"%#@rule@"_s);
    QCOMPARE(text.sliced(scan.specifiers[2].offset, scan.specifiers[2].length), u"%.*s"_s);
    QCOMPARE(scan.specifiers[2].precisionArgument, 0);
    QVERIFY(scan.mixesForms());
    QVERIFY(scan.hasPercentEscape);
}

// A text of nothing but conversions or broken ones is read in one pass.
void FormatSpecifiersTest::hostileTextStaysLinear()
{
    const QString conversions = QString(u"%d"_s).repeated(100000);
    QCOMPARE(qm::formatArguments(conversions, qm::scanFormat(conversions)).size(), 100000);
    const QString positions = QString(u"%9999$@"_s).repeated(50000);
    QCOMPARE(qm::formatArguments(positions, qm::scanFormat(positions)).size(), 1);
    const QString faults = QString(u"%"_s).repeated(100001);
    const qm::FormatScan scan = qm::scanFormat(faults);
    QCOMPARE(scan.faults.size(), 1);
    QVERIFY(scan.hasPercentEscape);
}

QM_TEST(FormatSpecifiersTest)
#include "tst_formatconversions.moc"
