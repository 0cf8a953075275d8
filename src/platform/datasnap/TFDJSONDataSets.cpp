/*
 * Holds named memory tables in list order and converts them to and from one JSON object. Decoding
 * has two routes: a scanner that fills the tables straight from the text, and fromValue, which
 * walks a parsed DOM. fromJson tries the first and falls back on the second, while fromLeadingJson
 * uses the scanner alone. TakeDataSet leaves a null table pointer in its entry, which lookups and
 * the writer have to allow for.
 */
#include "TFDJSONDataSets.h"

#include "JsonWriter.h"
#include "Unmarshal.h"

#include "MemTable.h"
#include "TableJson.h"

namespace ksb::datasnap {

// Constructor and destructor are defined here because the header only declares TFDMemTable, and
// destroying the tables needs the complete type.
TFDJSONDataSets::TFDJSONDataSets() = default;
TFDJSONDataSets::~TFDJSONDataSets() = default;

QString TFDJSONDataSets::Name(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return m_sets[static_cast<std::size_t>(index)].first;
}

QStringList TFDJSONDataSets::Names() const
{
    QStringList names;
    names.reserve(Count());
    for (const auto &s : m_sets)
        names.append(s.first);
    return names;
}

ksb::memtable::TFDMemTable *TFDJSONDataSets::GetDataSet(const QString &name) const
{
    for (const auto &s : m_sets) {
        // Add does not check for repeated names. If the first match was taken out, the result is
        // nullptr even when a later entry has the same name.
        if (s.first.compare(name, Qt::CaseInsensitive) == 0)
            return s.second.get();
    }
    return nullptr;
}

ksb::memtable::TFDMemTable *TFDJSONDataSets::GetDataSet(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_sets[static_cast<std::size_t>(index)].second.get();
}

std::unique_ptr<ksb::memtable::TFDMemTable> TFDJSONDataSets::TakeDataSet(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    // Only the pointer leaves; the pair stays, so later indexes do not shift and a loop may take
    // each table in turn.
    return std::move(m_sets[static_cast<std::size_t>(index)].second);
}

void TFDJSONDataSets::Add(const QString &name, std::unique_ptr<ksb::memtable::TFDMemTable> table)
{
    m_sets.emplace_back(name, std::move(table));
}

void TFDJSONDataSets::appendJson(QByteArray &out) const
{
    out += '{';
    bool first = true;
    for (const auto &[name, table] : m_sets) {
        if (!first)
            out += ',';
        first = false;
        // The name is written through JsonWriter because it may hold characters that JSON must
        // escape.
        JsonWriter key;
        key.value(name);
        out.append(key.text().data(), static_cast<qsizetype>(key.text().size()));
        out += ':';
        if (table)
            ksb::memtable::writeTableJson(*table, out);
        else
            out += "{\"table\":[]}"; // a dataset handed out with TakeDataSet: no columns

    }
    out += '}';
}

QByteArray TFDJSONDataSets::toJson() const
{
    QByteArray out;
    appendJson(out);
    return out;
}

std::unique_ptr<TFDJSONDataSets> TFDJSONDataSets::fromJson(QByteArrayView json)
{
    // One pass straight into the tables for the plain form; the DOM reader for the rest,
    // which also words every refusal.
    std::vector<ksb::memtable::NamedTable> tables;
    // Whatever a failed scan left in `tables` is dropped, and the text is read again from its
    // start.
    if (ksb::memtable::scanTableMembersJson(json, tables)) {
        auto sets = std::make_unique<TFDJSONDataSets>();
        sets->m_sets = std::move(tables);
        return sets;
    }
    return fromValue(parseReusingBuffers(json));
}

std::unique_ptr<TFDJSONDataSets> TFDJSONDataSets::fromLeadingJson(QByteArrayView text, qsizetype &length)
{
    std::vector<ksb::memtable::NamedTable> tables;
    if (!ksb::memtable::scanLeadingTableMembersJson(text, tables, length))
        return nullptr;
    auto sets = std::make_unique<TFDJSONDataSets>();
    sets->m_sets = std::move(tables);
    return sets;
}

std::unique_ptr<TFDJSONDataSets> TFDJSONDataSets::fromValue(simdjson::dom::element value)
{
    if (value.is_null())
        return nullptr;
    simdjson::dom::object obj;
    // get() returns an error code, so a true result means that the value is no object.
    if (value.get_object().get(obj))
        throw MarshalError("a dataset container must be a JSON object");
    auto sets = std::make_unique<TFDJSONDataSets>();
    for (auto member : obj) {
        const QString name = QString::fromUtf8(member.key.data(), static_cast<qsizetype>(member.key.size()));
        auto table = std::make_unique<ksb::memtable::TFDMemTable>();
        // The table decoder has its own error type; it is converted so that the caller sees a
        // MarshalError that also names the dataset.
        try {
            ksb::memtable::readTableJson(member.value, *table);
        } catch (const ksb::memtable::EMemTableError &e) {
            throw MarshalError("dataset \"" + name.toStdString() + "\": " + e.what());
        }
        // Added only once decoded. An error above discards `sets` as a whole, so the caller never
        // gets a partly filled container.
        sets->Add(name, std::move(table));
    }
    return sets;
}

} // namespace ksb::datasnap
