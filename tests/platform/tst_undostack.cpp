/*
 * Drives UndoStack with commands that append letters to a string, and checks the string, the
 * number of commands, the saved state and the signals. Each command changes the test's own string
 * through a reference, so the text shows which redo() and undo() calls really ran; a push runs
 * redo() by itself. In each test the string is declared before the stack and so outlives the
 * commands in it.
 */
#include "tests/testsupport.h"

#include "platform/undostack.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::UndoCommand;
using qm::UndoStack;

namespace {

// Appends its letters to a text and takes them off again; typing commands merge.
class AppendCommand : public UndoCommand {
public:
    // With typing set, neighbouring commands may merge; with once set, the command declares itself
    // obsolete as soon as it is undone.
    AppendCommand(QString &text, const QString &letters, bool typing = false, bool once = false)
        : UndoCommand(u"Append "_s + letters)
        , m_text(text)
        , m_letters(letters)
        , m_typing(typing)
        , m_once(once)
    {
    }
    void redo() override { m_text += m_letters; }
    void undo() override
    {
        // Cuts by length without looking at the letters, which works because the stack undoes in
        // reverse order: the letters are then at the end.
        m_text.chop(m_letters.size());
        setObsolete(m_once);
    }
    // Commands with the same id may merge; -1 stands for no merging, so a command with it also
    // separates the typing before and after.
    int id() const override { return m_typing ? 1 : -1; }
    // Takes over only the letters, since the other command's redo() has already put them in the
    // text. The cast relies on equal ids coming from this class alone.
    bool mergeWith(const UndoCommand *other) override
    {
        m_letters += static_cast<const AppendCommand *>(other)->m_letters;
        return true;
    }

private:
    QString &m_text;
    QString m_letters;
    bool m_typing;
    bool m_once;
};

} // namespace

class UndoStackTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoWalkTheCommandsAndTheSavedState();
    void typingMergesExceptIntoTheSavedState();
    void aNewCommandDropsWhatCouldBeRedone();
    void obsoleteCommandsLeaveTheStack();
    void clearLeavesAnEmptyCleanStack();
};

void UndoStackTest::undoAndRedoWalkTheCommandsAndTheSavedState()
{
    QString text;
    UndoStack stack;
    QSignalSpy clean(&stack, &UndoStack::cleanChanged);
    QSignalSpy canUndo(&stack, &UndoStack::canUndoChanged);
    QSignalSpy indexes(&stack, &UndoStack::indexChanged);
    QVERIFY(stack.isClean());
    QVERIFY(!stack.canUndo() && !stack.canRedo());

    stack.push(new AppendCommand(text, u"ab"_s));
    stack.push(new AppendCommand(text, u"cd"_s));
    QCOMPARE(text, u"abcd"_s);
    QCOMPARE(stack.count(), 2);
    QCOMPARE(stack.undoText(), u"Append cd"_s);
    // Two pushes but one signal: only the first leaves the saved state. The same goes for canUndo.
    QCOMPARE(clean.size(), 1);
    QCOMPARE(clean.at(0).at(0).toBool(), false);
    QCOMPARE(canUndo.size(), 1);

    stack.setClean();
    QVERIFY(stack.isClean());
    stack.undo();
    QCOMPARE(text, u"ab"_s);
    QVERIFY(!stack.isClean());
    QVERIFY(stack.canRedo());
    stack.redo();
    QCOMPARE(text, u"abcd"_s);
    QVERIFY(stack.isClean());
    stack.undo();
    stack.undo();
    stack.undo(); // nothing left to undo: no change, no signal
    QCOMPARE(text, QString());
    QVERIFY(!stack.canUndo());
    QCOMPARE(stack.undoText(), QString());
    // Two pushes, one undo, one redo and two undos make six moves; setClean() and the undo at the
    // bottom add none.
    QCOMPARE(indexes.size(), 6);
    QCOMPARE(indexes.last().at(0).toInt(), 0);
    QCOMPARE(canUndo.last().at(0).toBool(), false);
    QCOMPARE(stack.count(), 2);
}

void UndoStackTest::typingMergesExceptIntoTheSavedState()
{
    QString text;
    UndoStack stack;
    stack.push(new AppendCommand(text, u"a"_s, true));
    stack.push(new AppendCommand(text, u"b"_s, true));
    QCOMPARE(stack.count(), 1);
    stack.setClean();
    stack.push(new AppendCommand(text, u"c"_s, true)); // the saved state stays one undo away
    QCOMPARE(stack.count(), 2);
    stack.push(new AppendCommand(text, u"d"_s, true));
    stack.push(new AppendCommand(text, u"-"_s));
    stack.push(new AppendCommand(text, u"e"_s, true));
    QCOMPARE(text, u"abcd-e"_s);
    // The four are "ab", "cd", "-" and "e". Three undos therefore lead back to "ab", the saved
    // state.
    QCOMPARE(stack.count(), 4);
    stack.undo();
    stack.undo();
    stack.undo();
    QCOMPARE(text, u"ab"_s);
    QVERIFY(stack.isClean());
    stack.undo();
    QCOMPARE(text, QString());
}

void UndoStackTest::aNewCommandDropsWhatCouldBeRedone()
{
    QString text;
    UndoStack stack;
    stack.push(new AppendCommand(text, u"a"_s));
    stack.push(new AppendCommand(text, u"b"_s));
    stack.setClean();
    stack.undo();
    QSignalSpy canRedo(&stack, &UndoStack::canRedoChanged);
    // Drops "b" and puts "c" in its place. The index is 2 again, as it was when the state was
    // saved, so the number alone must not make the stack clean.
    stack.push(new AppendCommand(text, u"c"_s));
    QCOMPARE(text, u"ac"_s);
    QCOMPARE(stack.count(), 2);
    QVERIFY(!stack.canRedo());
    QCOMPARE(canRedo.size(), 1);
    // The saved state was among the commands dropped: no undo or redo comes back to it.
    stack.undo();
    QVERIFY(!stack.isClean());
    stack.redo();
    QVERIFY(!stack.isClean());
    stack.setClean();
    QVERIFY(stack.isClean());
}

void UndoStackTest::obsoleteCommandsLeaveTheStack()
{
    QString text;
    UndoStack stack;
    stack.push(new AppendCommand(text, u"a"_s));
    stack.push(new AppendCommand(text, u"b"_s, false, true));
    // The command marks itself obsolete while being undone, and the stack then drops it instead of
    // keeping it for redo.
    stack.undo();
    QCOMPARE(text, u"a"_s);
    QCOMPARE(stack.count(), 1);
    QVERIFY(!stack.canRedo()); // an undone restore offers no redo

    auto *obsolete = new AppendCommand(text, u"x"_s);
    // Obsolete even before the push: neither its letter nor the command itself may remain.
    obsolete->setObsolete(true);
    stack.push(obsolete);
    QCOMPARE(text, u"a"_s);
    QCOMPARE(stack.count(), 1);
}

void UndoStackTest::clearLeavesAnEmptyCleanStack()
{
    QString text;
    UndoStack stack;
    stack.push(new AppendCommand(text, u"a"_s));
    stack.push(new AppendCommand(text, u"b"_s));
    // Leaves one command on each side of the index and the stack not clean, so clear() has to
    // change all of these states.
    stack.undo();
    QSignalSpy clean(&stack, &UndoStack::cleanChanged);
    QSignalSpy canRedo(&stack, &UndoStack::canRedoChanged);
    stack.clear();
    QCOMPARE(stack.count(), 0);
    QVERIFY(stack.isClean());
    QVERIFY(!stack.canUndo() && !stack.canRedo());
    QCOMPARE(clean.size(), 1);
    QCOMPARE(clean.at(0).at(0).toBool(), true);
    QCOMPARE(canRedo.size(), 1);
    QCOMPARE(text, u"a"_s); // clearing undoes nothing
}

QM_TEST(UndoStackTest)
#include "tst_undostack.moc"
