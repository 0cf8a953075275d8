#pragma once

// The UBL namespaces the test documents are written in, and the text of a refused read.

#include "UBL.XMLDoc.h"

#include <QString>

inline const QString kInvoiceNS = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
inline const QString kCbc
    = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");
inline const QString kCac
    = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");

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
