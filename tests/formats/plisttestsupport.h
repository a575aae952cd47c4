#pragma once

#include "formats/plistvalue.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Helpers shared by the property-list tests: expected values kept as JSON fixtures, a comparison
// that also checks the order of map keys, and a builder of hand-made binary property lists.
namespace plisttest {

// {"$int": "12"}, {"$real": "0.1"}, {"$data": base64}, {"$date": ISO}, {"$uid": n}, {"$dict": [[k, v]…]}.
qm::PlistValue fixtureValue(const QString &path);

// Empty when a and b are equal with their maps in the same order, else where they first differ.
QString difference(const qm::PlistValue &a, const qm::PlistValue &b, const QString &where = QStringLiteral("root"));

// A bplist00 file of the given objects (each a marker and its body), with references of refSize bytes.
QByteArray binaryPropertyList(const QList<QByteArray> &objects, int refSize = 1, int offsetSize = 1, quint64 top = 0);

} // namespace plisttest
