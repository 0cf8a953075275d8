#pragma once

// Checks of window layouts shared by the documents' window tests.

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// Whether a total stands under a column of the lines grid: its right edge on the column's,
// within a pixel.
inline ::testing::AssertionResult standsUnder(const QWidget *label, const QTableView *grid, int column)
{
    const QHeaderView *header = grid->horizontalHeader();
    const int columnRight = grid->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(column)
                                                                     + header->sectionSize(column), 0))
                                .x();
    const int labelRight = label->mapToGlobal(QPoint(label->width(), 0)).x();
    if (!label->isVisible() || std::abs(columnRight - labelRight) > 1)
        return ::testing::AssertionFailure() << label->objectName().toStdString() << " ends at " << labelRight
                                             << ", column " << column << " at " << columnRight;
    return ::testing::AssertionSuccess();
}
