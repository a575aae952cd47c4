#include "platform/childprocess.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

bool copyTree(const QString &source, const QString &target)
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = target + file.mid(source.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy)
            || !QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner))
            return false;
    }
    return true;
}

} // namespace

// quillmere-cli on the .nib folders of a real application (Adium): a French compiled nib made from
// the translations, and a localized nib that exists only in compiled form, which no export replaces
// unasked.
class NibExportTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(copyTree(qmtest::corpusPath(u"modern/adium-nib"_s), path(u"Adium"_s)));
        QCOMPARE(run({u"project"_s, u"new"_s, project(), u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode,
                 0);
    }

    void compiledNibTakesTheTranslations()
    {
        const QString source = path(u"Adium/Base.lproj/AccountProxy.nib"_s);
        const qmtest::CliRun added =
            run({u"project"_s, u"add"_s, project(), source, u"--previous"_s, path(u"Adium/fr.lproj/AccountProxy.nib"_s)});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        // Every text but the pop-up menu's placeholder item " ", which stays as it is.
        QVERIFY2(added.out.startsWith(u"7/8  "_s), qPrintable(added.out));
        const QString out = path(u"Out"_s);
        QVERIFY(QDir().mkpath(out));
        const qmtest::CliRun exported = run({u"project"_s, u"export"_s, project(), u"--to"_s, out});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        QCOMPARE(exported.err, QString());

        // The French version's frames (its translator widened the labels), in both forms.
        const auto frames = [](const QString &nib) {
            static const QRegularExpression frame(u"<string key=\"NSFrame\">([^<]*)</string>"_s);
            QStringList found;
            const QString text = QString::fromUtf8(qm::readFile(nib + u"/designable.nib"_s).value());
            for (const QRegularExpressionMatch &match : frame.globalMatch(text))
                found.append(match.captured(1));
            return found;
        };
        const QStringList french = frames(path(u"Adium/fr.lproj/AccountProxy.nib"_s));
        QVERIFY(french != frames(source));
        QCOMPARE(frames(out + u"/AccountProxy.nib"_s), french);

        const qm::ChildProcess::Outcome python = qm::ChildProcess::run(
            u"python3"_s, {qmtest::testDataPath(u"tools/compare-compiled-nibs.py"_s), source + u"/keyedobjects.nib"_s,
                           out + u"/AccountProxy.nib/keyedobjects.nib"_s, u"Se connecter par proxy"_s,
                           u"Nom d'utilisateur :"_s, u"Serveur\u00a0:"_s, french.first()});
        QVERIFY2(python.exitCode == 0, python.standardError.constData());
    }

    // fr.lproj/AppearancePrefs.nib has only its compiled form: its objects are matched with the
    // base's, so its French texts are the translations; the export writes both forms in French,
    // with the layout of the base (the compiled form's own is not read).
    void compiledOnlyPreviousVersionTranslates()
    {
        const QString previous = path(u"Adium/fr.lproj/AppearancePrefs.nib"_s);
        const qmtest::CliRun added = run({u"project"_s, u"add"_s, project(), path(u"Adium/Base.lproj/AppearancePrefs.nib"_s),
                                          u"--previous"_s, previous});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const qmtest::CliRun shown = run({u"project"_s, u"show"_s, project()});
        // Not done: the pop-up menus' "OtherViews" (8), the untitled box, the two number formats the
        // French left as they were, and the one text whose object the compiled form does not have.
        QVERIFY2(shown.out.contains(u"25/37  "_s), qPrintable(shown.out));
        // The tools are given absolute paths, and name the file so.
        QVERIFY2(added.err.contains(u"1 texts of "_s + path(u"Adium/fr.lproj/AppearancePrefs.nib"_s)
                                    + u" have no object in its compiled form"_s),
                 qPrintable(added.err));
        const QString out = path(u"Out"_s);
        QVERIFY(QDir().mkpath(out));
        const qmtest::CliRun exported = run({u"project"_s, u"export"_s, project(), u"--to"_s, out});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const QByteArray designable = qm::readFile(out + u"/AppearancePrefs.nib/designable.nib"_s).value();
        QVERIFY(designable.contains("Ic\xc3\xb4nes de service"));
    }

    // A localized nib whose compiled form cannot be read (the newer binary format) would come back
    // in the base language: adding refuses it unless forced, and export keeps it unless forced.
    void unreadableLocalizedNibIsKeptUnlessForced()
    {
        const QString previous = path(u"Adium/fr.lproj/AppearancePrefs.nib"_s);
        QVERIFY(qm::writeFileAtomically(previous + u"/keyedobjects.nib"_s, "NIBArchive\x01\x00\x00\x00"));
        const QStringList add{u"project"_s, u"add"_s, project(), path(u"Adium/Base.lproj/AppearancePrefs.nib"_s), u"--previous"_s, previous};
        const qmtest::CliRun refused = run(add);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(previous) && refused.err.contains(u"--force"_s), qPrintable(refused.err));
        const qmtest::CliRun added = run(add + QStringList{u"--force"_s});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const QByteArray compiled = qm::readFile(previous + u"/keyedobjects.nib"_s).value();

        const QString folder = path(u"Adium/fr.lproj"_s);
        const qmtest::CliRun kept = run({u"project"_s, u"export"_s, project(), u"--to"_s, folder});
        QCOMPARE(kept.exitCode, 1);
        QVERIFY2(kept.err.contains(u"not replaced"_s) && kept.err.contains(u"--force"_s), qPrintable(kept.err));
        QCOMPARE(qm::readFile(previous + u"/keyedobjects.nib"_s).value(), compiled);
        QCOMPARE(QFileInfo(previous + u"/designable.nib"_s).size(), 0);

        const qmtest::CliRun forced = run({u"project"_s, u"export"_s, project(), u"--to"_s, folder, u"--force"_s});
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.err));
        QVERIFY(QFileInfo(previous + u"/designable.nib"_s).size() > 0);
        QVERIFY(qm::readFile(previous + u"/keyedobjects.nib"_s).value() != compiled);
    }

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString project() const { return path(u"Adium.qmproj"_s); }
    qmtest::CliRun run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QM_TEST(NibExportTest)
#include "tst_nibexport.moc"
