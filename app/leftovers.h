#pragma once

namespace qm {

// At start-up of the desktop program and before a command-line command that writes: removes what
// runs of ours killed in mid-write left in the folders every run writes into (the system's temporary
// folder, the product's Application Support folder and the folders in it: dictionaries, their
// backups, recovery files). What a running process of ours is writing stays.
void removeLeftoversOfKilledRuns();

} // namespace qm
