/*
 * Reads source files for the commands and finds the inputs that go with them. Reading may go on in
 * the background, so readSourceFile() waits in a local event loop and gives its callers a file
 * that is done reading, or none.
 */
#include "app/cli/cliformatenvironment.h"
#include "app/cli/clidefaults.h"

#include "app/formatenvironment.h"
#include "app/standintoolsfolder.h"
#include "engine/ibtoolformat.h"
#include "engine/locfile.h"
#include "engine/toolstringsfiles.h"
#include "platform/userdefaults.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qmcli {

qm::FormatEnvironment formatEnvironmentFromDefaults()
{
    return qm::formatEnvironmentFromDefaults(userDefaults(), qm::standInToolsFolder());
}

std::unique_ptr<qm::LocFile> readSourceFile(const QString &path, const QString &dictionary, const QString &previous)
{
    return readSourceFile(path, dictionary, previous, formatEnvironmentFromDefaults());
}

std::unique_ptr<qm::LocFile> readSourceFile(const QString &path, const QString &dictionary, const QString &previous,
                                            const qm::FormatEnvironment &environment)
{
    std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(path, dictionary, previous, environment);
    if (file && file->isReading()) {
        QEventLoop loop;
        QObject::connect(file.get(), &qm::LocFile::readingFinished, &loop, &QEventLoop::quit);
        // Tested again after connecting: had the reading ended before the connection was made, its
        // signal would be missed and the loop would never quit.
        if (file->isReading())
            loop.exec();
    }
    return file;
}

QString previousVersionFor(const QString &source, const QString &previous)
{
    if (previous.isEmpty())
        return {};
    // A folder of the source's own kind (a .nib folder) is the previous version itself.
    if (QFileInfo(previous).isDir() && QFileInfo(previous).suffix() != QFileInfo(source).suffix()) {
        // A Base interface file's previous version is the language folder's strings file of its name.
        const QString name = qm::IbtoolFormat::isBaseInterfaceFile(source)
                                 ? qm::nameWithoutExtension(QFileInfo(source).fileName()) + u".strings"_s
                                 : QFileInfo(source).fileName();
        // With the folder old, the source ui/Main.strings gives old/Main.strings, and a Base
        // interface file Main.xib gives old/Main.strings too. Whether that file exists is not
        // tested here.
        return QDir(previous).filePath(name);
    }
    // Reached by a plain file, whatever its suffix, and by a folder such as Old.nib for the source
    // Main.nib.
    return previous;
}

void printReadNotes(const qm::LocFile &file, const QString &prefix, QTextStream &err)
{
    for (const QString &message : file.toolMessages())
        err << prefix << file.path() << ": " << message << '\n';
}

} // namespace qmcli
