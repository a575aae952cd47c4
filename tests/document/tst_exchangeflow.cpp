#include "document/exchangeflow.h"
#include "document/windowactions.h"
#include "document/windowactiontable.h"
#include "engine/locentry.h"
#include "formats/xliffdocument.h"
#include "tests/document/flowtesting.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace flowtesting;

// Export for Translation… and Import Translations… as the File menu runs them, answered by script.
class ExchangeFlowTest : public QObject {
    Q_OBJECT
private slots:
    void exportThenImport_data();
    void exportThenImport();
    void refusedImportIsReportedAndChangesNothing();
    void refusedExportIsReportedAndWritesNothing_data();
    void refusedExportIsReportedAndWritesNothing();
    void actionsAreInTheFileMenu();

private:
    static std::unique_ptr<qm::LocFile> menuFile(Fixture &fixture)
    {
        // The path from Contents onwards matters: the refused import below names this file by it
        // in its original attribute. The comment in the text has to come out as the exported
        // unit's note.
        const QString path = makeFile(fixture.path(u"Sample.app/Contents/Resources/English.lproj/Menu.strings"_s),
                                      "/* The menu */\n\"open\" = \"Open\";\n\"quit\" = \"Quit\";\n");
        return qm::LocFile::initWithPath(path, {}, {}, fixture.document->formatEnvironment());
    }
};

void ExchangeFlowTest::exportThenImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("XLIFF") << u"Sample.xliff"_s;
    QTest::newRow("localization catalog") << u"ja.xcloc"_s;
}

void ExchangeFlowTest::exportThenImport()
{
    QFETCH(QString, name);
    Fixture fixture;
    fixture.document->appendFile(menuFile(fixture));
    const QString out = fixture.path(name);
    fixture.ui.answer(qm::Question::ChooseTranslationExport, out);
    qm::exportForTranslation(*fixture.document, fixture.ui);
    QVERIFY(fixture.ui.alerts().isEmpty());
    const QString xliffPath = name.endsWith(u".xcloc") ? out + u"/Localized Contents/ja.xliff"_s : out;
    qm::Result<qm::XliffDocument> xliff = qm::readXliff(qmtest::bytesAt(xliffPath));
    QVERIFY(xliff.ok());
    QCOMPARE(xliff->files.front().units.front().note, u"The menu"_s);

    qm::XliffUnit &open = xliff->files.front().units.front();
    QCOMPARE(open.id, u"open"_s);
    open.target = u"開く"_s;
    open.state = u"final"_s;
    QVERIFY(qm::writeFileAtomically(xliffPath, qm::xliffData(*xliff).toOptional().value_or(QByteArray())).ok());
    fixture.ui.answer(qm::Question::ChooseTranslationsToImport, out);
    qm::importTranslations(*fixture.document, fixture.ui);

    const QList<qm::AlertRequest> reports = fixture.ui.alerts(qm::Question::ReportExchange);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.front().message.startsWith(u"updated 1, unchanged 1"_s), qPrintable(reports.front().message));
    // Read, then applied, as one step that never stops halfway.
    const QList<qm::ScriptedUserInterface::Progress> told = fixture.ui.progresses();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.front().steps, 2);
    QCOMPARE(told.front().done, 2);
    QVERIFY(!told.front().cancellable && told.front().ended);
    const qm::LocEntry &entry = *fixture.document->files().front()->allEntries().front();
    QCOMPARE(entry.localizedText(), qm::Word(u"開く"_s));
    QVERIFY(entry.isDone());
    QVERIFY(fixture.document->isDocumentEdited());

    // The import is one step of the document's undo stack.
    QCOMPARE(fixture.document->undoStack().count(), 1);
    fixture.document->undoStack().undo();
    QVERIFY(entry.localizedText() != qm::Word(u"開く"_s));
    QVERIFY(!entry.isDone());
    fixture.document->undoStack().redo();
    QCOMPARE(entry.localizedText(), qm::Word(u"開く"_s));
    QVERIFY(entry.isDone());
}

void ExchangeFlowTest::refusedImportIsReportedAndChangesNothing()
{
    Fixture fixture;
    fixture.document->appendFile(menuFile(fixture));
    // The file matches the document's Menu.strings and its open entry, so the target language "fr"
    // is what the refusal is about.
    const QString in = makeFile(fixture.path(u"French.xliff"_s),
                                "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\"><file original=\"Contents/"
                                "Resources/English.lproj/Menu.strings\" source-language=\"en\" target-language=\"fr\" datatype=\"plaintext\">"
                                "<body><trans-unit id=\"open\"><source>Open</source><target state=\"final\">Ouvrir</target>"
                                "</trans-unit></body></file></xliff>");
    fixture.ui.answer(qm::Question::ChooseTranslationsToImport, in);
    qm::importTranslations(*fixture.document, fixture.ui);
    const QList<qm::AlertRequest> reports = fixture.ui.alerts(qm::Question::ReportExchange);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.front().message.contains(u"translates into \"fr\""_s), qPrintable(reports.front().message));
    QVERIFY(!fixture.document->files().front()->allEntries().front()->isDone());
    QVERIFY(!fixture.document->isDocumentEdited());
}

void ExchangeFlowTest::refusedExportIsReportedAndWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("XLIFF") << u"Sample.xliff"_s;
    QTest::newRow("localization catalog") << u"fr.xcloc"_s;
}

// A text XML cannot hold: the alert names the unit, and no file is left behind.
void ExchangeFlowTest::refusedExportIsReportedAndWritesNothing()
{
    QFETCH(QString, name);
    Fixture fixture;
    const QString source = makeFile(fixture.path(u"Sample.app/Contents/Resources/English.lproj/Menu.strings"_s),
                                    "\"open\" = \"Open\";\n\"bell\" = \"Ring \\U0007\";\n");
    fixture.document->appendFile(qm::LocFile::initWithPath(source, {}, {}, fixture.document->formatEnvironment()));
    const QString out = fixture.path(name);
    fixture.ui.answer(qm::Question::ChooseTranslationExport, out);
    qm::exportForTranslation(*fixture.document, fixture.ui);
    const QList<qm::AlertRequest> reports = fixture.ui.alerts(qm::Question::ReportExchange);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.front().message.contains(u"unit \"bell\""_s) && reports.front().message.contains(u"U+0007"_s),
             qPrintable(reports.front().message));
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(QDir(fixture.dir.path()).entryList({name + u'*'}, QDir::AllEntries), QStringList());
}

void ExchangeFlowTest::actionsAreInTheFileMenu()
{
    const qm::WindowMenu *file = qm::WindowActionTable::menu(u"menuFile"_s);
    QVERIFY(file);
    for (const QString &id : {u"actionExportForTranslation"_s, u"actionImportTranslations"_s}) {
        QVERIFY(file->items.contains(id));
        const qm::WindowAction *action = qm::WindowActionTable::action(id);
        QVERIFY(action);
        // The two states differ just in their first value: at 0 both actions are disabled, at 1
        // both are enabled.
        QVERIFY(!action->isEnabled(qm::WindowState{0, false}));
        QVERIFY(action->isEnabled(qm::WindowState{1, false}));
    }
}

// The .moc include has to follow the class, because a Q_OBJECT class declared in a .cpp file gets
// its meta-object code that way.
QM_TEST(ExchangeFlowTest)
#include "tst_exchangeflow.moc"
