#include "dictionary/dictwindowcontroller.h"
#include "document/exporter.h"
#include "document/languagetable.h"
#include "document/mydocument.h"
#include "engine/locfile.h"
#include "interface/bundlefiledialog.h"
#include "interface/dictbrowserwindow.h"
#include "interface/dictbrowserwindowkeeper.h"
#include "interface/documentwindow.h"
#include "interface/qtuserinterface.h"
#include "platform/defaultstable.h"
#include "platform/userdefaults.h"
#include "tests/interface/desktoptesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Acts on the file dialogs as they open, one step per dialog, on the event loop as a user would. A
// step answers false while the dialog is not ready for it, and is tried again a moment later; after
// ten seconds every dialog is cancelled, so that a step that cannot be done fails the test.
class DialogScript : public QObject {
public:
    using Step = std::function<bool(BundleFileDialog &)>;

    explicit DialogScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogScript::poll);
        m_timer.start(10);
        m_clock.start();
    }
    qsizetype stepsLeft() const { return m_steps.size(); }
    int dialogsSeen() const { return m_seen; }

private:
    void poll()
    {
        BundleFileDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *one = qobject_cast<BundleFileDialog *>(widget); one && one->isVisible())
                dialog = one;
        }
        if (!dialog)
            return;
        if (m_clock.hasExpired(10000)) {
            dialog->reject();
            return;
        }
        if (dialog != m_current) {
            m_current = dialog;
            ++m_seen;
        }
        if (!m_steps.isEmpty() && m_steps.first()(*dialog))
            m_steps.removeFirst();
    }

    QList<Step> m_steps;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<BundleFileDialog> m_current;
    int m_seen = 0;
};

QAbstractItemView *shownView(BundleFileDialog &dialog)
{
    for (const QString &name : {u"listView"_s, u"treeView"_s}) {
        auto *view = dialog.findChild<QAbstractItemView *>(name);
        if (view && view->isVisible())
            return view;
    }
    return nullptr;
}

// The Open button, pressed by the mouse; false while it is disabled.
bool pressOpen(BundleFileDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>(u"buttonBox"_s);
    QPushButton *open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!open || !open->isEnabled())
        return false;
    QTest::mouseClick(open, Qt::LeftButton);
    return true;
}

// The rectangle of path's row in the dialog's view, after going to its folder; none until the
// folder's listing has arrived.
std::optional<QRect> rowOf(BundleFileDialog &dialog, const QString &path, QAbstractItemView **view)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (dialog.directory().absolutePath() != folder) {
        dialog.setDirectory(folder);
        return std::nullopt;
    }
    *view = shownView(dialog);
    const auto *model = *view ? qobject_cast<const QFileSystemModel *>((*view)->model()) : nullptr;
    const QModelIndex index = model ? model->index(path) : QModelIndex();
    const QRect rect = index.isValid() ? (*view)->visualRect(index) : QRect();
    if (!rect.isValid() || !(*view)->viewport()->rect().contains(rect.center()))
        return std::nullopt;
    return rect;
}

// A click on path's row, then on Open.
DialogScript::Step selectAndOpen(const QString &path)
{
    return [path](BundleFileDialog &dialog) {
        QAbstractItemView *view = nullptr;
        const std::optional<QRect> row = rowOf(dialog, path, &view);
        if (!row)
            return false;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row->center());
        return pressOpen(dialog);
    };
}

// A real double click on path's row.
DialogScript::Step doubleClick(const QString &path)
{
    return [path](BundleFileDialog &dialog) {
        QAbstractItemView *view = nullptr;
        const std::optional<QRect> row = rowOf(dialog, path, &view);
        if (!row)
            return false;
        // QTest's double click is the second press alone; a user's begins with a first click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row->center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row->center());
        return true;
    };
}

DialogScript::Step cancel()
{
    return [](BundleFileDialog &dialog) {
        dialog.reject();
        return true;
    };
}

} // namespace

// The Qt open panels choose an application bundle as the file it is on the Mac.
class BundleFileDialogTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_bundle;
    QString m_plainFolder;
    QString m_stringsFile;

    QString path(const QString &relative) const { return m_folder->filePath(relative); }

    OpenPanelRequest addFileRequest() const
    {
        OpenPanelRequest request(Question::ChooseFilesToAdd);
        request.directory = m_folder->path();
        request.allowedExtensions = {u"app"_s, u"strings"_s, u"plist"_s};
        request.allowsMultipleSelection = true;
        return request;
    }

private slots:
    void init();
    void cleanup() { m_folder.reset(); }

    void bundleChosenAsAFile_data();
    void bundleChosenAsAFile();
    void plainFolderIsEntered();
    void bundleAndFileTogether();
    void folderChosenWhereFoldersMayBe();
    void cancelledPanelAnswersNone();
    void exportPanelTakesTheSourceBundleAtOnce();
    void addFileTakesTheBundle();
    void importApplicationTakesTheBundle();
};

void BundleFileDialogTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_bundle = path(u"Sample.app"_s);
    QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), m_bundle));
    m_plainFolder = path(u"Resources"_s);
    m_stringsFile = path(u"Resources/Localizable.strings"_s);
    QVERIFY(QDir().mkpath(m_plainFolder));
    QVERIFY(QFile::copy(m_bundle + u"/Contents/Resources/English.lproj/Localizable.strings"_s, m_stringsFile));
}

void BundleFileDialogTest::bundleChosenAsAFile_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("selected, then Open") << false;
    QTest::newRow("double click") << true;
}

void BundleFileDialogTest::bundleChosenAsAFile()
{
    QFETCH(bool, byDoubleClick);
    QtUserInterface ui;
    DialogScript script({byDoubleClick ? doubleClick(m_bundle) : selectAndOpen(m_bundle)});
    const std::optional<QStringList> chosen = ui.runOpenPanel(addFileRequest());
    QCOMPARE(script.stepsLeft(), 0);
    QCOMPARE(chosen, std::optional<QStringList>(QStringList{m_bundle}));
}

void BundleFileDialogTest::plainFolderIsEntered()
{
    QtUserInterface ui;
    QString shownAfterFolder;
    DialogScript script({selectAndOpen(m_plainFolder),
                         [&shownAfterFolder](BundleFileDialog &dialog) {
                             shownAfterFolder = dialog.directory().absolutePath();
                             return true;
                         },
                         selectAndOpen(m_stringsFile)});
    const std::optional<QStringList> chosen = ui.runOpenPanel(addFileRequest());
    QCOMPARE(script.stepsLeft(), 0);
    QCOMPARE(shownAfterFolder, m_plainFolder);
    QCOMPARE(chosen, std::optional<QStringList>(QStringList{m_stringsFile}));
}

void BundleFileDialogTest::bundleAndFileTogether()
{
    QVERIFY(QFile::copy(m_stringsFile, path(u"Other.strings"_s)));
    QtUserInterface ui;
    // Several names typed in the name field, quoted, as the dialog takes them.
    DialogScript script({[](BundleFileDialog &dialog) {
        auto *names = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
        if (!names)
            return false;
        names->setText(u"\"Sample.app\" \"Other.strings\""_s);
        return pressOpen(dialog);
    }});
    const std::optional<QStringList> chosen = ui.runOpenPanel(addFileRequest());
    QCOMPARE(script.stepsLeft(), 0);
    QVERIFY(chosen);
    QCOMPARE(QSet<QString>(chosen->cbegin(), chosen->cend()), (QSet<QString>{m_bundle, path(u"Other.strings"_s)}));
}

// The export panel: files and folders, bundles among them.
void BundleFileDialogTest::folderChosenWhereFoldersMayBe()
{
    OpenPanelRequest request(Question::ChooseExportFolder);
    request.directory = m_folder->path();
    request.allowedExtensions = {u"app"_s};
    request.canChooseDirectories = true;
    QtUserInterface ui;
    DialogScript script({selectAndOpen(m_plainFolder)});
    QCOMPARE(ui.runOpenPanel(request), std::optional<QStringList>(QStringList{m_plainFolder}));
    DialogScript doubleClicked({doubleClick(m_bundle)});
    QCOMPARE(ui.runOpenPanel(request), std::optional<QStringList>(QStringList{m_bundle}));
}

// The export panel opens beside the bundle its file came from, with the bundle selected: its
// button takes it at once, without a path typed.
void BundleFileDialogTest::exportPanelTakesTheSourceBundleAtOnce()
{
    UserDefaults defaults(path(u"settings.ini"_s));
    registerDefaultsTable(defaults);
    MyDocument document(defaults); // into Japanese, which the bundle lacks yet
    QtUserInterface ui;
    Exporter exporter(document, ui);
    DialogScript script({[](BundleFileDialog &dialog) { return pressOpen(dialog); }});
    const Word folder = exporter.selectLocalizedFolder(m_bundle + u"/Contents/Resources/English.lproj/Localizable.strings"_s);
    QCOMPARE(script.stepsLeft(), 0);
    QCOMPARE(script.dialogsSeen(), 1);
    QCOMPARE(folder, Word(m_bundle + u"/Contents/Resources/Japanese.lproj"_s));
}

void BundleFileDialogTest::cancelledPanelAnswersNone()
{
    QtUserInterface ui;
    DialogScript script({cancel()});
    QCOMPARE(ui.runOpenPanel(addFileRequest()), std::nullopt);
    QCOMPARE(script.stepsLeft(), 0);
}

// File > Add File… with the real dialogs: the bundle, then its own French folder as the previous version.
void BundleFileDialogTest::addFileTakesTheBundle()
{
    desktoptest::Desktop desktop(path(u"settings.ini"_s));
    desktop.defaults.setValue(qm::settings::targetLanguage, 3); // French
    QtUserInterface ui;
    DocumentController documents(desktop.defaults, ui, desktop.controller->bundleFileTypes());
    // The stand-in tools read the bundle's interface file; a file that cannot be read would be told
    // in an alert this script does not answer.
    const QString tools = QFileInfo(qmtest::binaryPath(u"ibtool"_s)).path();
    documents.setFormatEnvironmentSource([&desktop, tools] { return formatEnvironmentFromDefaults(desktop.defaults, tools); });
    DocumentWindow *window = documents.newDocument();
    window->show();
    DialogScript script({doubleClick(m_bundle), selectAndOpen(m_bundle)});
    window->action(u"actionAddFile"_s)->trigger();
    QTRY_COMPARE(script.stepsLeft(), 0);
    QCOMPARE(script.dialogsSeen(), 2);
    QTRY_VERIFY(!window->document().files().empty());
    QStringList names;
    for (const std::unique_ptr<LocFile> &file : window->document().files())
        names.append(file->fileName());
    QVERIFY2(names.contains(u"Localizable.strings"_s), qPrintable(names.join(u", "_s)));
}

// Dictionary > Import Application… in the browser, through the real dialog.
void BundleFileDialogTest::importApplicationTakesTheBundle()
{
    const QString dictionary = path(u"English-French.strings"_s);
    QVERIFY(QFile::copy(QStringLiteral(QM_SOURCE_DIR "/examples/English-French.strings"), dictionary));
    UserDefaults defaults(path(u"browser.ini"_s));
    QtUserInterface ui;
    DictWindowController browser(dictionary, languageDictionary());
    DictBrowserWindowKeeper keeper(defaults, QStringList{u"app"_s}, &ui);
    DictBrowserWindow *window = keeper.showDictBrowserWindow(&browser);
    const qsizetype before = browser.entries().size();
    DialogScript script({selectAndOpen(m_bundle)});
    window->importApplication();
    QCOMPARE(script.stepsLeft(), 0);
    QVERIFY(browser.entries().size() > before);
}

QM_TEST(BundleFileDialogTest)
#include "tst_bundlefiledialog.moc"
