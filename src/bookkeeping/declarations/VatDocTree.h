#pragma once

// The tree of the VAT documents hub, built from the dossier's VAT duties: per calendar
// year the periods that have documents due, and per period the documents. Pure: the
// window turns it into tree entries and fills them with what the server holds.

#include <QDate>
#include <QString>
#include <QVector>

namespace ksb::declarations {

// Document kinds of the hub, as TBTWDoc::Soort.
enum VatDocKind { KindClientListing = 0, KindIcListing = 1, KindVatReturn = 2, KindSettlement = 3 };

// One row of the dossier's VAT duties: from and to dates, the VAT-return and IC-listing
// intervals (0 none, 1 monthly, 2 quarterly) and the client-listing duty (1 due).
struct VatDuty {
    QDate van, tot;
    int btwa = 0, icl = 0, btwl = 0;
};

struct VatPeriodNode {
    int year = 0;
    int kw = 0;  // 1 to 12 a month, 31 to 34 a quarter
    int key = 0; // year * 100 + kw
    QVector<int> kinds; // the documents due, in the order they are shown
};

struct VatYearNode {
    int year = 0;
    QVector<VatPeriodNode> periods;
};

// The years, periods and documents for the shown range van..tot; settlements says that
// every VAT-return period also gets a settlement.
QVector<VatYearNode> BuildVatDocTree(const QVector<VatDuty> &duties, const QDate &van, const QDate &tot,
                                     bool settlements);

// The key that joins an entry and the server's row: "BTWA", "BTWAF" or "ICL" with the
// four-digit year and two-digit period, or "BTWL" with the year.
QString VatDocKey(int kind, int year, int kw);

// The period code for a month: the month itself, or its quarter 31 to 34.
int VatPeriodCode(int month, bool quarterly);

// "Januari" .. "December" for 1 to 12, "1° Kwartaal" .. "4° Kwartaal" for 31 to 34.
QString VatPeriodName(int kw);

// The documents read for the range: from the first day of van's month to the last day of
// tot's month.
QDate VatRangeStart(const QDate &van);
QDate VatRangeEnd(const QDate &tot);

} // namespace ksb::declarations
