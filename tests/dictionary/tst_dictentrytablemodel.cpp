/*
 * Puts the same table model on top of the dictionary browser and of the panel, and checks that it
 * follows their filter and their entries. Changes made on the controller must reach the model's
 * rows, and an edit made through the model must reach the browser's entry, while the panel refuses
 * edits. A model tester watches each model during these steps.
 */
#include "tests/testsupport.h"

#include "tests/dictionary/dictionarytestsupport.h"

#include "dictionary/dictcontroller.h"
#include "dictionary/dictentrytablemodel.h"
#include "dictionary/dictwindowcontroller.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::DictEntryTableModel;

class DictEntryTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void browserTableFollowsTheFilterAndEdits();
    void panelTableIsReadOnly();
};

void DictEntryTableModelTest::browserTableFollowsTheFilterAndEdits()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n\"Summer\" = \"Été\";\n"));
    qm::DictWindowController browser(file, dicttest::languageTable());
    browser.registerMyNotifications();
    DictEntryTableModel model(&browser);
    // Attached before the first change, so that it sees each signal of the model. A broken rule of
    // the item model contract is reported as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(2, DictEntryTableModel::ValueColumn).data().toString(), u"Été"_s);

    browser.search(u"ETE"_s);
    QCOMPARE(model.rowCount(), 1);
    // Row 0 of the filtered table is the third entry of the list. The role gives the index in the
    // full list, 2, not the row shown.
    QCOMPARE(model.index(0, 0).data(DictEntryTableModel::EntryIndexRole).toInt(), 2);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The new text still contains "ete" once folded, so the row stays in the filtered table and
    // row 0 can be used again below.
    QVERIFY(model.setData(model.index(0, DictEntryTableModel::ValueColumn), u"L’été"_s));
    QCOMPARE(changed.count(), 1);
    QVERIFY(browser.isEdited());
    QCOMPARE(*browser.entries().at(2)->value(), u"L’été"_s);
    QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));

    // With the filter lifted the three rows are back, and the added entry comes last, in row 3.
    browser.search(QString());
    browser.addEntry();
    QCOMPARE(model.rowCount(), 4);
    QVERIFY(!model.index(3, 0).data().isValid()); // a new row has no key yet
}

void DictEntryTableModelTest::panelTableIsReadOnly()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"English-French.strings"_s);
    QVERIFY(dicttest::write(file, "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n"));
    qm::DictController panel;
    // The model is made while the panel is empty, so the two rows below prove that it hears of a
    // later load.
    DictEntryTableModel model(&panel);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    panel.setPath(file);
    QCOMPARE(model.rowCount(), 2);
    panel.lookup(u"save"_s);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.entryAt(0)->key(), qm::Word(u"Save"_s));
    QVERIFY(!model.setData(model.index(0, 1), u"x"_s));
    QVERIFY(!model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    // One row is shown, so 5 is out of range and must give a null pointer instead of reading past
    // the list.
    QCOMPARE(model.entryAt(5), nullptr);
}

QM_TEST(DictEntryTableModelTest)
#include "tst_dictentrytablemodel.moc"
