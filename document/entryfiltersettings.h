#pragma once

#include "engine/fileformat.h"

namespace qm {

class UserDefaults;

// Which entries every file shows, as the two switches of the user defaults say.
EntryFilter entryFilterFromDefaults(const UserDefaults &defaults);

} // namespace qm
