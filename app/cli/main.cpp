/*
 * Starts the command-line tool: sets the application identity, registers the default settings,
 * then hands the arguments to runCommandLine, whose result becomes the exit status.
 */
#include "app/cli/clicommand.h"
#include "platform/defaultstable.h"
#include "platform/userdefaults.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    qm::registerDefaultsTable(qm::UserDefaults::standardUserDefaults());
    return qmcli::runCommandLine(QCoreApplication::arguments());
}
