#include "formats/orderedjson.h"
#include "formats/pluralcategories.h"
#include "formats/stringcatalog.h"

#include <cstddef>
#include <cstdint>

// A catalog read, its forms for a language with many plural categories, one of them set, written.
// Read lazily at any depth, a JSON text fails or is written exactly as the whole parse has it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::JsonDocument> whole = qm::readJson(bytes);
    for (int depth = 1; depth <= 5; ++depth) {
        const qm::Result<qm::JsonDocument> lazy = qm::readJson(bytes, depth);
        if (lazy.ok() != whole.ok() || (whole && qm::xcodeJsonData(*lazy) != qm::xcodeJsonData(*whole)))
            __builtin_trap();
    }
    qm::Result<qm::StringCatalog> catalog = qm::StringCatalog::fromData(bytes);
    if (!catalog)
        return 0;
    const QString language = QStringLiteral("ar");
    const QStringList categories = qm::pluralCategoriesForLanguage(language);
    const QList<qm::CatalogForm> forms = catalog->forms(language, categories);
    if (!forms.isEmpty())
        catalog->setForm(forms.back().key, forms.back().path, language, categories, QStringLiteral("x"),
                         QStringLiteral("translated"));
    (void)catalog->data();
    return 0;
}
