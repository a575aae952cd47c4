#include "app/cli/clicommand.h"

#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // A command reads, decodes and writes files of many megabytes one after another. Taken from the
    // heap, a freed buffer serves the next one; mapped on its own, as large ones are by default,
    // every buffer's pages are faulted in and zeroed afresh, a tenth of a large localize or export.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    return qmcli::runCommandLine(QCoreApplication::arguments());
}
