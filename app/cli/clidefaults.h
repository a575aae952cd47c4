#pragma once

namespace qm {
class UserDefaults;
}

namespace qmcli {

// The process's user defaults with the defaults table registered, opened by the first command that
// reads a setting: `plist`, `--version` and the other commands that need none open no settings store.
qm::UserDefaults &userDefaults();

} // namespace qmcli
