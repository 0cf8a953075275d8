/*
 * Builds a dataset in memory and serialises it to wire JSON, and times the decoding of such JSON.
 * queryAnswer defines the columns, opens the table and lets the callback fill each row between
 * Append and Post; the decode loops parse the same text anew in each iteration.
 */
#include "DatasetAnswers.h"

#include "TFDJSONDataSets.h"

#include <memory>

namespace ksb::bench {

QByteArray queryAnswer(std::initializer_list<Column> columns, int rows,
    const std::function<void(int r, const SetField &set)> &fill)
{
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    for (const Column &c : columns)
        t->AddField(QLatin1String(c.name), c.type, c.size);
    t->Open();
    const SetField set = [&t](const char *f, const QVariant &v) {
        t->FieldByName(QLatin1String(f)).SetAsVariant(v);
    };
    for (int r = 0; r < rows; ++r) {
        t->Append();
        fill(r, set);
        t->Post();
    }
    ksb::datasnap::TFDJSONDataSets sets;
    // The container takes over the table, so `set`, which refers to `t`, is of no use from here
    // on.
    sets.Add(QStringLiteral("QRY"), std::move(t));
    return sets.toJson();
}

void decodeRecords(benchmark::State &state, const QByteArray &json)
{
    for (auto _ : state) {
        auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(json);
        benchmark::DoNotOptimize(sets->GetDataSet(0)->RecordCount());
    }
}

void decodeDataset(benchmark::State &state, const QByteArray &answer)
{
    for (auto _ : state) {
        auto sets = ksb::datasnap::TFDJSONDataSets::fromJson(answer);
        benchmark::DoNotOptimize(sets);
    }
    state.counters["bytes"] = double(answer.size());
}

} // namespace ksb::bench
