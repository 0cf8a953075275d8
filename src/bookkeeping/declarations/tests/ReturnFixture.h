#pragma once

// The demo dossier of DemoDossierFixture (dossier 1 "Demo BV" is a mixed taxable person)
// with the dossier's and the year's VAT parameters read, the check texts in a Par folder
// and the declaration windows registered. The demo holds two returns of this year: 1
// (June, made) and 2 (fourth quarter, checked, with a deduction ratio).

#include "DemoDossierFixture.h"

#include <QMap>

#include <memory>

class QDate;
class QTreeWidgetItem;
class TKSB3020Form;
class TKSB3500bForm;

class ReturnFixture : public DemoDossierFixture {
protected:
    void setClientState() override;
    void readParameters() override;

    void exec(const QString &sql, const QVariantList &values = {});
    void bookFixedReturns();
    // The editor opened on a return as the documents hub opens it (flags from the store).
    std::unique_ptr<TKSB3020Form> openReturn(int volgnr);

    // The hub's key of a period's entry of this year ("BTWA" return, "ICL" IC listing, ...).
    static QString hubKey(const char *kind, int kw);
    // Selects the hub's entry of the key as a user clicks it.
    QTreeWidgetItem *selectInHub(TKSB3500bForm &w, const QString &key);
    // Makes the period's return ("BTWA", dialog "KSB3010Form") or IC listing ("ICL",
    // "KSB3301Form") through the hub's add button and its dialog, checked first as a user
    // does, and waits until the job's callback shows it made. `statusChoice` 0 counts the
    // definitively booked documents, 1 all of them.
    bool makeThroughTheHub(TKSB3500bForm &w, const char *kind, const char *dialog, int kw, int statusChoice = 0);
    // The sums per VAT grid of the documents booked between the dates (of one relation when
    // klnr is given); grids that sum to nothing are left out.
    QMap<QString, double> bookedGrids(const QDate &from, const QDate &to, const QString &klnr = {});
    // The grids the end-to-end quarter's documents add: purchases of 1,000 at 21 % and 500
    // at 6 %, a sale of 2,000 at 21 % and 1,000 at 6 %, a sales credit note of 300 at 21 %
    // and an intra-community supply of 1,500.
    static const QMap<QString, double> &quarterDocumentsGrids();
    // `sums` with `added` added grid by grid, to the cent.
    static QMap<QString, double> addedTo(QMap<QString, double> sums, const QMap<QString, double> &added);
    // The first quarter declared through the hub: its return made holds exactly `expected`,
    // is checked and written to a file that states the `added` grids and that the schema
    // takes; the IC listing made next holds `icSupplied` for the Dutch customer 000001/000.
    void declareFirstQuarter(TKSB3500bForm &w, const QMap<QString, double> &expected,
                             const QMap<QString, double> &added, double icSupplied);
};

// The first sheet inside a written workbook.
inline const QString kSheet1 = QStringLiteral("xl/worksheets/sheet1.xml");
