#pragma once

#include <QString>

namespace qm {

// Where the programs find the stand-in interface tools: beside them in the build tree and in the
// macOS bundle, in the helpers' folder of the installed layout (bin/ and libexec/quillmere/).
QString standInToolsFolder();

} // namespace qm
