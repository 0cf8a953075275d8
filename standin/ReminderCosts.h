#pragma once

// What a reminder charges beside the open amounts, by the cost level of its reminder level
// (KSBRAPPM: per cost a kind, a percentage and a minimum):
// - interest and administrative costs "Op totaal bedrag" (kind 0): the percentage of the
//   reminder's open total, that is its overdue receivables less its credit notes and
//   unallocated receipts (nothing when they settle it);
// - interest and administrative costs "Jaarlijks" (kind 1), damages "Jaarlijks" (kind 0):
//   the percentage per year, pro rata over the days each receivable is overdue;
// - damages "Maandelijks" (kind 1): the percentage per month, pro rata over the days.
// Only receivables overdue by at least the run's days bear costs; a cost is at least its
// minimum once something bears it. Each cost is shared out over the receivables that bear
// it (by their amount, or amount times days for the pro-rata kinds), in cents that add up
// to the cost.

#include <vector>

namespace ksb::standin {

struct ReminderCostRates {
    int intrType = 0, akType = 0, svType = 0;
    double intr = 0, intrMin = 0, ak = 0, akMin = 0, sv = 0, svMin = 0;
};

// A line of a reminder: its open amount (negative for a credit) and its days overdue.
struct ReminderCostLine {
    double open = 0;
    int days = 0;
};

struct ReminderLineCharges {
    double intr = 0, ak = 0, sv = 0;
};

// The interest, administrative costs and damages of each line, in the lines' order;
// `minimumDays` is the run's days overdue (1 when the run takes every open receivable).
std::vector<ReminderLineCharges> reminderCharges(const ReminderCostRates &rates,
                                                 const std::vector<ReminderCostLine> &lines, int minimumDays);

} // namespace ksb::standin
