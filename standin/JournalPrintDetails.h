#pragma once

// The details a journal print shows under a document's booking lines when its dialog asks
// for them ("Afdrukken Intrastat gegevens", "Afdrukken Hoeveelheden", "Afdrukken
// Analytische boekingen"): each read as the entry window reads that detail of a line.

#include <QSqlDatabase>
#include <QString>

namespace ksb::standin {

class ReportWriter;
struct DocKey;

struct JournalDetailsAsked {
    bool intrastat = false, quantities = false, analytic = false;
    bool any() const { return intrastat || quantities || analytic; }
};

// Writes the asked details of document `key` in the journal print's columns (document,
// date, account, description, status, debit, credit, total).
void printDocumentDetails(ReportWriter &w, QSqlDatabase db, int dossier, const DocKey &key,
                          const JournalDetailsAsked &asked, const QString &format);

} // namespace ksb::standin
