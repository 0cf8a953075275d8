/*
 * Turns one remote call into JSON text and reads its answer back. The setters store each argument
 * as finished JSON text by ordinal; ExecuteUpdate joins those of the in- and in-out parameters
 * into the request body, posts it and cuts the answer into one view per value. The getters parse
 * those views on demand, so an execution has to come before them. Arguments stay stored between
 * executions: a repeated call sends the same ones unless they are set again.
 */
#include "ServerMethodCommand.h"

#include "DSJsonText.h"
#include "TFDJSONDataSets.h"

#include <QBuffer>
#include <QIODevice>

namespace ksb::datasnap {

namespace jt = jsontext;

namespace {

// Empties the slots but keeps the vector's length, since it is indexed by ordinal.
void forget(std::vector<std::unique_ptr<TFDJSONDataSets>> &containers)
{
    for (auto &sets : containers)
        sets.reset();
}

} // namespace

// The connection and the spec are held by reference, so both must outlive the command.
ServerMethodCommand::ServerMethodCommand(TDSConnection &connection, const DSMethodSpec &spec,
                                         const QString &serverClass)
    : m_connection(connection), m_spec(spec), m_serverClass(serverClass),
      m_inValues(static_cast<std::size_t>(spec.count)), m_outValues(static_cast<std::size_t>(spec.count)),
      m_containers(static_cast<std::size_t>(spec.count))
{
    m_method = QLatin1String(spec.name);
    for (int i = 0; i < spec.count; ++i) {
        // Lists the ordinals whose values the answer carries. For parameters In, Out, InOut,
        // Result the list is 1, 2, 3, so element 0 of the answer belongs to ordinal 1.
        if (spec.params[i].dir != DSParamDir::In) {
            m_answerOrdinals.push_back(i);
            m_answerCheckedByReader.push_back(spec.params[i].type == DSType::DataSets);
        }
    }
}

// Defined here because destroying the unique_ptr elements needs the complete TFDJSONDataSets,
// which the header only declares.
ServerMethodCommand::~ServerMethodCommand() = default;

void ServerMethodCommand::setNull(int ordinal)
{
    // at() throws std::out_of_range for an ordinal the method does not have; a negative one turns
    // into a huge index and throws as well.
    m_inValues.at(static_cast<std::size_t>(ordinal)) = QByteArrayLiteral("null");
}

void ServerMethodCommand::setInt32(int ordinal, int v)
{
    m_inValues.at(static_cast<std::size_t>(ordinal)) = QByteArray::number(v);
}

void ServerMethodCommand::setInt64(int ordinal, qint64 v)
{
    m_inValues.at(static_cast<std::size_t>(ordinal)) = QByteArray::number(v);
}

void ServerMethodCommand::setDouble(int ordinal, double v)
{
    QByteArray &slot = m_inValues.at(static_cast<std::size_t>(ordinal));
    // appendDouble adds to the slot, so a value from an earlier call has to go first.
    slot.clear();
    jt::appendDouble(slot, v);
}

void ServerMethodCommand::setDateTime(int ordinal, double dayNumber)
{
    setDouble(ordinal, dayNumber);
}

void ServerMethodCommand::setBoolean(int ordinal, bool v)
{
    m_inValues.at(static_cast<std::size_t>(ordinal)) = v ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

void ServerMethodCommand::setWideString(int ordinal, const QString &v)
{
    QByteArray &slot = m_inValues.at(static_cast<std::size_t>(ordinal));
    slot.clear();
    jt::appendString(slot, v);
}

void ServerMethodCommand::setStream(int ordinal, QIODevice *stream)
{
    if (!stream) {
        setNull(ordinal);
        return;
    }
    const QByteArray bytes = stream->readAll();
    // A file that stops giving bytes before its end is a failed read, not a shorter file:
    // sending what was read would store a cut-off copy on the server.
    if (!stream->isSequential() && !stream->atEnd())
        throw EDSError(QStringLiteral("%1: the stream for parameter %2 could not be read to its end (%3 of %4 bytes).")
                           .arg(text())
                           .arg(ordinal)
                           .arg(bytes.size())
                           .arg(stream->size()));
    setBytes(ordinal, bytes);
}

void ServerMethodCommand::setBytes(int ordinal, const QByteArray &bytes)
{
    // Base64 has no character that JSON must escape, so plain quotes are enough. Empty bytes
    // travel as an empty string, not as null.
    m_inValues.at(static_cast<std::size_t>(ordinal)) = '"' + bytes.toBase64() + '"';
}

void ServerMethodCommand::setJSONValue(int ordinal, const QByteArray &json)
{
    // The text goes into the request unchanged, so it has to be valid JSON by itself.
    m_inValues.at(static_cast<std::size_t>(ordinal)) = json.isEmpty() ? QByteArrayLiteral("null") : json;
}

void ServerMethodCommand::ExecuteUpdate(const DSCallOptions &options)
{
    QByteArray body;
    // The wrapper takes 18 bytes, and each value adds its text and a comma. This is only a
    // reservation: an unset value counts 1 byte here but is sent as the four of null, and the body
    // then grows.
    qsizetype size = 20;
    for (const QByteArray &v : m_inValues)
        size += v.size() + 1;
    body.reserve(size);
    body.append("{\"_parameters\":[");
    bool first = true;
    for (int i = 0; i < m_spec.count; ++i) {
        // Out and Result entries take no place in the request. With In, Out, InOut the third
        // parameter is the second value of the array.
        const DSParamDir dir = m_spec.params[i].dir;
        if (dir != DSParamDir::In && dir != DSParamDir::InOut)
            continue;
        if (!first)
            body.append(',');
        first = false;
        const QByteArray &v = m_inValues[static_cast<std::size_t>(i)];
        body.append(v.isEmpty() ? QByteArrayLiteral("null") : v);
    }
    body.append("]}");

    // The views point into m_answer, which is replaced below. Clearing them first means that none
    // of an earlier call remains, even when post() throws.
    for (auto &v : m_outValues)
        v = {};
    forget(m_containers);
    m_answer = m_connection.post(m_serverClass, m_method, body, options);

    // A dataset container's reader checks all of its text: the answer only needs its
    // extent, and a container in the plain form is decoded where it stands, its end found
    // in the same pass.
    const auto decodeInPlace = [this](std::size_t element, QByteArrayView rest, qsizetype &length) {
        // `element` counts the answer's values, not the parameters, so m_answerOrdinals translates
        // it. When the text is not in the plain form the slot stays empty, and takeDataSets
        // decodes the value later.
        auto sets = TFDJSONDataSets::fromLeadingJson(rest, length);
        if (!sets)
            return false;
        m_containers[static_cast<std::size_t>(m_answerOrdinals[element])] = std::move(sets);
        return true;
    };
    const auto values = jt::memberArrayElements(m_answer, "result", m_answerCheckedByReader, decodeInPlace);
    if (!values) {
        // Containers may have been decoded before the bad part was met; none of them may outlive a
        // refused answer.
        forget(m_containers);
        throw EServerError(200, QStringLiteral("The server's answer to %1 is no valid result.").arg(text()));
    }
    std::size_t k = 0;
    for (int i = 0; i < m_spec.count; ++i) {
        const DSParamDir dir = m_spec.params[i].dir;
        if (dir == DSParamDir::In)
            continue;
        // The k-th value belongs to the k-th parameter that is not In, the same order in which the
        // constructor filled m_answerOrdinals.
        if (k >= values->size()) {
            forget(m_containers);
            throw EServerError(200, QStringLiteral("The server's answer to %1 has %2 values where more were expected.")
                                        .arg(text())
                                        .arg(values->size()));
        }
        m_outValues[static_cast<std::size_t>(i)] = (*values)[k++];
    }
}

QByteArrayView ServerMethodCommand::valueAt(int ordinal) const
{
    // The getters rely on this range check. The ordinal of an In parameter passes it but yields an
    // empty view, as no answer value is stored there.
    if (ordinal < 0 || ordinal >= m_spec.count)
        throw EServerError(200, QStringLiteral("%1 has no parameter %2.").arg(text()).arg(ordinal));
    return m_outValues[static_cast<std::size_t>(ordinal)];
}

// Does not return, which is what lets the getters dereference their optional right after calling
// it.
void ServerMethodCommand::wrongType(int ordinal, const char *expected) const
{
    const char *name = (ordinal >= 0 && ordinal < m_spec.count) ? m_spec.params[ordinal].name : "?";
    throw EServerError(200, QStringLiteral("The server answered %1 with a value of the wrong type for %2 (%3 expected).")
                                .arg(text(), QLatin1String(name), QLatin1String(expected)));
}

bool ServerMethodCommand::isNull(int ordinal) const
{
    return jt::isNull(valueAt(ordinal));
}

int ServerMethodCommand::getInt32(int ordinal) const
{
    const auto v = jt::readInteger(valueAt(ordinal));
    // 2147483648, one above INT32_MAX, is refused here; the cast below would otherwise change the
    // number silently.
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        wrongType(ordinal, "Integer");
    return static_cast<int>(*v);
}

qint64 ServerMethodCommand::getInt64(int ordinal) const
{
    const auto v = jt::readInteger(valueAt(ordinal));
    if (!v)
        wrongType(ordinal, "Int64");
    return *v;
}

double ServerMethodCommand::getDouble(int ordinal) const
{
    const auto v = jt::readNumber(valueAt(ordinal));
    if (!v)
        wrongType(ordinal, "Double");
    return *v;
}

bool ServerMethodCommand::getBoolean(int ordinal) const
{
    const auto v = jt::readBool(valueAt(ordinal));
    if (!v)
        wrongType(ordinal, "Boolean");
    return *v;
}

QString ServerMethodCommand::getWideString(int ordinal) const
{
    const auto v = jt::readString(valueAt(ordinal));
    if (!v)
        wrongType(ordinal, "string");
    return *v;
}

QByteArray ServerMethodCommand::getBytes(int ordinal) const
{
    const QByteArrayView raw = valueAt(ordinal);
    // Null and an empty string both give an empty array; a caller that must tell them apart asks
    // isNull.
    if (jt::isNull(raw))
        return {};
    const auto s = jt::readString(raw);
    if (!s)
        wrongType(ordinal, "stream");
    // Without the abort option Qt skips invalid characters and returns damaged bytes as if they
    // were right.
    const auto decoded = QByteArray::fromBase64Encoding(s->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        wrongType(ordinal, "base64 stream");
    return *decoded;
}

std::unique_ptr<QIODevice> ServerMethodCommand::getStream(int ordinal) const
{
    // Tested here because getBytes turns null into an empty array, which would become an empty
    // stream.
    if (isNull(ordinal))
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(getBytes(ordinal));
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

QByteArrayView ServerMethodCommand::getJSONValue(int ordinal) const
{
    return valueAt(ordinal);
}

std::unique_ptr<TFDJSONDataSets> ServerMethodCommand::takeDataSets(int ordinal)
{
    // valueAt comes first because it checks the ordinal, and the index into m_containers below is
    // unchecked.
    const QByteArrayView raw = valueAt(ordinal);
    if (auto &decoded = m_containers[static_cast<std::size_t>(ordinal)])
        return std::move(decoded);
    return TFDJSONDataSets::fromJson(raw);
}

} // namespace ksb::datasnap
