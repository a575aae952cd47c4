/*
 * Builds the filter from two stored switches, read afresh at each call.
 */
#include "document/entryfiltersettings.h"

#include "platform/userdefaults.h"

namespace qm {

EntryFilter entryFilterFromDefaults(const UserDefaults &defaults)
{
    return {defaults.value(settings::ignoreEmptyWords), defaults.value(settings::ignoreLocalizedWords)};
}

} // namespace qm
