#include "document/mydocument.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/entrypanel.h"
#include "tests/interface/desktoptesting.h"

#include <QAction>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

int rowOfFile(DocumentWindow &window, const QString &name)
{
    for (int row = 0; row < window.fileListModel().rowCount(); ++row) {
        if (window.fileListModel().fileAt(row)->fileName() == name)
            return row;
    }
    return -1;
}

// A key chord sent to whatever has the focus, as the keyboard sends it; the modifiers are released
// after it, so that no later key press finds Shift still held.
void pressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
    for (const auto &[modifier, modifierKey] : {std::pair{Qt::ShiftModifier, Qt::Key_Shift},
                                                {Qt::ControlModifier, Qt::Key_Control},
                                                {Qt::AltModifier, Qt::Key_Alt}}) {
        if (modifiers & modifier)
            QTest::keyRelease(target, modifierKey);
    }
}

void typeText(const QString &text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace

// The translator's workbench driven from the keyboard alone, on the example bundle.
class WorkbenchKeysTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;
    QString m_bundle;

    DocumentWindow *windowWithExample()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        if (!QTest::qWaitForWindowActive(window->window()))
            return nullptr;
        m_desktop->dialogs.answer(Question::ChooseFilesToAdd, m_bundle);
        m_desktop->dialogs.answer(Question::ChoosePreviousVersion, m_bundle);
        window->action(u"actionAddFile"_s)->trigger();
        if (!QTest::qWaitFor([window] { return window->fileListModel().rowCount() > 0; }))
            return nullptr;
        return window;
    }

    static void clickFile(DocumentWindow &window, const QString &name)
    {
        QTableView *files = window.fileTable();
        const QModelIndex index = files->model()->index(rowOfFile(window, name), 0);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(index).center());
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_desktop = std::make_unique<Desktop>(m_folder->filePath(u"settings.ini"_s));
        m_desktop->defaults.setValue(qm::settings::targetLanguage, 3); // French
        m_bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), m_bundle));
    }
    void cleanup()
    {
        m_desktop.reset();
        m_folder.reset();
    }

    // Hide done entries, pick the interface file, two entries down, type, mark done: the typing lands
    // in the entry it started in, which stays in the list until the translator leaves it.
    void typingWithDoneEntriesHiddenStaysInItsEntry()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        window->fileTable()->setFocus();
        pressKeys(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(window->action(u"actionIgnoreLocalizedWords"_s)->isChecked());
        clickFile(*window, u"MainMenu.xib"_s);
        EntryTableModel &model = window->entryPanel().model();
        QTRY_VERIFY(model.rowCount() > 3);
        QCOMPARE(model.file()->fileName(), u"MainMenu.xib"_s);
        QList<QString> before;
        for (LocEntry *entry : model.file()->allEntries())
            before.append(entry->entry());

        pressKeys(Qt::Key_Down, Qt::ControlModifier);
        pressKeys(Qt::Key_Down, Qt::ControlModifier);
        LocEntry *typedIn = window->entryPanel().selectedEntry();
        QVERIFY(typedIn);
        QCOMPARE(model.rowOfEntry(typedIn), 1);
        LocEntry *following = model.entryAt(2);
        QVERIFY(window->entryField()->hasFocus());

        typeText(u"XY"_s);
        QTest::qWait(300); // longer than a done entry takes to leave the list
        QCOMPARE(window->entryPanel().selectedEntry(), typedIn);
        QCOMPARE(model.rowOfEntry(typedIn), 1);
        typeText(u"Z"_s);
        QVERIFY(wordText(typedIn->localizedText()).contains(u"XYZ"_s));
        QVERIFY(typedIn->isDone());

        pressKeys(Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(model.rowOfEntry(typedIn), -1);
        QCOMPARE(window->entryPanel().selectedEntry(), following);
        QVERIFY(model.file()->allEntries().contains(typedIn));
        // Nothing else changed.
        const QList<LocEntry *> all = model.file()->allEntries();
        for (qsizetype at = 0; at < all.size(); ++at) {
            if (all.at(at) != typedIn)
                QCOMPARE(all.at(at)->entry(), before.at(at));
        }
    }
};

QM_TEST(WorkbenchKeysTest)
#include "tst_workbenchkeys.moc"
