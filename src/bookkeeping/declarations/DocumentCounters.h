#pragma once

// The counters of unfinished documents that the creation dialogs of the listings show
// after their pre-check: the total and one per kind of journal, each with an icon
// ("Error_red.svg", "warning_red.svg", "ok_green.svg" or none). The icon's name is kept
// in the label's property "icon".

#include <QGroupBox>

#include <memory>

class QDate;
class TBTWResult;
class TDMForm;

class QLabel;
class QLineEdit;

class TDocumentCounters : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDocumentCounters)
public:
    explicit TDocumentCounters(QWidget *parent = nullptr);

    enum Kind { Totaal, Aankoop, Verkoop, Financieel, Divers };
    void SetCount(Kind kind, int count);
    int Count(Kind kind) const;
    void SetIcon(Kind kind, const QString &name); // empty: no icon
    QString Icon(Kind kind) const;
    // Every counter 0, without icon.
    void Wis();
    // The total of a pre-check: errors and warnings together, with the icon of the worst.
    void ToonTotaal(int errors, int warnings);

    QLineEdit *EDonafgewerkt, *EDaank, *EDverk, *EDfin, *EDdiv;
    QLabel *BMPafgewerkt, *BMPaank, *BMPverk, *BMPfin, *BMPdiv;

private:
    QLineEdit *edit(Kind kind) const;
    QLabel *icon(Kind kind) const;
};

// Whether a declaration is made after its pre-check: at once without findings, else after
// the user confirms ("Een voorlopige <what> opmaken?" with errors, "<what> toch opmaken?"
// with warnings only).
bool MakeDespiteFindings(int caption, int errors, int warnings, const QString &what, QWidget *owner);

// Whether a declaration is made with `errors` unfinished documents left: at once without
// any, else when the user answers Yes to "Er zijn nog <errors> Fout(en)." and the question
// on the next line.
bool MakeWithErrorsLeft(int errors, const QString &question, QWidget *owner);

// The shared wait window ("Controle Documenten") for the length of a pre-check.
class TDocumentCheckWait {
public:
    TDocumentCheckWait();
    ~TDocumentCheckWait();
    TDocumentCheckWait(const TDocumentCheckWait &) = delete;
    TDocumentCheckWait &operator=(const TDocumentCheckWait &) = delete;
};

// The pre-check of the intra-community listing and of the Intrastat declaration: the
// server's check of the documents from `van` to `tot`, a failure reported with
// `failureText`, and the counts per kind of journal shown on `tellers`, each with
// "warning_red.svg" when `flagged` holds for it. Null without a server or an answer.
std::unique_ptr<TBTWResult> ControleerIcDocumenten(TDMForm *dm, const QDate &van, const QDate &tot,
                                                   const QString &failureText, bool (*flagged)(int),
                                                   TDocumentCounters *tellers, QWidget *owner);
