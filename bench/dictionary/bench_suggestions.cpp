/*
 * Measures building a suggestion index over a million generated pairs and looking texts up in it.
 * TextMaker draws texts from a weighted vocabulary, and pairs() turns a million of them into
 * entries once per run for all the benchmarks. Each of the two look-up functions keeps its own
 * index in a static, so two full indexes stay in memory once both have run. The draws come from
 * one seeded generator, so adding or moving a draw changes the texts that follow.
 */
#include "bench/benchsupport.h"

#include "dictionary/suggestionindex.h"

#include <QRandomGenerator>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int pairCount = 1'000'000;

// Interface texts of 1 to 12 words from a vocabulary of 30,000, its words drawn with Zipf's law as
// in real text (so "the" and "file" are in a large share of the keys), with placeholders and numbers
// here and there, and one text in twenty Japanese, without spaces.
class TextMaker {
public:
    TextMaker()
        : m_random(1400)
    {
        const QStringList syllables = u"ka ri to mo se nu la pe vi do re fa sol ti an en in on un ex"_s.split(u' ');
        // These words come first, so they get the lowest ranks and the largest weights.
        for (const QString &word : u"the file open save close document window of to a new all print edit"_s.split(u' '))
            m_words << word;
        while (m_words.size() < 30'000) {
            QString word;
            const int length = 1 + int(m_random.bounded(4));
            for (int i = 0; i < length; ++i)
                word += syllables.at(m_random.bounded(syllables.size()));
            // Repeats are kept: a one-syllable word can stand at several ranks and is then drawn
            // with their weights added up.
            m_words << word;
        }
        double total = 0;
        // Running sums of 1/rank: 1, 1.5, 1.83 and so on up to about 10.9, so the first word makes
        // up about 9 in 100 of the draws.
        for (qsizetype rank = 1; rank <= m_words.size(); ++rank)
            m_cumulative.push_back(total += 1.0 / double(rank));
        m_kana = u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
                 "ファイルを開く保存閉じる設定"_s;
    }

    QString text()
    {
        if (m_random.bounded(20) == 0) {
            QString japanese;
            const int length = 5 + int(m_random.bounded(16));
            for (int i = 0; i < length; ++i)
                japanese += m_kana.at(m_random.bounded(m_kana.size()));
            return japanese;
        }
        QStringList words;
        const int count = 1 + int(m_random.bounded(12));
        for (int i = 0; i < count; ++i) {
            // Of the 100 possible rolls, 4 give a placeholder, 2 a number below 1000 and 94 a
            // vocabulary word.
            const int roll = int(m_random.bounded(100));
            if (roll < 4)
                words << u"%@"_s;
            else if (roll < 6)
                words << QString::number(m_random.bounded(1000));
            else
                words << word();
        }
        return words.join(u' ');
    }

    // The text with one of its words replaced.
    QString variant(const QString &text)
    {
        // A Japanese text has no spaces and counts as one word, so it is replaced as a whole. The
        // drawn word can also equal the one it replaces.
        QStringList words = text.split(u' ');
        words[m_random.bounded(words.size())] = word();
        return words.join(u' ');
    }

private:
    const QString &word()
    {
        const double at = m_random.generateDouble() * m_cumulative.back();
        // The first running sum not below the drawn point picks the word: 1.2 lies between 1 and
        // 1.5 and gives the second word, "file".
        const auto found = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), at);
        // The minimum keeps the index inside the list even if the search ends past the last sum.
        return m_words.at(std::min<qsizetype>(found - m_cumulative.begin(), m_words.size() - 1));
    }

    QRandomGenerator m_random;
    QStringList m_words;
    std::vector<double> m_cumulative;
    QString m_kana;
};

const qm::DictEntryList &pairs()
{
    static const qm::DictEntryList entries = [] {
        TextMaker maker;
        qm::DictEntryList list;
        list.reserve(pairCount);
        // Short keys can occur more than once, the numbered values cannot.
        for (int i = 0; i < pairCount; ++i)
            list.append(std::make_shared<qm::DictEntry>(maker.text(), u"traduction "_s + QString::number(i)));
        return list;
    }();
    return entries;
}

void BM_BuildIndex(benchmark::State &state)
{
    const qm::DictEntryList &entries = pairs();
    size_t memory = 0;
    for (auto _ : state) {
        const qm::SuggestionIndex index(entries);
        memory = index.memoryUsage();
        benchmark::DoNotOptimize(memory);
    }
    state.counters["pairs"] = double(entries.size());
    state.counters["indexMB"] = double(memory) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

// Texts of the dictionary with one word changed, and new texts that it does not hold.
void BM_LookUp(benchmark::State &state, bool variants)
{
    static const qm::SuggestionIndex index(pairs());
    TextMaker maker;
    QStringList texts;
    // Steps of 4999 take keys from the whole length of the list; the last is at 199 * 4999 =
    // 994801, still below pairCount.
    for (int i = 0; i < 200; ++i)
        texts << (variants ? maker.variant(*pairs().at((i * 4999) % pairCount)->key()) : maker.text());
    qsizetype at = 0;
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<qm::Suggestion> suggestions = index.suggestionsFor(texts.at(at++ % texts.size()));
        found += suggestions.size();
        benchmark::DoNotOptimize(found);
    }
    // found adds up over all passes, so the division gives the mean for one look-up.
    state.counters["suggestionsPerLookUp"] = double(found) / double(state.iterations());
}
BENCHMARK_CAPTURE(BM_LookUp, oneWordChanged, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookUp, newTexts, false)->Unit(benchmark::kMillisecond);

// The most common words only: every pair that holds one of them is visited.
void BM_LookUpCommonWords(benchmark::State &state)
{
    static const qm::SuggestionIndex index(pairs());
    for (auto _ : state) {
        const std::vector<qm::Suggestion> suggestions = index.suggestionsFor(u"open the file of the document");
        benchmark::DoNotOptimize(suggestions.size());
    }
}
BENCHMARK(BM_LookUpCommonWords)->Unit(benchmark::kMillisecond);

} // namespace

QM_BENCHMARK_MAIN()
