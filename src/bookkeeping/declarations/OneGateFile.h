#pragma once

// The Intrastat declaration of one month and one flow as the XML file the national
// bank's OneGate platform accepts: one DeclarationReport with one Report, "nihil" when
// there are no lines, "replace" otherwise. UTF-8 without byte-order mark, CR LF lines.

#include <QByteArray>
#include <QList>
#include <QString>

namespace ksb::declarations {

inline constexpr const char *kNsOneGate = "http://www.onegate.eu/2010-01-01";

// One grouped line as the server returns it (dataset "INTRD").
struct OneGateLine {
    QString land;          // country of consignment or destination
    int transactiecode = 0;
    int gewest = 0;        // region
    QString goederencode;  // goods code
    double gewicht = 0;    // net mass in kg
    double ae = 0;         // supplementary units
    double waarde = 0;     // value in the dossier's currency
    QString oorsprong;     // country of origin
    QString btwnr;         // partner VAT number
    int transport = 0;
    QString incoterms;
};

enum class OneGateKind { Extended = 0, Simplified = 1 };

// Flow 19 (arrivals) or 29 (dispatches); the identification is written unchanged.
QByteArray WriteOneGateXML(const QList<OneGateLine> &lines, int flow, OneGateKind kind,
    const QString &identification, int year, int month);

// The whole number nearest to the value, an exact half going to the even neighbour.
qint64 OneGateRound(double value);

} // namespace ksb::declarations
