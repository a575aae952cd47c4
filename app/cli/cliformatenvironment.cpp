#include "app/cli/cliformatenvironment.h"

#include "engine/localizedstrings.h"
#include "engine/locfile.h"
#include "platform/interfacetoolpath.h"
#include "platform/systemversion.h"
#include "platform/userdefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qmcli {

qm::FormatEnvironment formatEnvironmentFromDefaults()
{
    const qm::UserDefaults &defaults = qm::UserDefaults::standardUserDefaults();
    const QString programFolder = QCoreApplication::applicationDirPath();
    qm::FormatEnvironment environment;
    environment.ibtoolPath = qm::interfaceToolPath(qm::InterfaceTool::Ibtool,
                                                   defaults.stringForKey(u"IBToolPath"_s).value_or(QString()), programFolder);
    environment.nibtoolPath = qm::interfaceToolPath(qm::InterfaceTool::Nibtool,
                                                    defaults.stringForKey(u"NibToolPath"_s).value_or(QString()), programFolder);
    environment.systemVersion = qm::systemVersion(defaults);
    environment.plistHeader = qm::plistHeader();
    environment.filter.ignoreEmptyWords = defaults.boolForKey(u"IgnoreEmptyWords"_s);
    environment.filter.ignoreLocalizedWords = defaults.boolForKey(u"IgnoreLocalizedWords"_s);
    return environment;
}

std::unique_ptr<qm::LocFile> readSourceFile(const QString &path, const QString &dictionary, const QString &previous)
{
    std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(path, dictionary, previous, formatEnvironmentFromDefaults());
    if (file && file->isReading()) {
        QEventLoop loop;
        QObject::connect(file.get(), &qm::LocFile::readingFinished, &loop, &QEventLoop::quit);
        if (file->isReading())
            loop.exec();
    }
    return file;
}

QString previousVersionFor(const QString &source, const QString &previous)
{
    if (previous.isEmpty())
        return {};
    if (QFileInfo(previous).isDir())
        return QDir(previous).filePath(QFileInfo(source).fileName());
    return previous;
}

} // namespace qmcli
