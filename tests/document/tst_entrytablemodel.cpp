#include "document/entrytablemodel.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// A strings file of plain entries "k<i>" = "Word <i>", none of them done.
std::unique_ptr<LocFile> stringsFile(const QTemporaryDir &folder, int count, const QString &name = u"Localizable.strings"_s)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += u"\"Word %1\" = \"Word %1\";\n"_s.arg(i);
    const QString path = folder.filePath(name);
    if (!writeFileAtomically(path, text.toUtf8()))
        return nullptr;
    FormatEnvironment environment;
    environment.plistHeader = plistHeader();
    return LocFile::initWithPath(path, {}, {}, environment);
}

} // namespace

class EntryTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheShownEntries()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 3);
        QVERIFY(file);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        model.setFile(file.get());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), int(EntryTableModel::ColumnCount));
        const QModelIndex base = model.index(1, EntryTableModel::BaseWordColumn);
        QCOMPARE(base.data().toString(), u"Word 1"_s);
        QCOMPARE(model.index(1, EntryTableModel::TranslationColumn).data().toString(), u"Word 1"_s);
        QCOMPARE(model.index(1, EntryTableModel::DoneColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(base.data(EntryTableModel::EntryRole).value<LocEntry *>(), file->entries().at(1));
        QCOMPARE(base.data(EntryTableModel::DoneRole).toBool(), false);
        QCOMPARE(model.rowOfEntry(file->entries().at(2)), 2);
        QCOMPARE(model.entryAt(3), nullptr);
    }

    void aNewFilterResetsTheModel()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 12);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        file->searchEntryWithKey(u"Word 1"_s);
        QVERIFY(!resets.isEmpty());
        QCOMPARE(model.rowCount(), 3); // Word 1, Word 10, Word 11
        QCOMPARE(model.index(2, EntryTableModel::BaseWordColumn).data().toString(), u"Word 11"_s);
    }

    void oneEntryLeavingRemovesOneRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 2;
        QTest::newRow("last") << 4;
    }
    void oneEntryLeavingRemovesOneRow()
    {
        QFETCH(int, row);
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 5);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QList<LocEntry *> entries = file->entries();
        LocEntry *leaving = entries.takeAt(row);
        file->setEntries(entries);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), row);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.rowOfEntry(leaving), -1);
        QCOMPARE(model.entryAt(row == 4 ? 3 : row), entries.at(row == 4 ? 3 : row));
    }

    void aChangedEntryRedrawsItsRow()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 4);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        file->entries().at(2)->setCheck(true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
        QCOMPARE(model.index(2, EntryTableModel::DoneColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // An entry of another file changes no row of this one.
        std::unique_ptr<LocFile> other = stringsFile(folder, 2, u"Other.strings"_s);
        changed.clear();
        other->entries().at(0)->setCheck(true);
        QCOMPARE(changed.size(), 0);
    }

    void editsGoToTheEntry()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 2);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        LocEntry *entry = file->entries().at(0);
        QVERIFY(model.setData(model.index(0, EntryTableModel::TranslationColumn), u"Mot 0"_s));
        QCOMPARE(wordText(entry->localizedWord()), u"Mot 0"_s);
        QVERIFY(entry->isDone());
        QVERIFY(model.setData(model.index(0, EntryTableModel::DoneColumn), int(Qt::Unchecked), Qt::CheckStateRole));
        QVERIFY(!entry->isDone());
        QVERIFY(!model.setData(model.index(0, EntryTableModel::KeyColumn), u"x"_s));
        QVERIFY(model.flags(model.index(0, EntryTableModel::DoneColumn)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model.flags(model.index(0, EntryTableModel::BaseWordColumn)) & Qt::ItemIsEditable));
    }

    void aFileThatGoesEmptiesTheModel()
    {
        QTemporaryDir folder;
        std::unique_ptr<LocFile> file = stringsFile(folder, 3);
        EntryTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFile(file.get());
        file.reset();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.file(), nullptr);
    }
};

QM_TEST(EntryTableModelTest)
#include "tst_entrytablemodel.moc"
