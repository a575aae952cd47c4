#pragma once

#include "engine/word.h"

#include <QList>
#include <QString>

#include <optional>

namespace qm {

// One folder of language folders in a bundle: the application's own Contents/Resources, or that of
// a framework, plug-in, helper application, XPC service or app extension inside it.
struct ResourceFolder {
    QString bundleName;   // "Sample.app", "Sparkle.framework"
    QString relativePath; // from the outer bundle: "Contents/Resources", "Contents/Frameworks/X.framework/Resources"
};

// A source of a bundle, with its previous version (the file of the same role in the previous
// bundle's target folder) and the name of the bundle it belongs to.
struct BundleSource {
    QString path;
    Word previous;
    QString bundleName;
};

// A file of a bundle's base-language or Base folder that is not added, and why. `mayHoldTexts` marks
// one the user would miss (its name cannot be kept), apart from those no one adds (backups, side files).
struct SkippedResource {
    QString path;
    QString reason;
    bool mayHoldTexts = false;
};

struct BundleContents {
    QList<BundleSource> sources;
    QList<SkippedResource> skipped;
};

// The name of the innermost bundle inside another that holds path ("Sparkle.framework"), or empty
// for a file of an application's own resources or of no bundle: the name files are listed under.
QString innerBundleName(const QString &path);

// The resource folders of a bundle and of the bundles inside it, the outer one first.
QList<ResourceFolder> resourceFoldersOfBundle(const QString &bundle);

// The language folder of resources that stands for a language: named by its key, by its
// abbreviation, or by any name the Language table maps to it ("fr", "French", "zh_TW", "zh-Hant");
// none when there is none.
Word languageFolderIn(const QString &resources, std::optional<qint64> language);
// The name of a new folder for the language in the convention of the folders already there: the
// code (abbreviation) when the bundle names its languages by codes (or has Base.lproj), else the key.
QString newLanguageFolderName(const QString &resources, std::optional<qint64> language);

// What adding a bundle adds: in every resource folder, the interface files of Base.lproj (their
// localized form is the target folder's <name>.strings) and its other sources, and the sources of
// the base language's folder except the strings file of a Base interface file (that file's English
// side); each with its previous version in the previous bundle, when one is given. A file whose name
// is not UTF-8 is listed as skipped. Leftovers of killed runs of ours in the folders it lists are
// removed.
BundleContents bundleContents(const QString &bundle, const Word &previousBundle, std::optional<qint64> base,
                              std::optional<qint64> target);

} // namespace qm
