/*
 * Checks a document in three steps: load the schema, parse the document, validate the one against
 * the other. Each step needs the result of the one before, so a failure returns at once with its
 * own text. The schema and validation steps gather their messages in one list through collect.
 */
#include "SchemaCheck.h"

#include <QStringList>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace ksb::test {

namespace {

// libxml2 hands back the context pointer given at registration, here the caller's list. Its
// messages end in a line break, hence the trimming.
void collect(void *context, const xmlError *error)
{
    auto *messages = static_cast<QStringList *>(context);
    messages->append(QStringLiteral("line %1: %2")
                         .arg(error->line)
                         .arg(QString::fromUtf8(error->message).trimmed()));
}

} // namespace

QString schemaErrors(const QByteArray &document, const QString &schemaPath)
{
    QStringList messages;
    xmlSchemaParserCtxtPtr parserContext = xmlSchemaNewParserCtxt(schemaPath.toUtf8().constData());
    // The handler must be set before the parse, or the reasons for a bad schema are lost.
    xmlSchemaSetParserStructuredErrors(parserContext,
        reinterpret_cast<xmlStructuredErrorFunc>(collect), &messages);
    xmlSchemaPtr schema = xmlSchemaParse(parserContext);
    xmlSchemaFreeParserCtxt(parserContext);
    if (!schema)
        return QStringLiteral("schema %1 not loaded: %2").arg(schemaPath, messages.join('\n'));

    xmlDocPtr doc = xmlReadMemory(document.constData(), int(document.size()), "document.xml",
        nullptr, XML_PARSE_NONET);
    if (!doc) {
        // The document parse has no handler, so its reason comes from libxml2's last error.
        const xmlError *error = xmlGetLastError();
        xmlSchemaFree(schema);
        return QStringLiteral("not well-formed: %1")
            .arg(error ? QString::fromUtf8(error->message).trimmed() : QString());
    }
    xmlSchemaValidCtxtPtr validContext = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(validContext,
        reinterpret_cast<xmlStructuredErrorFunc>(collect), &messages);
    const int result = xmlSchemaValidateDoc(validContext, doc);
    xmlSchemaFreeValidCtxt(validContext);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    // Zero means valid; a positive code means invalid and a negative one an internal error.
    if (result == 0)
        return QString();
    // An empty text would mean valid, so a failure without messages still gets one.
    if (messages.isEmpty())
        messages << QStringLiteral("invalid (code %1)").arg(result);
    return messages.join('\n');
}

} // namespace ksb::test
