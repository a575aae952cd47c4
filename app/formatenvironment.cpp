/*
 * Gathers the settings the readers and writers need into one value. It is a snapshot: a later
 * change of the defaults shows only in the result of a new call.
 */
#include "app/formatenvironment.h"

#include "document/entryfiltersettings.h"
#include "engine/localizedstrings.h"
#include "platform/interfacetoolpath.h"
#include "platform/systemversion.h"
#include "platform/userdefaults.h"

namespace qm {

FormatEnvironment formatEnvironmentFromDefaults(const UserDefaults &defaults, const QString &programFolder)
{
    FormatEnvironment environment;
    // A path that was never set is passed as an empty string, so interfaceToolPath has to settle
    // that case.
    environment.ibtoolPath =
        interfaceToolPath(InterfaceTool::Ibtool, defaults.value(settings::ibtoolPath).value_or(QString()), programFolder);
    environment.nibtoolPath =
        interfaceToolPath(InterfaceTool::Nibtool, defaults.value(settings::nibtoolPath).value_or(QString()), programFolder);
    environment.systemVersion = systemVersion(defaults);
    environment.plistHeader = plistHeader();
    environment.filter = entryFilterFromDefaults(defaults);
    return environment;
}

} // namespace qm
