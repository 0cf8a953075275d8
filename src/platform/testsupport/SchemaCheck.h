#pragma once

#include <QByteArray>
#include <QString>

namespace ksb::test {

// Validates a document against an XML schema file with libxml2 (no network, no entity
// expansion; imports are resolved beside the schema file). Returns the empty text when
// the document is valid, else the parser's and validator's messages, one per line.
QString schemaErrors(const QByteArray &document, const QString &schemaPath);

} // namespace ksb::test
