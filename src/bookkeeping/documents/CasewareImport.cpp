/*
 * Turns the bytes of an export into booking lines, groups those into journal entries and words the
 * comment of an entry. Dates and amounts go through two strict helpers that throw with the line
 * number, so one bad field ends the reading and no partial list comes back. The three public
 * functions are called in that order and keep no state between calls.
 */
#include "CasewareImport.h"

#include "Format.h"
#include "Windows1252.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace ksb::documents {

namespace {

// "03/15/2024" is read as month 3, day 15, year 2024. A text that is too short leaves an empty
// piece, which fails as a number.
TDateTime readDate(const QString &text, int lineNo)
{
    // Month in characters 1-2, day in 4-5, year in 7-10; the separators are not checked.
    bool okM = false, okD = false, okY = false;
    const int month = text.mid(0, 2).trimmed().toInt(&okM);
    const int day = text.mid(3, 2).trimmed().toInt(&okD);
    const int year = text.mid(6, 4).trimmed().toInt(&okY);
    const QDate date(year, month, day);
    if (!okM || !okD || !okY || !date.isValid())
        throw CasewareError(QStringLiteral("Ongeldige datum op lijn %1 : '%2'").arg(lineNo).arg(text));
    return ksb::rtl::dateToDateTime(date);
}

double readAmount(const QString &text, int lineNo)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw CasewareError(QStringLiteral("Ongeldig bedrag op lijn %1 : '%2'").arg(lineNo).arg(text));
    return v;
}

} // namespace

QList<CasewareLine> readCasewareLines(const QByteArray &bytes)
{
    // "\r\n" stands first so that it counts as one break; as two it would leave an empty piece,
    // and the reading stops at a blank line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList textLines = ksb::rtl::decodeWindows1252(bytes).split(lineBreak);
    QList<CasewareLine> out;
    // A file that ends with a line break has an empty last piece: the end, as a blank line.
    for (int i = 2; i < textLines.size(); ++i) {
        const QString &text = textLines[i];
        if (text.trimmed().isEmpty())
            break;
        // Only fields closed by a tab count: what follows the last tab is dropped.
        QStringList fields = text.split(u'\t');
        fields.removeLast();
        CasewareLine l;
        l.lineNo = i + 1;
        // Beyond the last closed column this gives an empty text. The date and the amount are
        // guarded by the column count instead, since an empty text would make their helpers throw.
        const auto field = [&fields](int column) { return fields.value(column - 1); };
        l.doc = field(1);
        l.brs = field(3);
        l.brsOms = field(4);
        l.comm = field(6);
        if (fields.size() >= 7)
            l.bdatum = readDate(field(7), l.lineNo);
        if (fields.size() >= 8)
            l.bedrag = readAmount(field(8), l.lineNo);
        l.adjType = field(9);
        out << l;
    }
    return out;
}

// Only the entry added last is compared, so the numbers 1, 1, 2, 1 give three entries.
QList<CasewareEntry> casewareEntries(const QList<CasewareLine> &lines)
{
    QList<CasewareEntry> out;
    for (const CasewareLine &l : lines) {
        if (out.isEmpty() || out.last().doc != l.doc) {
            CasewareEntry e;
            e.doc = l.doc;
            e.comm = l.comm;
            e.adjType = l.adjType;
            e.bdatum = l.bdatum;
            out << e;
        }
        out.last().sum += l.bedrag;
        out.last().lines << l;
    }
    return out;
}

QString casewareDocComment(const CasewareEntry &entry)
{
    bool ok = false;
    const double n = entry.doc.trimmed().toDouble(&ok);
    QString number = entry.doc;
    if (ok && std::isfinite(n)) {
        // Thousands grouped and no decimals; every separator written as ".".
        number = ksb::rtl::FormatFloat(QStringLiteral("#,##0"), n);
        number.replace(u',', u'.').replace(u' ', u'.');
    }
    return entry.adjType + number + QStringLiteral(" : ") + entry.comm;
}

} // namespace ksb::documents
