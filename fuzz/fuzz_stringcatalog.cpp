#include "formats/orderedjson.h"
#include "formats/pluralcategories.h"
#include "formats/stringcatalog.h"

#include <cstddef>
#include <cstdint>

namespace {

// A value as if made anew: no part of it is written by copying what was read.
void forgetSources(qm::JsonValue &value)
{
    for (qm::JsonValue::Member &member : value.members())
        forgetSources(member.second);
    for (qm::JsonValue &item : value.items())
        forgetSources(item);
}

} // namespace

// A catalog read, its forms for a language with many plural categories, one of them set, written.
// Read whole or lazily at any depth, a JSON text fails, or is written exactly as it would be made anew.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::Result<qm::JsonDocument> whole = qm::readJson(bytes);
    QByteArray expected;
    if (whole) {
        qm::JsonDocument made = *whole;
        forgetSources(made.root);
        expected = qm::xcodeJsonData(made);
    }
    for (int depth = 0; depth <= 5; ++depth) {
        const qm::Result<qm::JsonDocument> read = qm::readJson(bytes, depth);
        if (read.ok() != whole.ok() || (read && qm::xcodeJsonData(*read) != expected))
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
