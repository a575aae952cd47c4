// A string catalog of N keys in 30 languages (every tenth key with plural forms): parsed whole and as
// a catalog, read for one language as a project file, and written back, each as Xcode would hold the
// file.
#include "bench/benchsupport.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/orderedjson.h"
#include "formats/stringcatalog.h"
#include "platform/files.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QStringList &languages()
{
    static const QStringList codes = {u"ar"_s, u"ca"_s, u"cs"_s, u"da"_s, u"de"_s, u"el"_s, u"en"_s, u"es"_s,
                                      u"fi"_s, u"fr"_s, u"he"_s, u"hu"_s, u"id"_s, u"it"_s, u"ja"_s, u"ko"_s,
                                      u"nb"_s, u"nl"_s, u"pl"_s, u"pt-BR"_s, u"pt-PT"_s, u"ro"_s, u"ru"_s, u"sk"_s,
                                      u"sv"_s, u"th"_s, u"tr"_s, u"uk"_s, u"zh-Hans"_s, u"zh-Hant"_s};
    return codes;
}

qm::JsonValue unit(const QString &value)
{
    qm::JsonValue text = qm::JsonValue::object();
    text.members().append({u"state"_s, qm::JsonValue::string(u"translated"_s)});
    text.members().append({u"value"_s, qm::JsonValue::string(value)});
    qm::JsonValue form = qm::JsonValue::object();
    form.members().append({u"stringUnit"_s, text});
    return form;
}

QByteArray catalogOf(qsizetype keys)
{
    qm::JsonValue strings = qm::JsonValue::object();
    for (qsizetype i = 0; i < keys; ++i) {
        const QString key = u"Text number "_s + QString::number(i) + u" of the window"_s;
        qm::JsonValue localizations = qm::JsonValue::object();
        for (const QString &language : languages()) {
            const QString value = language + u": "_s + key;
            if (i % 10 == 0) {
                qm::JsonValue plural = qm::JsonValue::object();
                plural.members().append({u"one"_s, unit(value + u" (one)"_s)});
                plural.members().append({u"other"_s, unit(value)});
                qm::JsonValue variations = qm::JsonValue::object();
                variations.members().append({u"plural"_s, plural});
                qm::JsonValue localization = qm::JsonValue::object();
                localization.members().append({u"variations"_s, variations});
                localizations.members().append({language, localization});
            } else {
                localizations.members().append({language, unit(value)});
            }
        }
        qm::JsonValue entry = qm::JsonValue::object();
        entry.members().append({u"comment"_s, qm::JsonValue::string(u"A label of the main window"_s)});
        entry.members().append({u"localizations"_s, localizations});
        strings.members().append({key, entry});
    }
    qm::JsonDocument document;
    document.root = qm::JsonValue::object();
    document.root.members().append({u"sourceLanguage"_s, qm::JsonValue::string(u"en"_s)});
    document.root.members().append({u"strings"_s, strings});
    document.root.members().append({u"version"_s, qm::JsonValue::string(u"1.0"_s)});
    return qm::xcodeJsonData(document);
}

struct Catalog {
    QTemporaryDir folder;
    QString path;
    explicit Catalog(qsizetype keys)
        : path(folder.filePath(u"Localizable.xcstrings"_s))
    {
        (void)qm::writeFileAtomically(path, catalogOf(keys));
    }
};

qm::FormatEnvironment french()
{
    qm::FormatEnvironment environment;
    environment.targetLanguage = u"fr"_s;
    return environment;
}

void BM_ParseJson(benchmark::State &state)
{
    const QByteArray bytes = catalogOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::readJson(bytes).ok());
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

// As a catalog is read: each language checked, parsed only when looked into.
void BM_ParseCatalog(benchmark::State &state)
{
    const QByteArray bytes = catalogOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::StringCatalog::fromData(bytes).ok());
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

void BM_Read(benchmark::State &state)
{
    const Catalog catalog(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::LocFile::initWithPath(catalog.path, {}, {}, french()));
}

void BM_Write(benchmark::State &state)
{
    const Catalog catalog(state.range(0));
    const std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(catalog.path, {}, {}, french());
    file->allEntries().front()->setLocalizedText(u"Un texte changé"_s);
    QTemporaryDir out;
    for (auto _ : state)
        benchmark::DoNotOptimize(file->makeLocalizedFileAt(out.path()).ok());
}

// Every text of the target column changed, as after a first translation of the whole catalog.
void BM_WriteEveryTextChanged(benchmark::State &state)
{
    const Catalog catalog(state.range(0));
    const std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(catalog.path, {}, {}, french());
    for (qm::LocEntry *entry : file->allEntries())
        entry->setLocalizedText(u"Changé : "_s + entry->localizedText().value_or(QString()));
    QTemporaryDir out;
    for (auto _ : state)
        benchmark::DoNotOptimize(file->makeLocalizedFileAt(out.path()).ok());
}

void BM_ReadAndWrite(benchmark::State &state)
{
    const Catalog catalog(state.range(0));
    QTemporaryDir out;
    for (auto _ : state) {
        const std::unique_ptr<qm::LocFile> file = qm::LocFile::initWithPath(catalog.path, {}, {}, french());
        benchmark::DoNotOptimize(file->makeLocalizedFileAt(out.path()).ok());
    }
}

constexpr benchmark::TimeUnit kUnit = benchmark::kMillisecond;

} // namespace

BENCHMARK(BM_ParseJson)->Arg(10'000)->Unit(kUnit);
BENCHMARK(BM_ParseCatalog)->Arg(10'000)->Unit(kUnit);
BENCHMARK(BM_Read)->Arg(10'000)->Unit(kUnit);
BENCHMARK(BM_Write)->Arg(10'000)->Unit(kUnit);
BENCHMARK(BM_WriteEveryTextChanged)->Arg(10'000)->Unit(kUnit);
BENCHMARK(BM_ReadAndWrite)->Arg(1'000)->Arg(10'000)->Unit(kUnit);

QM_BENCHMARK_MAIN();
