/*
 * Edits the amounts and the comment of one journal line. StelIn stores the key and the number of
 * decimals and calls LeesLijn, which fetches the line and unlocks the fields that may change. Each
 * change of an amount runs ControleBedragen, which sets the state of Ok. Save repeats that check
 * and passes on to BewaarLijn, which nets debit and credit to one side and sends the record.
 * LijnGelezen ties reading to saving: without a successful read nothing can be stored.
 */
#include "KSB0111.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "DocumentRules.h"
#include "KSB500Objects.h"
#include "Marshal.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TKSB0111Frame::TKSB0111Frame(TDMForm *dm, QWidget *owner) : TKSBDocFrame(dm, owner)
{
    setObjectName(QStringLiteral("KSB0111Frame"));
    auto *g = new QGridLayout(this);
    auto *title = new QLabel(QStringLiteral("Wijzigen Boekingslijn"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    EDbrs = new QLineEdit(this);
    EDbrs->setObjectName(QStringLiteral("EDbrs"));
    EDoms = new QLineEdit(this);
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDbrs->setEnabled(false);
    EDoms->setEnabled(false);
    EDdbdoc = makeAmount("EDdbdoc", 2);
    EDcrdoc = makeAmount("EDcrdoc", 2);
    MEMOcomm = new QPlainTextEdit(this);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    BTNok = makeButton("BTNok", QStringLiteral("Ok (F12)"));
    BTNannuleren = makeButton("BTNannuleren", QStringLiteral("Annuleren"));
    g->addWidget(title, 0, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Rek.Nr"), this), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Omschrijving"), this), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Debet"), this), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Credit"), this), 1, 3);
    g->addWidget(EDbrs, 2, 0);
    g->addWidget(EDoms, 2, 1);
    g->addWidget(EDdbdoc, 2, 2);
    g->addWidget(EDcrdoc, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Commentaar"), this), 3, 0);
    g->addWidget(MEMOcomm, 4, 0, 1, 4);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    buttons->addStretch();
    g->addLayout(buttons, 2, 4, 3, 1);
    g->setColumnStretch(1, 1);
    setFixedHeight(241);

    // textChanged also fires when LeesLijn clears or fills the fields. LijnGelezen is still false
    // then, so Ok stays disabled until the line is in.
    for (QLineEdit *e : {EDdbdoc, EDcrdoc}) {
        connect(e, &QLineEdit::textChanged, this, [this] { ControleBedragen(); });
        connect(e, &QLineEdit::editingFinished, this, [this] { ControleBedragen(); });
    }
    connectOkCancel(BTNok, BTNannuleren);
}

// A line that could not be read still returns true, with the fields empty and locked; false means
// that an exception was caught.
bool TKSB0111Frame::StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2, const QString &pDocMunt, int pDocDec)
{
    try {
        CurrBjnr = pBjnr;
        CurrSoortDoc = pSoortDoc;
        CurrDagb = pDagb;
        CurrVolgnr = pVolgnr;
        CurrLynnr = pLynnr;
        CurrLynnr2 = pLynnr2;
        CurrDocMunt = pDocMunt;
        CurrDocDec = pDocDec;
        LeesLijn();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TKSB0111Frame::LeesLijn()
{
    CDSd2.Close();
    LijnGelezen = false;
    // Nothing of a previous line may be saved for this one.
    for (QLineEdit *e : {EDbrs, EDoms, EDdbdoc, EDcrdoc})
        e->clear();
    MEMOcomm->clear();
    // Locked before the request, so that every early return below leaves a frame in which nothing
    // can be typed or saved.
    EDdbdoc->setEnabled(false);
    EDcrdoc->setEnabled(false);
    MEMOcomm->setEnabled(false);
    BTNok->setEnabled(false);
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_D2_Get(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr, CurrLynnr2,
                                    QStringLiteral("B"), 0, -1, -1, false, result);
    if (!result || !result->IsSuccess || !sets)
        return;
    if (auto *src = sets->GetDataSet(QStringLiteral("DOCD2")))
        CDSd2.AppendData(*src);
    // The key must give exactly one row; none or several count as not read.
    if (!CDSd2.Active() || CDSd2.RecordCount() != 1)
        return;
    CDSd2.First();
    const auto f = [this](const char *n) { return CDSd2.FieldByName(QLatin1String(n)); };
    // Not a parameter of StelIn: this number comes from the row itself and goes back with the
    // update.
    CurrVolgnr2 = f("volgnr2").AsInteger();
    EDbrs->setText(f("brs").AsString().trimmed());
    EDoms->setText(f("oms").AsString().trimmed());
    const auto show = [this](double v) { return QString::number(RoundDec(v, CurrDocDec), 'f', CurrDocDec); };
    EDdbdoc->setText(show(f("dbdoc").AsFloat()));
    EDcrdoc->setText(show(f("crdoc").AsFloat()));
    MEMOcomm->setPlainText(f("comm").AsString());
    MEMOcomm->setEnabled(true);
    LijnGelezen = true;
    // Either flag set to J locks both amounts, while the comment stays editable. The locked
    // amounts are still checked and sent on saving.
    const bool settled = f("klafp").AsString().trimmed() == QLatin1String("J")
                         || f("brsafp").AsString().trimmed() == QLatin1String("J");
    EDdbdoc->setEnabled(!settled);
    EDcrdoc->setEnabled(!settled);
    // Needed after LijnGelezen becomes true, since the checks triggered by filling the fields ran
    // while it was false.
    ControleBedragen();
}

// A disabled widget cannot take the focus, so the comment comes first when the amounts are locked.
QWidget *TKSB0111Frame::FirstField() const
{
    return EDdbdoc->isEnabled() ? static_cast<QWidget *>(EDdbdoc) : MEMOcomm;
}

void TKSB0111Frame::ControleBedragen()
{
    double db = 0, cr = 0;
    const bool numbers = ksb::documents::ParseTypedAmount(EDdbdoc->text(), db)
                         && ksb::documents::ParseTypedAmount(EDcrdoc->text(), cr);
    // Exactly one side must be non-zero: 100 and 0 passes, 0 and 0 or 100 and 40 does not.
    BTNok->setEnabled(LijnGelezen && numbers && ((db == 0) != (cr == 0)));
}

bool TKSB0111Frame::BewaarLijn()
{
    auto line = ksb::datasnap::makeRecord<TDOCd2>();
    line->Bjnr = CurrBjnr;
    line->SoortDoc = CurrSoortDoc;
    line->Dagb = CurrDagb;
    line->Volgnr = CurrVolgnr;
    line->Lynnr = CurrLynnr;
    line->Lynnr2 = CurrLynnr2;
    line->Volgnr2 = CurrVolgnr2;
    const double db = amountOf(EDdbdoc), cr = amountOf(EDcrdoc);
    // Nets both amounts to one side. Debit 100 with credit 0 gives DBDoc 100; debit -50 with
    // credit 0 takes the else branch, 0 - (-50), and gives CRDoc 50.
    if (cr < db) {
        line->DBDoc = RoundDec(db - cr, CurrDocDec);
        line->CRDoc = 0;
    } else {
        line->CRDoc = RoundDec(cr - db, CurrDocDec);
        line->DBDoc = 0;
    }
    // Signed amount with credit positive: debit 100 gives -100, credit 75 gives 75.
    line->Bedrag = RoundDec(cr - db, CurrDocDec);
    line->Comm = MEMOcomm->toPlainText();
    // Without a connection the result is false and no message appears; a refusal below does show
    // one.
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return false;
    const auto result = proxy->B_DOC_D2_Update(1, line.get());
    if (!result || !result->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("Boekingslijn kon niet worden gewijzigd"), result.get(), this);
        return false;
    }
    return true;
}

bool TKSB0111Frame::Save()
{
    // The frame stays open with the input when the amounts do not pass or the server
    // refused the line.
    ControleBedragen();
    // The server is called only if the check left Ok enabled, so an amount that does not parse is
    // not sent.
    return BTNok->isEnabled() && BewaarLijn();
}
