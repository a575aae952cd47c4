#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace qm {

// Where each object of an interface file sits, for the translator's context: a menu or menu item
// by its path of titles ("Main Menu > File > Close"), any other object by the windows, views and
// controllers it is in and its control's class ("Welcome > NSButton", a cell standing for its
// control). Keyed by object ID; read from the XML of .xib and .storyboard documents. Empty for
// anything else (the older archive form, a compiled nib) and for XML that is not well-formed.
QHash<QString, QString> interfaceObjectPlaces(const QByteArray &document);

} // namespace qm
