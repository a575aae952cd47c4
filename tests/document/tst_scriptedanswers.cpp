#include "document/addfiles.h"
#include "document/exporter.h"
#include "formats/propertylist.h"
#include "tests/document/flowtesting.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

namespace {

QList<Question> askedQuestions(const ScriptedUserInterface &ui)
{
    QList<Question> asked;
    for (const ScriptedUserInterface::Request &request : ui.requests()) {
        if (const auto *panel = std::get_if<OpenPanelRequest>(&request))
            asked.append(panel->question);
        else if (const auto *alert = std::get_if<AlertRequest>(&request))
            asked.append(alert->question);
    }
    return asked;
}

// One string table translated by its previous version, to be exported into a bundle that already
// has the Japanese folder; with `broken`, the translation reads another argument than its base.
struct BundleExport : Fixture {
    explicit BundleExport(bool broken)
    {
        const QString source = makeFile(path(u"English.lproj/a.strings"_s), "\"Count\" = \"%d files\";\n");
        ui.answer(Question::ChoosePreviousVersion,
                  makeFile(path(u"Old/a.strings"_s), broken ? "\"Count\" = \"%@ 個\";\n" : "\"Count\" = \"%d 個\";\n"));
        FileAdder(*document, ui, {u"app"_s}).addFiles({source});
        ui.clearRequests();
        bundle = makeFolder(path(u"Copy/Foo.app/Contents/Resources/Japanese.lproj"_s)).chopped(34);
    }
    ExportReport exportAll() { return Exporter(*document, ui).makeLocalizedFiles({document->files().at(0).get()}); }
    QString target() const { return bundle + u"/Contents/Resources/Japanese.lproj"_s; }

    QString bundle;
};

} // namespace

// The scripted user answers each question by what it asks: a question a flow adds takes no answer
// meant for another, and a question the script does not answer is recorded, never guessed.
class ScriptedAnswersTest : public QObject {
    Q_OBJECT
private slots:
    void anAddedQuestionShiftsNoAnswer_data()
    {
        QTest::addColumn<bool>("broken");
        QTest::newRow("the folder and the warning") << false;
        QTest::newRow("the errors question first") << true;
    }
    void anAddedQuestionShiftsNoAnswer()
    {
        QFETCH(bool, broken);
        BundleExport f(broken);
        f.ui.answer(Question::ChooseExportFolder, f.bundle);
        f.ui.answer(Question::ConfirmOverwriteLanguageFolder, AlertRequest::DefaultReturn);
        f.ui.answer(Question::ConfirmExportWithErrors, AlertRequest::AlternateReturn); // "Export Anyway"
        const ExportReport report = f.exportAll();
        QCOMPARE(report.folder, Word(f.target()));
        QCOMPARE(report.written, 1);
        QCOMPARE(dictionaryWithContentsOfFile(f.target() + u"/a.strings"_s).value_or(PlistDictionary()).string(u"Count"_s),
                 broken ? u"%@ 個"_s : u"%d 個"_s);
        QList<Question> expected{Question::ChooseExportFolder, Question::ConfirmOverwriteLanguageFolder};
        if (broken)
            expected.prepend(Question::ConfirmExportWithErrors);
        QCOMPARE(askedQuestions(f.ui), expected);
        QVERIFY(f.ui.unanswered().isEmpty());
    }

    // Unanswered, the warning is cancelled as Escape would, and the panel it brings back finds no
    // second folder: nothing is written and both questions are on record.
    void anUnansweredQuestionIsRecorded()
    {
        BundleExport f(false);
        f.ui.answer(Question::ChooseExportFolder, f.bundle);
        const ExportReport report = f.exportAll();
        QVERIFY(!report.folder);
        QVERIFY(!QFileInfo::exists(f.target() + u"/a.strings"_s));
        QCOMPARE(f.ui.unanswered(), (QList<Question>{Question::ConfirmOverwriteLanguageFolder, Question::ChooseExportFolder}));
        QCOMPARE(questionName(f.ui.unanswered().first()), u"ConfirmOverwriteLanguageFolder"_s);
    }
};

QM_TEST(ScriptedAnswersTest)
#include "tst_scriptedanswers.moc"
