/*
 * Runs an interface tool to its end and gives either its trimmed error-stream text or a Failure,
 * in which a start failure keeps its own kind and gains the tool's name, while a crash or a
 * non-zero status becomes ProcessFailed.
 */
#include "engine/interfacetool.h"

#include "platform/childprocess.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

bool isInterfaceFilePath(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(u".nib"_s) || name.endsWith(u".xib"_s) || name.endsWith(u".storyboard"_s);
}

QString toolFailureText(const QString &program, int exitCode, bool crashed, const QByteArray &standardError)
{
    const QString tool = QFileInfo(program).fileName();
    QString text = crashed ? tool + u" crashed"_s : tool + u" failed with exit status "_s + QString::number(exitCode);
    // Trimmed before the cut, since a leading line feed would otherwise make the first line empty:
    // "\nerror: x\nmore" gives "error: x". Output of white space alone adds nothing to the
    // message.
    const QString firstLine = QString::fromUtf8(standardError).trimmed().section(u'\n', 0, 0).trimmed();
    if (!firstLine.isEmpty())
        text += u": "_s + firstLine;
    return text;
}

Result<QString> runInterfaceTool(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    const ChildProcess::Outcome outcome = ChildProcess::run(program, arguments, workingFolder);
    if (!outcome.started()) {
        Failure failure = *outcome.startFailure;
        failure.text = QFileInfo(program).fileName() + u" could not be started: "_s + failure.text;
        return failure;
    }
    if (outcome.crashed || outcome.exitCode != 0)
        return failure(Failure::Kind::ProcessFailed,
                       toolFailureText(program, outcome.exitCode, outcome.crashed, outcome.standardError), program);
    return QString::fromUtf8(outcome.standardError).trimmed();
}

} // namespace qm
