/*
 * Checks the list model that shows a document's files, fed by an array controller. The test owns
 * the files and hands raw pointers to the controller; the model follows the controller's
 * arrangement and offers name, status, colour, path and icon. One test marks entries as done and
 * expects the row to report the change, the other reorders and removes files. Qt's model tester
 * watches the model through both.
 */
#include "document/filelistmodel.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "document/arraycontroller.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Writes the text to the given path and reads it back as a localized file that the caller owns.
// Returns null if the file can't be written.
std::unique_ptr<LocFile> readFile(const QString &path, const QByteArray &text)
{
    if (!writeFileAtomically(path, text))
        return nullptr;
    FormatEnvironment environment;
    environment.plistHeader = plistHeader();
    return LocFile::initWithPath(path, {}, {}, environment);
}

} // namespace

class FileListModelTest : public QObject {
    Q_OBJECT
private slots:
    void showsNameStatusAndColour()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> strings = readFile(folder.filePath(u"Localizable.strings"_s), "\"A\" = \"A\";\n\"B\" = \"B\";\n");
        std::unique_ptr<LocFile> plist = readFile(folder.filePath(u"Info.plist"_s),
                                                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                                  "<key>CFBundleName</key><string>Sample</string></dict></plist>");
        QVERIFY(strings && plist);
        // Declared after the files, so the controller and the model are destroyed before the files
        // they point to.
        ArrayController controller;
        FileListModel model(controller);
        // Created before any content is set, so it follows the model through its changes and
        // reports a broken model rule as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The controller gets borrowed pointers. This must reset the model, which is empty until
        // then.
        controller.setContent({strings.get(), plist.get()});
        QVERIFY(resets.size() >= 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, FileListModel::NameColumn).data().toString(), u"Localizable.strings"_s);
        // The status is the number of done entries over the total: 0 of 2 at first, 2 of 2 once
        // both are checked. The colour goes from red to black with it.
        QCOMPARE(model.index(0, FileListModel::StatusColumn).data().toString(), u"0/2"_s);
        QCOMPARE(model.index(0, 0).data(FileListModel::ColorRole).toString(), u"red"_s);
        QCOMPARE(model.index(0, 0).data(FileListModel::PathRole).toString(), strings->path());
        QCOMPARE(model.index(0, 0).data(FileListModel::IconNameRole).toString(), u":/images/strings.png"_s);
        QCOMPARE(model.index(1, 0).data(FileListModel::IconNameRole).toString(), u":/images/plist.png"_s);
        QCOMPARE(model.fileAt(1), plist.get());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        for (LocEntry *entry : strings->allEntries())
            entry->setCheck(true);
        // Called once both marks are set; by the end of it the model must have announced a change
        // for row 0.
        strings->setColor();
        QVERIFY(!changed.isEmpty());
        // The first argument of dataChanged is the top left index, so its row tells which file was
        // reported.
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 0);
        QCOMPARE(model.index(0, FileListModel::StatusColumn).data().toString(), u"2/2"_s);
        QCOMPARE(model.index(0, 0).data(FileListModel::ColorRole).toString(), u"black"_s);
    }

    void followsTheArrangement()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> a = readFile(folder.filePath(u"a.strings"_s), "\"A\" = \"A\";\n");
        std::unique_ptr<LocFile> b = readFile(folder.filePath(u"b.strings"_s), "\"B\" = \"B\";\n");
        ArrayController controller;
        FileListModel model(controller);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller.setContent({a.get(), b.get()});
        // Moves the second file to the front, from a, b to b, a. The model is looked at after the
        // controller has rearranged its objects.
        QVERIFY(controller.moveDataFromTo(1, 0));
        controller.rearrangeObjects();
        QCOMPARE(model.fileAt(0), b.get());
        // A file removed from the arrangement and destroyed leaves no trace in the model.
        controller.setContent({b.get()});
        // The order matters: the controller lets go of the file first, then it is destroyed. The
        // reload below would touch freed memory if the model still held the pointer.
        a.reset();
        QCOMPARE(model.rowCount(), 1);
        // Created after the changes above, so it counts just the signal of the reload: one for the
        // one row left.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.reloadData();
        QCOMPARE(changed.size(), 1);
    }
};

QM_TEST(FileListModelTest)
#include "tst_filelistmodel.moc"
