/*
 * Works out the interest, administrative costs and damages of a reminder and divides each over its
 * lines. reminderCharges picks a basis for each cost from its kind and calls charge once per cost;
 * the results are independent and keep the index of the input lines. charge first weighs the lines
 * that bear the cost, then fixes the amount, then splits it by weight.
 */
#include "ReminderCosts.h"

#include <algorithm>
#include <cmath>

namespace ksb::standin {

namespace {

enum class Basis { Total, PerYear, PerMonth };

double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// One cost of the lines: its amount shared out over the lines that bear it.
std::vector<double> charge(Basis basis, double percentage, double minimum, const std::vector<ReminderCostLine> &lines,
                           int minimumDays)
{
    std::vector<double> out(lines.size(), 0.0);
    std::vector<double> weights(lines.size(), 0.0);
    double credits = 0, weight = 0, raw = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ReminderCostLine &l = lines[i];
        if (l.open < 0) {
            credits += l.open;
            continue;
        }
        if (l.open == 0 || l.days <= 0 || l.days < minimumDays)
            continue;
        switch (basis) {
        case Basis::Total: weights[i] = l.open; break;
        // Example: 100 open for 30 days at 10 percent a year adds 100 * 0.10 * 30 / 365, which is
        // 0.82 after rounding.
        case Basis::PerYear: weights[i] = l.open * l.days; raw += l.open * percentage / 100.0 * l.days / 365.0; break;
        case Basis::PerMonth: weights[i] = l.open * l.days; raw += l.open * percentage / 100.0 * l.days * 12.0 / 365.0; break;
        }
        weight += weights[i];
    }
    if (weight <= 0 || (percentage <= 0 && minimum <= 0))
        return out;
    if (basis == Basis::Total) {
        // Nothing is charged on a total that credits settle.
        if (weight + credits <= 0.005)
            return out;
        // Example: lines of 100 and 50 with a credit of -30 at 10 percent cost 12.00, shared as
        // 8.00 and 4.00. The credit lowers the cost but bears none of it.
        raw = (weight + credits) * percentage / 100.0;
    }
    const double amount = std::max(cents(raw), cents(minimum));
    // Each line its share in cents; what rounding leaves goes to the line bearing most.
    double given = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (weights[i] <= 0)
            continue;
        out[i] = cents(amount * weights[i] / weight);
        given += out[i];
        if (weights[i] > weights[largest])
            largest = i;
    }
    // Example: 10.00 over three equal lines gives 3.33 each, and the first becomes 3.34, since the
    // strict comparison keeps the first of equal weights.
    out[largest] = cents(out[largest] + amount - given);
    return out;
}

} // namespace

std::vector<ReminderLineCharges> reminderCharges(const ReminderCostRates &k, const std::vector<ReminderCostLine> &lines,
                                                 int minimumDays)
{
    const auto intr = charge(k.intrType == 1 ? Basis::PerYear : Basis::Total, k.intr, k.intrMin, lines, minimumDays);
    const auto ak = charge(k.akType == 1 ? Basis::PerYear : Basis::Total, k.ak, k.akMin, lines, minimumDays);
    const auto sv = charge(k.svType == 1 ? Basis::PerMonth : Basis::PerYear, k.sv, k.svMin, lines, minimumDays);
    std::vector<ReminderLineCharges> out(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        out[i] = {intr[i], ak[i], sv[i]};
    return out;
}

} // namespace ksb::standin
