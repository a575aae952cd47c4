#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace qm {

class LocEntry;

// What can be wrong with a translation. The errors make the localized program crash or print
// garbage when it fills the text in; the warnings are probable slips of the translator.
enum class ProblemKind {
    MissingArgument,
    ExtraArgument,
    DifferentKind,
    MixedForms,
    UnknownSpecifier,
    LeadingWhiteSpace,
    TrailingWhiteSpace,
    LineBreaks,
    MissingEllipsis,
    MissingColon,
    Untranslated,
};

bool isError(ProblemKind kind);
// A short fixed name for scripts: "missing-argument", "leading-white-space", ...
QString problemKindName(ProblemKind kind);

struct TranslationProblem {
    ProblemKind kind;
    QString message; // localized, one sentence

    bool isError() const { return qm::isError(kind); }
};

// Both texts as an entry's words give them (the quoted form of a strings line: a quote as \", a
// line break as \n). A base text without a conversion ("100%", "50% off") is taken as plain text,
// so only conversions that the translation adds count against it; one whose arguments cannot be
// told (mixed forms) is not compared, and where the base text holds a broken percent sign itself,
// those of the translation are not counted. An
// empty translation is one not made yet and has no problems. `fileHasOtherTranslations` allows
// the warning for a translation left equal to its base text.
QList<TranslationProblem> checkTranslation(QStringView base, QStringView translation,
                                           bool fileHasOtherTranslations = false);

struct EntryProblem {
    const LocEntry *entry = nullptr;
    TranslationProblem problem;
};

// Every problem of the entries of one file, in entry order.
QList<EntryProblem> checkEntries(const QList<LocEntry *> &entries);

// Whether checkTranslation() finds an error in the pair, without making the warnings' messages.
bool hasTranslationError(QStringView base, QStringView translation);
// The entries among these that checkEntries() finds an error in: their number, and the first one.
// Only a conversion can be an error, so an entry whose text holds no percent sign is passed over
// without its words being cut out.
qsizetype countEntriesWithErrors(const QList<LocEntry *> &entries);
const LocEntry *firstEntryWithError(const QList<LocEntry *> &entries);

} // namespace qm
