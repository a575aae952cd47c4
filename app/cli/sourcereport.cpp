/*
 * Holds the parts of a source file's report that commands can share: the decision whether to go on
 * when extra inputs do not parse, and the list of obsolete translations. Both only read the file
 * and write to the stream they are given.
 */
#include "app/cli/sourcereport.h"

#include "engine/locfile.h"
#include "formats/stringsfilewriter.h"

namespace qmcli {

bool mayGoOnDespiteUnreadableInputs(const qm::LocFile &file, bool force, QStringView command, QTextStream &err)
{
    // Each problem is printed before `force` is considered, so a forced run still names what it
    // goes on without.
    for (const qm::Failure &problem : file.unreadableInputs())
        err << "quillmere-cli " << command << ": " << problem.describe() << '\n';
    if (file.unreadableInputs().isEmpty())
        return true;
    if (force) {
        err << "quillmere-cli " << command << ": going on without it (--force)\n";
        return true;
    }
    err << "quillmere-cli " << command << ": " << file.path()
        << ": not read; give --force to go on without what does not parse\n";
    return false;
}

void printObsoletePairs(const qm::LocFile &file, QTextStream &out, QStringView indent)
{
    const qm::PlistDictionary &obsolete = file.obsoletePairs();
    if (obsolete.isEmpty())
        return;
    out << indent << obsolete.size() << " obsolete (not in the base file, kept from the previous version):\n";
    for (const auto &[key, value] : obsolete)
        out << indent << "  \"" << qm::escapeStringsText(key) << "\" -> \"" << qm::escapeStringsText(value.text()) << "\"\n";
}

} // namespace qmcli
