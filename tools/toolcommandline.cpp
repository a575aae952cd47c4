/*
 * Prints the replies shared by the tools and returns the exit status, leaving it to the caller to
 * end the program.
 */
#include "tools/toolcommandline.h"

#include <cstdio>

namespace qm {

std::optional<int> ToolCommandLine::answerHelpOrVersion(const QString &argument) const
{
    if (argument == u"--help" || argument == u"-h")
        std::fputs(usage, stdout);
    else if (argument == u"--version")
        std::printf("%s (Quillmere's stand-in for .xib files) %s\n", name, version);
    else
        return std::nullopt;
    // The flush brings out a failed write, which then gives status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int ToolCommandLine::usageError(const QString &problem) const
{
    std::fprintf(stderr, "%s: %s\n%s", name, problem.toLocal8Bit().constData(), usage);
    return 2;
}

} // namespace qm
