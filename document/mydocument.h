#pragma once

#include "document/entryeditcommand.h"
#include "engine/fileformat.h"
#include "engine/word.h"
#include "platform/object.h"
#include "platform/result.h"
#include "platform/undostack.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DictController;
class LocEntry;
class LocFile;
class UserDefaults;

// The project document: a title, the two language numbers and the ordered source files it owns,
// saved as the project file (an archived map whose "files" is an archive of its own). The window's
// outlets live with the window; this class holds what is saved and what is derived from it.
class MyDocument : public QObject, public Object {
    Q_OBJECT
public:
    enum class ChangeKind {
        Done,
        Undone,
        Cleared
    };

    static QString projectFileExtension() { return QStringLiteral("qmproj"); }
    static QString productName() { return QStringLiteral("Quillmere"); }

    // `init`: the title "Title", the default languages of the user defaults, no files.
    explicit MyDocument(UserDefaults &defaults, QObject *parent = nullptr);
    ~MyDocument() override;

    // A null title is none (a project file without one).
    const QString &title() const { return m_title; }
    void setTitle(const QString &title);
    std::optional<qint64> locLangFrom() const { return m_locLangFrom; }
    void setLocLangFrom(std::optional<qint64> language);
    std::optional<qint64> locLangTo() const { return m_locLangTo; }
    void setLocLangTo(std::optional<qint64> language);
    const std::vector<std::unique_ptr<LocFile>> &files() const { return m_files; }
    void setFiles(std::vector<std::unique_ptr<LocFile>> files);
    LocFile *appendFile(std::unique_ptr<LocFile> file);
    // Hands the files over, leaving none (removals and moves give them back through setFiles()).
    std::vector<std::unique_ptr<LocFile>> takeFiles();
    bool isLoadingFiles() const { return m_loadingFiles; }
    void setLoadingFiles(bool loading);

    // Tool paths and system version for the files this document reads, with the target language's
    // code (its abbreviation) for the formats that have a column or plural forms per language.
    FormatEnvironment formatEnvironment() const;
    void setFormatEnvironment(const FormatEnvironment &environment) { m_environment = environment; }

    static Word languageKeyForLanguage(std::optional<qint64> language);
    static Word languageAbbreviationForLanguage(std::optional<qint64> language);
    Word baseLanguageKey() const { return languageKeyForLanguage(m_locLangFrom); }
    Word targetLanguageKey() const { return languageKeyForLanguage(m_locLangTo); }
    Word baseLanguageAbbreviation() const { return languageAbbreviationForLanguage(m_locLangFrom); }
    Word targetLanguageAbbreviation() const { return languageAbbreviationForLanguage(m_locLangTo); }
    // "<key>.lproj"; none when the language has no key that can name a folder.
    Word baseFolderName() const { return folderNameForKey(baseLanguageKey()); }
    Word targetFolderName() const { return folderNameForKey(targetLanguageKey()); }
    // "<base key>-<target key>.strings" in the product's Application Support folder (created when
    // missing); none when either language has no usable key: the pair then has no dictionary.
    Word dictionaryPath() const;
    // "<key>.lproj", or none for a key that cannot name one folder.
    static Word folderNameForKey(const Word &key);
    // The folder names of a language by its key, then by its abbreviation ("English.lproj", "en.lproj").
    static QStringList languageFolderNames(std::optional<qint64> language);

    // The dictionary panel, kept until the document ends or the panel goes; resetDictionaryPath()
    // hands it the path of the current pair.
    void setDictController(DictController *panel);
    void resetDictionaryPath();

    // Whether the translation editor checks spelling while typing, stored in the user defaults by
    // saveSpellCheck() and written out at once.
    bool isContinuousSpellCheckingEnabled() const { return m_continuousSpellChecking; }
    void setContinuousSpellCheckingEnabled(bool enabled) { m_continuousSpellChecking = enabled; }
    void saveSpellCheck();

    // The project file's bytes (saveSpellCheck() first); the type is ignored, there is one format.
    QByteArray dataRepresentationOfType(const QString &type);
    // Load, then commit: on a failure nothing changes. Files read back show their entries by the
    // filter settings of this moment.
    Status loadDataRepresentation(const QByteArray &data, const QString &type);
    // Saving replaces the file atomically and clears the edited mark; a failed save leaves the
    // previous file as it was. Reading names the file in its failure.
    Status writeToFile(const QString &path);
    Status readFromFile(const QString &path);

    // Every change of entries' translations and done marks goes through these: the change is made at
    // once and becomes one step on the undo stack, which marks the document edited. Entries the edit
    // leaves as they were are no part of the step; an edit that changes none pushes nothing.
    void editEntries(const QString &actionText, const QList<LocEntry *> &entries,
                     const std::function<void(LocEntry &)> &edit,
                     EntryEditCommand::Kind kind = EntryEditCommand::Kind::Other);
    // Typing in the translation editor: the keystrokes in one entry make one step.
    void typeTranslation(LocEntry *entry, const QString &translation);
    // A whole translation put into the editor (a dictionary pair, a suggestion, a completion, the
    // base text): a step of its own, never merged with the typing around it.
    void replaceTranslation(LocEntry *entry, const QString &translation);
    // The translator finishing entries (marking them done): also reported by entriesFinished(), even
    // when they were done already, since that is when the work on them is over.
    void setEntriesDone(const QList<LocEntry *> &entries, bool done);
    UndoStack &undoStack() { return m_undoStack; }

    // Edited while a change is made that is not on the undo stack, or the stack is not where the
    // project file was saved or read.
    bool isDocumentEdited() const { return m_changeCount != 0 || !m_undoStack.isClean(); }
    void updateChangeCount(ChangeKind change);
    // Marks the document edited: typing in the translation editor, the end of adding files, ...
    void update() { updateChangeCount(ChangeKind::Done); }

    // "title", "locLangFrom", "locLangTo", "loadingFiles" (settable), "files" (read only) and the
    // derived values by their names.
    QVariant valueForKey(QStringView key) const override;
    bool setValueForKey(QStringView key, const QVariant &value) override;

signals:
    void titleChanged();
    void locLangFromChanged();
    void locLangToChanged();
    void filesChanged();
    void loadingFilesChanged();
    void editedChanged(bool edited);
    void entriesFinished();
    // An undo or redo gave these entries their earlier or later texts and marks.
    void entriesRestored(const QList<qm::LocEntry *> &entries);
    // An edit other than typing (a pre-translation, an import, a cell of the table, a translation
    // taken from the dictionary) changed these entries: views of their texts show them again.
    void entriesEdited(const QList<qm::LocEntry *> &entries);

private:
    // The stack holds entries by pointer: before files go, it is emptied, and what it held stays an
    // unsaved change.
    void forgetEntryEdits();
    void emitEditedIfChanged();

    UserDefaults &m_defaults;
    FormatEnvironment m_environment;
    QString m_title;
    std::optional<qint64> m_locLangFrom;
    std::optional<qint64> m_locLangTo;
    std::vector<std::unique_ptr<LocFile>> m_files;
    bool m_loadingFiles = false;
    bool m_continuousSpellChecking = false;
    int m_changeCount = 0;
    UndoStack m_undoStack;
    bool m_edited = false; // as last reported by editedChanged()
    QPointer<DictController> m_dictController;
};

} // namespace qm
