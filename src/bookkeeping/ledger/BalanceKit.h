#pragma once

// What the balance-structure windows share: the display texts of kinds, types and line
// actions, a grid model that shows such texts in place of stored codes, the buttons and
// the size and scale rules of their windows.

#include "MemTable.h"
#include "TableModel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>

class QDialog;
class QLineEdit;
class QRadioButton;
class TQVCalendar;
class QPushButton;
class QTableView;
class QWidget;

namespace ksb::balance {

// "I" "Interne Structuur", "M" "Zelfgemaakte Structuur", else empty.
QString structureKindText(const QString &soort);
// "B" "Boekhoudbalans", "A" "Analytische Balans", else empty.
QString balanceTypeText(const QString &btype);
// The texts of the line actions 0 to 6 and of the sections 0 to 3.
const QStringList &actionTexts();
const QStringList &sectionTexts();

// A grid model whose listed columns show a text computed from the row (0-based) in
// place of the stored value.
class DisplayModel : public ksb::memtable::TableModel {
public:
    using Text = std::function<QString(const ksb::memtable::TFDMemTable &, int row)>;
    DisplayModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns, QObject *parent);
    void setText(int column, Text text) { m_texts[column] = std::move(text); }
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::map<int, Text> m_texts;
};

// The value of column `name` in visible row `row` (null when the table lacks it).
QVariant cell(const ksb::memtable::TFDMemTable &t, int row, const QString &name);

bool hasRow(const ksb::memtable::TFDMemTable &t);
// The open dossier's data may be changed by the user's bookkeeping level.
bool mayChange();

QPushButton *textButton(const char *name, const QString &text);
QPushButton *roundButton(const char *name, const char *icon, const QString &hint);
// A read-only row-selecting grid over the model, styled.
QTableView *grid(const char *name, ksb::memtable::TableModel *model);
// Puts the table's cursor on the grid's current row and back.
void followGrid(QTableView *grid, ksb::memtable::TFDMemTable &table, std::function<void()> rowChanged);
void showCurrent(QTableView *grid, const ksb::memtable::TFDMemTable &table);

// The addition that generated periods get, as the period generation takes it: "Jaar "
// gives kind 1 (the year), "Andere :" kind 0 with a blank and the trimmed text, "Geen"
// kind 0 and no text.
std::pair<int, QString> periodAddition(const QRadioButton *jaar, const QRadioButton *andere, const QLineEdit *text);

// A date field of the usual size (scaled), showing today.
TQVCalendar *dateField(const char *name);

// Sizes the window to the design size times the user scale and centres it on the screen.
void sizeAndCentre(QWidget *window, int width, int height);

} // namespace ksb::balance
