#pragma once

// The dataset container of query answers: a JSON object with one member per named
// dataset, in list order, each dataset in the column-major "table" form of the memory
// tables:
//   {"NAME1":{"table":[[...column...],...],"COL":[v0,v1,...],...},"NAME2":{...}}
//
// Error policy: decoding throws MarshalError (bad JSON, a member that is no dataset, a
// column that does not decode; the text names the dataset and passes on the table
// decoder's column and row); writing does not fail. Nothing is logged.

#include "MarshalError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace simdjson::dom {
class element;
}

namespace ksb::memtable {
class TFDMemTable;
}

namespace ksb::datasnap {

class TFDJSONDataSets {
public:
    TFDJSONDataSets();
    ~TFDJSONDataSets();
    TFDJSONDataSets(const TFDJSONDataSets &) = delete;
    TFDJSONDataSets &operator=(const TFDJSONDataSets &) = delete;

    int Count() const { return static_cast<int>(m_sets.size()); }
    QString Name(int index) const;
    QStringList Names() const;
    // The dataset under that name (the first one when a name repeats; names compare
    // without regard to case, as dataset names do), or nullptr. The container owns it.
    ksb::memtable::TFDMemTable *GetDataSet(const QString &name) const;
    // The dataset at that position, or nullptr when out of range.
    ksb::memtable::TFDMemTable *GetDataSet(int index) const;
    // Hands the dataset at that position to the caller; its place and name stay, and
    // GetDataSet then gives nullptr for it.
    std::unique_ptr<ksb::memtable::TFDMemTable> TakeDataSet(int index);

    // Appends a dataset under a name (for a writer, such as the stand-in server).
    void Add(const QString &name, std::unique_ptr<ksb::memtable::TFDMemTable> table);

    // The container's JSON text; appendJson adds it to a text being built.
    QByteArray toJson() const;
    void appendJson(QByteArray &out) const;

    // Decodes a container from its JSON text; nullptr for the JSON null (no container).
    static std::unique_ptr<TFDJSONDataSets> fromJson(QByteArrayView json);
    // Decodes a container in the plain form writers produce that starts `text` and is
    // followed by more (the rest of an answer), finding its end in the same pass; `length`
    // is then its length. Nothing, and no error, for any other text: the caller then cuts
    // the container out by its brackets and decodes it with fromJson, which words any
    // refusal.
    static std::unique_ptr<TFDJSONDataSets> fromLeadingJson(QByteArrayView text, qsizetype &length);
    // Decodes a container from a value of an answer that was parsed already.
    static std::unique_ptr<TFDJSONDataSets> fromValue(simdjson::dom::element value);

private:
    std::vector<std::pair<QString, std::unique_ptr<ksb::memtable::TFDMemTable>>> m_sets;
};

} // namespace ksb::datasnap
