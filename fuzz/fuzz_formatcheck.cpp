#include "engine/formatconversions.h"
#include "engine/translationcheck.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any text split at its first line feed into a base text and a translation, checked both ways:
// nothing may crash and every specifier lies inside its text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = text.indexOf(u'\n');
    const QString base = split < 0 ? text : text.first(split);
    const QString translation = split < 0 ? QString() : text.sliced(split + 1);
    const qm::FormatScan scan = qm::scanFormat(translation);
    for (const qm::FormatSpecifier &specifier : scan.specifiers) {
        if (specifier.offset < 0 || specifier.length < 2 || specifier.offset + specifier.length > translation.size())
            std::abort();
    }
    (void)qm::formatArguments(translation, scan);
    (void)qm::checkTranslation(base, translation, true);
    (void)qm::checkTranslation(translation, base, false);
    // Text put in front of a translation changes none of its conversions.
    for (const qm::TranslationProblem &problem : qm::checkTranslation(base, QStringLiteral("x ") + base, false)) {
        if (problem.isError())
            std::abort();
    }
    return 0;
}
