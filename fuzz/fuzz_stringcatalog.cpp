#include "formats/pluralcategories.h"
#include "formats/stringcatalog.h"

#include <cstddef>
#include <cstdint>

// A catalog read, its forms for a language with many plural categories, one of them set, written.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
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
