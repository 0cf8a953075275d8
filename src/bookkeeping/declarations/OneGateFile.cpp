/*
 * Builds the declaration in memory as a list of text lines, then joins them with CR LF and encodes
 * them as UTF-8. Flow and kind together pick the report and form codes, and they also decide which
 * fields an item carries. Attribute and element values pass through two small helpers that escape
 * them. The caller gets the bytes back; nothing is written to disk here.
 */
#include "OneGateFile.h"

#include "BTWGenerator.h"

#include <cmath>

namespace ksb::declarations {

// For example 2.5 gives 2, 3.5 gives 4 and 0.4 gives 0, so a weight below half a kilo is reported
// as 0.
qint64 OneGateRound(double value)
{
    // std::nearbyint follows the default rounding mode: to nearest, ties to even.
    return qint64(std::nearbyint(value));
}

QByteArray WriteOneGateXML(const QList<OneGateLine> &lines, int flow, OneGateKind kind,
    const QString &identification, int year, int month)
{
    // Flow is not checked: whatever is not 19 takes the dispatch codes, while the number itself
    // still goes into EXTRF as passed.
    const bool arrivals = flow == 19;
    const bool extended = kind == OneGateKind::Extended;
    const QString reportCode = arrivals ? (extended ? "EX19E" : "EX19S")
                                        : (extended ? "INTRASTAT_X_E" : "INTRASTAT_X_S");
    const QString formCode = arrivals ? (extended ? "EXF19E" : "EXF19S")
                                      : (extended ? "INTRASTAT_X_EF" : "INTRASTAT_X_SF");
    // Both numbers are padded with zeros: year 2025 and month 3 give "2025-03".
    const QString date = QStringLiteral("%1-%2")
                             .arg(year, 4, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'));

    QStringList out;
    const auto attr = [](const QString &name, const QString &value) {
        return QLatin1Char(' ') + name + QLatin1String("=\"") + XmlEscape(value, true)
            + QLatin1Char('"');
    };
    // Both places are filled in a single call, so a value that itself contains "%1" or "%2" is not
    // substituted again. The property name is not escaped and has to be a plain literal.
    const auto dim = [&out](const QString &prop, const QString &value) {
        out << QStringLiteral("<Dim prop=\"%1\">%2</Dim>").arg(prop, XmlEscape(value));
    };

    out << QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>");
    out << QStringLiteral("<DeclarationReport") + attr("xmlns", kNsOneGate) + '>';
    out << QStringLiteral("<Administration>");
    out << QStringLiteral("<From") + attr("declarerType", "KBO") + '>'
            + XmlEscape(identification) + QStringLiteral("</From>");
    out << QStringLiteral("<To>NBB</To>");
    out << QStringLiteral("<Domain>SXX</Domain>");
    out << QStringLiteral("</Administration>");
    const QString report = QStringLiteral("<Report")
        + attr("action", lines.isEmpty() ? "nihil" : "replace") + attr("date", date)
        + attr("code", reportCode) + '>';
    out << report;
    // The start tag is left open here, because it ends in "/>" without lines and in ">" with them.
    const QString data = QStringLiteral("<Data") + attr("close", "true") + attr("form", formCode);
    if (lines.isEmpty()) {
        out << data + QStringLiteral("/>");
    } else {
        out << data + '>';
        for (const OneGateLine &l : lines) {
            out << QStringLiteral("<Item>");
            dim("EXTRF", QString::number(flow));
            dim("EXCNT", l.land.left(2));
            dim("EXTTA", QString::number(l.transactiecode));
            dim("EXREG", QString::number(l.gewest));
            dim("EXTGO", l.goederencode.left(8));
            dim("EXWEIGHT", QString::number(OneGateRound(l.gewicht)));
            dim("EXUNITS", QString::number(OneGateRound(l.ae)));
            dim("EXTXVAL", QString::number(OneGateRound(l.waarde)));
            // Country of origin and partner number belong to dispatches only; an arrivals item
            // leaves both out.
            if (!arrivals) {
                dim("EXCNTORI", l.oorsprong);
                dim("PARTNERID", l.btwnr);
            }
            if (extended) {
                dim("EXTPC", QString::number(l.transport));
                dim("EXDELTRM", l.incoterms.left(3));
            }
            out << QStringLiteral("</Item>");
        }
        out << QStringLiteral("</Data>");
    }
    out << QStringLiteral("</Report>");
    out << QStringLiteral("</DeclarationReport>");
    // The join puts CR LF only between lines, so the last line gets its own.
    return (out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace ksb::declarations
