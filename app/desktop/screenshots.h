#pragma once

#include <QString>

namespace qm {

class DocumentWindow;
class PreferenceWindow;

// For review: PNGs of the main window with a file and an entry selected, with an interface file's
// entries, with a search highlighting its matches, of the toolbar's Customize dialog, of the
// preferences window, of the main window with the dictionary panel filtering and of the pair's
// dictionary browser, saved into `folder`. False when one could not be saved.
bool saveScreenshots(DocumentWindow &window, PreferenceWindow &preferences, const QString &folder);

} // namespace qm
