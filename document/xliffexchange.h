#pragma once

#include "formats/xliffdocument.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

namespace qm {

class LocEntry;
class LocFile;
class MyDocument;

// What an import of translations did: entries updated, entries already so, units the project does
// not know, and units whose source text changed since the export (not applied).
struct XliffImportSummary {
    int updated = 0;
    int unchanged = 0;
    QStringList unknownUnits;       // "original: id"
    QStringList changedSourceUnits; // "original: id"
    QString text() const;
};

// The project as XLIFF 1.2 for other translation tools: a <file> per project file, a unit per entry
// whose id stays from export to export, the translation as the target where there is one.
XliffDocument xliffForDocument(const MyDocument &document, const QString &toolVersion);

// Puts the targets of the units into the entries they were exported from (matched by file and id):
// done when the state is final. Everything is checked before anything changes: a document for
// another target language changes nothing.
Result<XliffImportSummary> importXliff(MyDocument &document, const XliffDocument &xliff);

// The file's path inside its application bundle ("Contents/Resources/fr.lproj/Menu.strings"), else
// from its language folder on, else its name.
QString pathInsideBundle(const QString &path);
// The unit id of every entry of the file, in entry order: the name its format gives the text (the
// key, a key and plural form, a key path), made unique in the file.
QStringList unitIdsOfFile(const LocFile &file);

} // namespace qm
