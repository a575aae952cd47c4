#pragma once

#include <QStringList>

namespace qm {

// The extensions of application bundles, from the resource "BundleTypes" (an array of texts), read
// anew at each call; empty when the resource is missing.
QStringList bundleTypesResource();

} // namespace qm
