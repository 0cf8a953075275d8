#pragma once

// What an investment has to be depreciated by up to a date, per method. Pure: no
// database, so the figures of a run are tested on their own.
//
// The depreciable base B is the amount minus the residual value. Methods:
//   0 linear per day:   B x d / N, N the days from start to end date inclusive, d those up to T;
//   1 linear per month: B x m / duration, m the whole months from the start's month ended by T;
//   2, 3 degressive per day / per month: a life of n years (months to the day after the end
//     date, or the duration, / 12), rate r = min(2 / n, 40 %) and linear share L = B / n; per
//     fiscal year A = min(V, max(r x V, L)) with V what is left, the first year pro rata
//     (its days over the year's days, or its months over 12); up to T: the ended years'
//     amounts plus the current year's share (days or months elapsed over those it has).
// Method 4 (own method) is booked by hand and has no figure here.

#include <QDate>
#include <QString>

#include <optional>

namespace ksb::standin {

struct DepreciationPlan {
    int methode = 0;
    double bedrag = 0;
    double restwaarde = 0;
    QDate start;
    QDate einde;      // methods 0 and 2
    int duurtijd = 0; // months, methods 1 and 3
    // The first day of any fiscal year of the dossier; fiscal years follow each other in
    // spans of twelve months from it.
    QDate yearStart;
};

struct DepreciationFigure {
    double total = 0; // what is depreciated in all up to the date, unrounded
    QString error;    // why the plan has no figure (a life below one day or month)
    bool ok() const { return error.isEmpty(); }
};

// The total depreciation of the plan up to and including `upTo`; 0 before the start.
DepreciationFigure depreciatedUpTo(const DepreciationPlan &plan, const QDate &upTo);

// The last day of that month.
QDate monthEnd(int year, int month);

} // namespace ksb::standin
