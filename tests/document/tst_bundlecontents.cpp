#include "document/bundlecontents.h"
#include "document/languagetable.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kEnglish = 1;
constexpr qint64 kFrench = 3;

bool touch(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).path()) && qm::writeFileAtomically(path, "\"a\" = \"b\";\n").ok();
}

} // namespace

class BundleContentsTest : public QObject {
    Q_OBJECT
private slots:
    void folderNamesMapToLanguages_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("language"); // the name in the Language table, empty for none
        QTest::newRow("code") << u"fr.lproj"_s << u"French"_s;
        QTest::newRow("English name") << u"French.lproj"_s << u"French"_s;
        QTest::newRow("region code") << u"pt-BR.lproj"_s << u"Portuguese (Brazil)"_s;
        QTest::newRow("region with underscore") << u"pt_BR"_s << u"Portuguese (Brazil)"_s;
        QTest::newRow("script") << u"zh-Hans.lproj"_s << u"Chinese (Simplified)"_s;
        QTest::newRow("old region") << u"zh_TW.lproj"_s << u"Chinese (Traditional)"_s;
        QTest::newRow("script, underscore") << u"zh_Hant.lproj"_s << u"Chinese (Traditional)"_s;
        QTest::newRow("key that is a code") << u"ru.lproj"_s << u"Russian"_s;
        QTest::newRow("Base is no language") << u"Base.lproj"_s << QString();
        QTest::newRow("unknown") << u"tlh.lproj"_s << QString();
        QTest::newRow("a number") << u"3.lproj"_s << QString();
    }
    void folderNamesMapToLanguages()
    {
        QFETCH(QString, folder);
        QFETCH(QString, language);
        const std::optional<qint64> number = qm::languageNumberForFolderName(folder);
        QCOMPARE(qm::wordText(qm::languageField(qm::languageDictionary(), number, u"name"_s)), language);
    }

    void filesAreListedUnderTheirInnerBundle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("bundle");
        QTest::newRow("the application's own") << u"/x/A.app/Contents/Resources/fr.lproj/a.strings"_s << QString();
        QTest::newRow("a framework") << u"/x/A.app/Contents/Frameworks/K.framework/Resources/en.lproj/k.strings"_s
                                     << u"K.framework"_s;
        QTest::newRow("a plug-in's framework")
            << u"/x/A.app/Contents/PlugIns/P.appex/Contents/Frameworks/L.framework/Resources/Base.lproj/l.xib"_s
            << u"L.framework"_s;
        QTest::newRow("no bundle") << u"/x/Base.lproj/MainMenu.xib"_s << QString();
    }
    void filesAreListedUnderTheirInnerBundle()
    {
        QFETCH(QString, path);
        QFETCH(QString, bundle);
        QCOMPARE(qm::innerBundleName(path), bundle);
    }

    // A missing folder is named as the bundle names its languages.
    void newFoldersFollowTheBundlesConvention_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("made");
        QTest::newRow("codes") << QStringList{u"en.lproj"_s, u"de.lproj"_s} << u"fr.lproj"_s;
        QTest::newRow("Base internationalization") << QStringList{u"Base.lproj"_s} << u"fr.lproj"_s;
        QTest::newRow("English names") << QStringList{u"English.lproj"_s, u"German.lproj"_s} << u"French.lproj"_s;
        QTest::newRow("nothing yet") << QStringList{} << u"French.lproj"_s;
    }
    void newFoldersFollowTheBundlesConvention()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, made);
        QTemporaryDir resources;
        for (const QString &folder : folders)
            QVERIFY(QDir(resources.path()).mkdir(folder));
        QCOMPARE(qm::newLanguageFolderName(resources.path(), kFrench), made);
        QVERIFY(!qm::languageFolderIn(resources.path(), kFrench));
    }

    // Base interface files with their target strings files, Base and English sources, the bundles
    // inside the bundle; what is left out says why.
    void bundleWithBaseFrameworksAndPlugIns()
    {
        QTemporaryDir dir;
        const QString app = dir.filePath(u"New/Player.app"_s);
        const QString old = dir.filePath(u"Old/Player.app"_s);
        const QString resources = app + u"/Contents/Resources/"_s;
        for (const QString &file : {u"Base.lproj/MainMenu.xib"_s, u"Base.lproj/Main.storyboard"_s,
                                    u"Base.lproj/Localizable.strings"_s, u"en.lproj/MainMenu.strings"_s,
                                    u"en.lproj/InfoPlist.strings"_s, u"en.lproj/Plurals.stringsdict"_s,
                                    u"en.lproj/icon.icns"_s, u"en.lproj/MainMenu~.nib"_s, u"de.lproj/InfoPlist.strings"_s})
            QVERIFY(touch(resources + file));
        const QString framework = app + u"/Contents/Frameworks/Kit.framework"_s;
        QVERIFY(touch(framework + u"/Versions/A/Resources/English.lproj/Kit.strings"_s));
        QVERIFY(QFile::link(u"A"_s, framework + u"/Versions/Current"_s));
        QVERIFY(QFile::link(u"Versions/Current/Resources"_s, framework + u"/Resources"_s));
        QVERIFY(touch(app + u"/Contents/PlugIns/Share.appex/Contents/Resources/Base.lproj/Share.xib"_s));
        QVERIFY(touch(app + u"/Contents/XPCServices/Fetch.xpc/Contents/Resources/ja.lproj/Fetch.strings"_s));
        QVERIFY(QDir().mkpath(old + u"/Contents/Resources/fr.lproj"_s));
        QVERIFY(QDir().mkpath(old + u"/Contents/Frameworks/Kit.framework/Resources/French.lproj"_s));

        const QList<qm::ResourceFolder> folders = qm::resourceFoldersOfBundle(app);
        QStringList listed;
        for (const qm::ResourceFolder &folder : folders)
            listed.append(folder.bundleName + u' ' + folder.relativePath);
        QCOMPARE(listed, (QStringList{u"Player.app Contents/Resources"_s,
                                      u"Kit.framework Contents/Frameworks/Kit.framework/Resources"_s,
                                      u"Share.appex Contents/PlugIns/Share.appex/Contents/Resources"_s,
                                      u"Fetch.xpc Contents/XPCServices/Fetch.xpc/Contents/Resources"_s}));

        const qm::BundleContents contents = qm::bundleContents(app, old, kEnglish, kFrench);
        QStringList sources;
        for (const qm::BundleSource &source : contents.sources)
            sources.append(source.bundleName + u": "_s + QDir(app).relativeFilePath(source.path) + u" <- "_s
                           + (source.previous ? QDir(old).relativeFilePath(*source.previous) : u"(none)"_s));
        QCOMPARE(sources,
                 (QStringList{
                     u"Player.app: Contents/Resources/Base.lproj/Localizable.strings <- Contents/Resources/fr.lproj/Localizable.strings"_s,
                     u"Player.app: Contents/Resources/Base.lproj/Main.storyboard <- Contents/Resources/fr.lproj/Main.strings"_s,
                     u"Player.app: Contents/Resources/Base.lproj/MainMenu.xib <- Contents/Resources/fr.lproj/MainMenu.strings"_s,
                     u"Player.app: Contents/Resources/en.lproj/InfoPlist.strings <- Contents/Resources/fr.lproj/InfoPlist.strings"_s,
                     u"Player.app: Contents/Resources/en.lproj/Plurals.stringsdict <- Contents/Resources/fr.lproj/Plurals.stringsdict"_s,
                     u"Kit.framework: Contents/Frameworks/Kit.framework/Resources/English.lproj/Kit.strings <- "
                     "Contents/Frameworks/Kit.framework/Resources/French.lproj/Kit.strings"_s,
                     u"Share.appex: Contents/PlugIns/Share.appex/Contents/Resources/Base.lproj/Share.xib <- (none)"_s,
                 }));
        QStringList skipped;
        for (const qm::SkippedResource &file : contents.skipped)
            skipped.append(QDir(app).relativeFilePath(file.path) + u": "_s + file.reason);
        QCOMPARE(skipped.size(), 4);
        QVERIFY(skipped.at(0).startsWith(u"Contents/Resources/en.lproj/MainMenu.strings: the English side"_s));
        QVERIFY(skipped.at(1).startsWith(u"Contents/Resources/en.lproj/MainMenu~.nib: a backup"_s));
        QVERIFY(skipped.at(2).startsWith(u"Contents/Resources/en.lproj/icon.icns: not a kind of file"_s));
        QVERIFY(skipped.at(3).startsWith(u"Contents/XPCServices/Fetch.xpc/Contents/Resources: Fetch.xpc: no folder"_s));
    }
};

QM_TEST(BundleContentsTest)
#include "tst_bundlecontents.moc"
