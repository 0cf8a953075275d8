#pragma once

// The UBL namespaces the test documents are written in, and the text of a refused read.

#include "UBL.XMLDoc.h"

#include <QString>

// From the binding's own table of namespaces.
inline const QString kInvoiceNS = NamespaceForPrefix(QStringLiteral("ns4"));
inline const QString kCbc = NamespaceForPrefix(QStringLiteral("cbc"));
inline const QString kCac = NamespaceForPrefix(QStringLiteral("cac"));

// The message of the XML error that f throws, "<no error>" when it throws none.
template <class F> QString messageOf(F &&f)
{
    try {
        f();
    } catch (const EXMLError &e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}
