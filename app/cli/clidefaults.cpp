/*
 * Hands out the standard user defaults, registering the defaults table on the first call only;
 * later calls reuse the same object.
 */
#include "app/cli/clidefaults.h"

#include "platform/defaultstable.h"
#include "platform/userdefaults.h"

namespace qmcli {

qm::UserDefaults &userDefaults()
{
    static qm::UserDefaults &defaults = []() -> qm::UserDefaults & {
        qm::UserDefaults &standard = qm::UserDefaults::standardUserDefaults();
        qm::registerDefaultsTable(standard);
        return standard;
    }();
    return defaults;
}

} // namespace qmcli
