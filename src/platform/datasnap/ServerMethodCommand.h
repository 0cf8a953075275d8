#pragma once

// A server-method command: one remote method addressed as "ServerClass.Method" on a
// TDSConnection, with one parameter entry per declared parameter in declaration order
// (counted from 0, in- and out-parameters alike) and, for a method with a result, one
// last entry for the result.
//
//   ServerMethodCommand cmd(connection, kB_TestConnectionSpec, "TKSBServerMethods");
//   cmd.setDouble(0, 1.234);
//   cmd.setWideString(1, "test");
//   cmd.ExecuteUpdate();                  // sends the in- and in-out values
//   double d = cmd.getDouble(...);        // out, in-out and result values by position
//
// Values on the wire: Integer, Int64, Double, Boolean and string as JSON scalars,
// TDateTime as the day number, streams as a base64 string, records and dataset
// containers as their JSON text (given and taken raw, see setJSONValue), nil as null.
//
// Errors: ExecuteUpdate throws the connection's EDSError kinds, and EServerError when
// the answer is no {"result":[...]} with the expected number of values; a getter throws
// EServerError when the value at that position has another type. After any failure the
// command can be executed again.

#include "DSConnection.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace ksb::datasnap {

class TFDJSONDataSets;

enum class DSParamDir : quint8 { In, Out, InOut, Result };

// The declared types of remote-method parameters.
enum class DSType : quint8 {
    Integer,
    Int64,
    Double,
    DateTime,
    Boolean,
    String,
    Stream,     // TStream
    JSONStream, // TDBXJSONStream
    DataSet,    // TDataSet argument: one dataset in the "table" form
    Object,     // a record class, an object list, TObject, TFDTransaction
    DataSets,   // TFDJSONDataSets
};

struct DSParamSpec {
    const char *name;
    DSParamDir dir;
    DSType type;
    const char *className; // wire class name of an Object parameter, else ""
};

// One remote method as the catalogue declares it; a result is the last entry of
// `params` with direction Result.
struct DSMethodSpec {
    const char *name;
    const DSParamSpec *params;
    int count;
};

class ServerMethodCommand {
public:
    // Prepares the command: its text is serverClass + "." + the method name.
    ServerMethodCommand(TDSConnection &connection, const DSMethodSpec &spec, const QString &serverClass);
    ~ServerMethodCommand();
    ServerMethodCommand(const ServerMethodCommand &) = delete;
    ServerMethodCommand &operator=(const ServerMethodCommand &) = delete;

    QString text() const { return m_serverClass + QLatin1Char('.') + QLatin1String(m_spec.name); }
    const DSMethodSpec &spec() const { return m_spec; }
    int parameterCount() const { return m_spec.count; }

    void setNull(int ordinal);
    void setInt32(int ordinal, int v);
    void setInt64(int ordinal, qint64 v);
    void setDouble(int ordinal, double v);
    void setDateTime(int ordinal, double dayNumber);
    void setBoolean(int ordinal, bool v);
    void setWideString(int ordinal, const QString &v);
    // Reads the stream from its current position to its end; nullptr travels as null.
    void setStream(int ordinal, QIODevice *stream);
    void setBytes(int ordinal, const QByteArray &bytes);
    // A record, object list or dataset, already in its JSON text.
    void setJSONValue(int ordinal, const QByteArray &json);

    // Sends the call; `options` (progress, no-data time-out) apply to this call only.
    void ExecuteUpdate(const DSCallOptions &options = {});

    bool isNull(int ordinal) const;
    int getInt32(int ordinal) const;
    qint64 getInt64(int ordinal) const;
    double getDouble(int ordinal) const;
    bool getBoolean(int ordinal) const;
    QString getWideString(int ordinal) const;
    // A new buffer, open for reading at position 0, owned by the caller; nullptr for null.
    std::unique_ptr<QIODevice> getStream(int ordinal) const;
    QByteArray getBytes(int ordinal) const;
    // The raw JSON text of the value (valid until the next execution of this command).
    QByteArrayView getJSONValue(int ordinal) const;
    // The dataset container at that position, handed to the caller; nullptr for null.
    // A container in the plain form was decoded while the answer was read (in the same
    // pass that found its end); any other is decoded now. Throws MarshalError for one
    // that does not decode. Meant to be called once per execution: a second call decodes
    // the text again.
    std::unique_ptr<TFDJSONDataSets> takeDataSets(int ordinal);

private:
    [[noreturn]] void wrongType(int ordinal, const char *expected) const;
    QByteArrayView valueAt(int ordinal) const;

    TDSConnection &m_connection; // not owned
    const DSMethodSpec &m_spec;
    QString m_serverClass;
    QString m_method; // m_spec.name
    // Of the answer's values in order, from the spec: their ordinals, and which are
    // dataset containers (read by their own reader, see ExecuteUpdate).
    std::vector<int> m_answerOrdinals;
    std::vector<bool> m_answerCheckedByReader;
    std::vector<QByteArray> m_inValues;    // per ordinal; empty = not set
    QByteArray m_answer;                   // body of the last answer
    std::vector<QByteArrayView> m_outValues; // per ordinal, views into m_answer
    std::vector<std::unique_ptr<TFDJSONDataSets>> m_containers; // per ordinal, decoded while reading
};

} // namespace ksb::datasnap
