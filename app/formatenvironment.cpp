#include "app/formatenvironment.h"

#include "engine/localizedstrings.h"
#include "platform/interfacetoolpath.h"
#include "platform/systemversion.h"
#include "platform/userdefaults.h"

using namespace Qt::StringLiterals;

namespace qm {

FormatEnvironment formatEnvironmentFromDefaults(const UserDefaults &defaults, const QString &programFolder)
{
    FormatEnvironment environment;
    environment.ibtoolPath = interfaceToolPath(InterfaceTool::Ibtool, defaults.stringForKey(u"IBToolPath"_s).value_or(QString()),
                                               programFolder);
    environment.nibtoolPath = interfaceToolPath(InterfaceTool::Nibtool,
                                                defaults.stringForKey(u"NibToolPath"_s).value_or(QString()), programFolder);
    environment.systemVersion = systemVersion(defaults);
    environment.plistHeader = plistHeader();
    environment.filter.ignoreEmptyWords = defaults.boolForKey(u"IgnoreEmptyWords"_s);
    environment.filter.ignoreLocalizedWords = defaults.boolForKey(u"IgnoreLocalizedWords"_s);
    return environment;
}

} // namespace qm
