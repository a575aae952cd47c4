/*
 * Answers the options that end the desktop program before any window opens. Both functions give
 * back an exit status for main to return, or nothing when the start should go on. The first is
 * handed the raw words; the second gets what remains after Qt, the screenshot option and the
 * start-up script have taken theirs.
 */
#include "app/desktop/commandline.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

void printUsage(QTextStream &stream)
{
    stream << "usage: quillmere [--recovery restore|discard|later] [--set-title TEXT] [--mark-done KEY]\n"
              "                 [PROJECT.qmproj ...]\n"
              "       quillmere --screenshots FOLDER [PROJECT.qmproj]\n"
              "       quillmere --help | --version\n";
}

} // namespace

std::optional<int> DesktopCommandLine::answerHelpOrVersion(const QStringList &arguments)
{
    QTextStream out(stdout);
    // The first word is the program's own name, so the list must hold at least one. Of --help and
    // --version, the one that comes first wins.
    for (const QString &argument : arguments.sliced(1)) {
        if (argument == u"--help" || argument == u"-h") {
            printUsage(out);
            out << "\nOpens the project files named, or else a new untitled project with the languages of\n"
                   "the preferences. --recovery answers the offer of documents an earlier run left unsaved;\n"
                   "--set-title gives the first document a title; --mark-done marks its entries of a key\n"
                   "done; --screenshots saves pictures of the\n"
                   "windows into FOLDER and quits. Qt's own options (-platform, -style, ...) apply too.\n";
            return 0;
        }
        if (argument == u"--version") {
            out << "quillmere " << QStringLiteral(QM_VERSION) << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> DesktopCommandLine::refuseUnknownOptions(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // A lone "-" is let through as an ordinary word. An option that came last without its
        // value is still in the list and is caught here.
        if (argument.startsWith(u'-') && argument.size() > 1) {
            QTextStream err(stderr);
            err << "quillmere: " << argument << ": an unknown option, or an option without its value\n";
            printUsage(err);
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace qm
