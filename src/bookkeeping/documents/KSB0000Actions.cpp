// The commands of the journals browser that act on documents beside entering them: copy
// or reverse, basic data, removing a matching, moving, numbering and marking documents
// without number, locking, accepting and rejecting with the history, and the ratio
// report. Server refusals are shown with the server's texts; a failure that escapes is
// shown too (also for moves, numbering and marking, so the user knows the work was not
// done), and the list is read again where the command changed it.
#include "KSB0000.h"
#include "KSB0002.h"
#include "KSB0005.h"
#include "KSB0006.h"
#include "KSB0007.h"
#include "KSB0021.h"
#include "KSB1101.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "EditParams.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "UploadApiKey.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// Puts the exception's own text, read as UTF-8, under the given message. The two carriage returns
// leave an empty line between what the user tried and what went wrong.
QString exceptionText(const QString &text, const std::exception &e)
{
    return text + QStringLiteral("\r\r") + QString::fromUtf8(e.what());
}

} // namespace

// Ties each button to its command by name, through one local helper, so that every handler gets
// the same failure reporting. An exception must not leave a Qt slot, because the event loop can't
// carry it on; runReportingFailure stands between the two.
void TKSB0000Form::WireDocumentActions()
{
    const auto wire = [this](const char *name, std::function<void()> action) {
        // A name that isn't in Commands gives null and is skipped, so a button that wasn't built
        // costs only its connection. The action is copied into the slot, which therefore outlives
        // this method, and with the window as context the connection ends when the window does.
        if (QPushButton *b = command(QLatin1String(name)))
            connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    wire("BTNcopydoc", [this] { CopyOrReverseDocument(); });
    wire("BTNedith", [this] { EditBasicData(); });
    wire("BTNdeleteafpunting", [this] { DeleteMatching(); });
    // Both move buttons share one method. The argument decides whether the chosen documents move
    // or just those without number, and it also picks the message texts.
    wire("BTNverplaatsen", [this] { MoveDocuments(1); });
    wire("BTNscan_verplaats", [this] { MoveDocuments(0); });
    wire("BTNscan_GeefDefNummer", [this] { GiveScanNumbers(); });
    wire("BTNscan_setmarkeronpdf", [this] { SetMarkerOnPDF(); });
    wire("BTNlockstatus", [this] { ToggleLock(); });
    wire("BTNaccept", [this] { QuickAccept(); });
    wire("BTNsnelreject", [this] { QuickReject(); });
    wire("BTNreject", [this] { RejectDocument(); });
    wire("BTNacceptdata", [this] { ShowAcceptHistory(); });
    wire("BTNrapport_wg", [this] { RatioReport(); });
    // Two buttons lead to the same command. UpdateCommandStates shows or hides them each by its
    // own name.
    wire("BTNdospeppol", [this] { OpenPeppolDocuments(); });
    wire("BTN2dospeppol", [this] { OpenPeppolDocuments(); });
    wire("BTNuploaddocumenten", [this] { UploadDocuments(); });
    wire("BTNimportother", [this] { ImportFromOtherApplications(); });
    wire("BTNimporteren", [this] { ImportDocuments(); });
}

// Opens the import dialog through the window registry, so this code needs neither its header nor
// its type. Without level 2 or a registered opener nothing happens. The dates and the kind of the
// current selection are handed over as starting values.
void TKSB0000Form::ImportFromOtherApplications()
{
    const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB0004Form"));
    if (KSBLevel < 2 || !opener)
        return;
    // The unique_ptr ends the window with this call. With the browser as its parent alone it would
    // stay in memory until the browser itself closes.
    std::unique_ptr<QWidget> window(opener->create(this));
    auto *dialog = qobject_cast<QDialog *>(window.get());
    // The order of the tests matters: the window must be a dialog, its entry function must exist,
    // and that function must accept the values. If one of them fails, the dialog is destroyed
    // without having been shown.
    if (dialog && opener->entry
        && opener->entry(dialog, QStringLiteral("StelIn"), {EDvandatum->Date(), EDtotdatum->Date(), SelSoortdoc}))
        Presenter::instance().exec(dialog);
    window.reset();
    Reactivate();
    // Runs whatever the dialog's outcome was, since its answer isn't looked at here; imported
    // documents would otherwise stay out of the list until the next read.
    RereadDocuments();
}

// Works for the kinds A and V alone; with F, D or no kind selected it returns without a message.
// Unlike the other registry windows here, this one is shown with show() and so doesn't block the
// browser.
void TKSB0000Form::ImportDocuments()
{
    if (KSBLevel < 2 || (SelSoortdoc != QLatin1String("A") && SelSoortdoc != QLatin1String("V")))
        return;
    const auto *opener = ksb::session::findOpener(QStringLiteral("TIMP1000Form"));
    if (!opener)
        return;
    // Owned by the browser and shown beside it; a new one each time.
    QWidget *window = opener->create(this);
    // After show() the browser, as parent, owns the window. When the entry function is absent or
    // refuses, the window is deleted at once; otherwise a hidden child would be left behind on
    // each click.
    if (opener->entry && opener->entry(window, QStringLiteral("StelIn"), {SelSoortdoc}))
        window->show();
    else
        delete window;
}

// Hands the dialog the fiscal year's number and description with the selected kind and journal.
// The list is not read again afterwards, only Reactivate is called.
void TKSB0000Form::OpenPeppolDocuments()
{
    const auto *opener = ksb::session::findOpener(QStringLiteral("TDOS2000Form"));
    if (!opener)
        return;
    std::unique_ptr<QWidget> window(opener->create(this));
    auto *dialog = qobject_cast<QDialog *>(window.get());
    if (dialog && opener->entry
        && opener->entry(dialog, QStringLiteral("StelInFromKSB"), {BJnr, BJOms, SelSoortdoc, SelDagb}))
        Presenter::instance().exec(dialog);
    window.reset();
    Reactivate();
}

// Reads the key from the server on each click, before the window is created, so a change in the
// rights counts at once. A failed read and a key without upload rights each end with their own
// message and no window.
void TKSB0000Form::UploadDocuments()
{
    ksb::session::TUploadApiKey key;
    try {
        key = ksb::session::ReadUploadApiKey(m_dm->DSConnection());
    } catch (const std::exception &e) {
        MsgError(0, {}, exceptionText(QStringLiteral("Bij inlezen API key"), e), this);
        return;
    }
    const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB0022Form"));
    // A key that doesn't allow uploading and an upload window that isn't registered give the same
    // message, so that text alone doesn't tell which of the two it was.
    if (!key.AllowsUpload() || !opener) {
        MsgError(0, {}, QStringLiteral("Geen API key beschikbaar of geen rechten om documenten te uploaden"), this);
        return;
    }
    std::unique_ptr<QWidget> window(opener->create(this));
    auto *dialog = qobject_cast<QDialog *>(window.get());
    if (dialog && opener->entry
        && opener->entry(dialog, QStringLiteral("StelIn"), {SelSoortdoc, SelDagb, SelScanDagb, key.Key}))
        Presenter::instance().exec(dialog);
    window.reset();
    Reactivate();
}

// Asks in a dialog what to do with the current document and where the result goes, then leaves the
// work to one server call. The From fields hold the four-part key of the source row, the To fields
// what the user chose.
void TKSB0000Form::CopyOrReverseDocument()
{
    if (!HasCurrentRow())
        return;
    TKSB0005Form dialog(m_dm, this);
    dialog.StelIn(RowBjnr(), RowSoortdoc(), RowDagb(), CDSh.FieldByName(QStringLiteral("doc")).AsString().trimmed(),
                  CDSh.FieldByName(QStringLiteral("comm")).AsString(),
                  CDSh.FieldByName(QStringLiteral("bdatum")).AsDateTime());
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    // The dialogs in these commands answer 1 for confirmed; any other answer, closing included,
    // ends the command before the server is asked for anything.
    if (answer != 1)
        return;
    auto par = ksb::datasnap::makeRecord<TCopyDocPar>();
    par->CopyOrTegenBoeken = dialog.SelActie;
    par->BDatum = dialog.EDbdatum->Date();
    par->FromBjnr = RowBjnr();
    par->FromSoortDoc = RowSoortdoc();
    par->FromDagb = RowDagb();
    par->FromVolgnr = RowVolgnr();
    par->ToBjnr = dialog.SelBjnr;
    par->ToDagb = dialog.SelDagb;
    par->ToDoc = dialog.EDdoc->text();
    par->ToRevisie = dialog.EDrevisie->text();
    par->Comm = dialog.MEMOcomm->toPlainText();
    par->DF = dialog.CHBdf->isChecked();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto result = proxy->B_DOC_CopyOfTegenBoeken(par.get());
        // A missing answer counts as a refusal, so success needs both a result and its IsSuccess.
        // The list is read again only in that case, because a refused copy adds no row to show.
        if (result && result->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Documunt succesvol gekopieerd/tegengeboekt !"), this);
            RereadDocuments();
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : kopiëren/tegenboeken mislukt "), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, exceptionText(QStringLiteral("FOUT : kopiëren/tegenboeken niet mogelijk !"), e), this);
    }
}

// Needs a year that can be booked in, level 2 or higher and a current row. The kind then picks the
// dialog: A and V get one, F and D the other, and an unknown kind opens nothing.
void TKSB0000Form::EditBasicData()
{
    if (!BJKanErGeboektWorden || KSBLevel <= 1 || !HasCurrentRow())
        return;
    const QString kind = RowSoortdoc();
    std::unique_ptr<TBasicDataDialog> dialog;
    if (kind == QLatin1String("A") || kind == QLatin1String("V"))
        dialog = std::make_unique<TKSB0021Form>(m_dm, this);
    else if (kind == QLatin1String("F") || kind == QLatin1String("D"))
        dialog = std::make_unique<TKSB0023Form>(m_dm, this);
    if (!dialog)
        return;
    // OpenenDoc loads the document by its key and must return true before the dialog is run. When
    // it returns false the dialog is dropped unseen, and the list is still read again.
    if (dialog->OpenenDoc(RowBjnr(), kind, RowDagb(), RowVolgnr()))
        Presenter::instance().exec(dialog.get());
    dialog.reset();
    Reactivate();
    RereadDocuments();
}

// Removes the matching of the current document after a question. The four-part key is taken from
// the row only once the user has said yes.
void TKSB0000Form::DeleteMatching()
{
    if (!HasCurrentRow())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u deze afpunting wenst te verwijderen ? "), this) != mrYes)
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto result = proxy->B_DOC_D2_DeleteAfpuntingKL(RowBjnr(), RowSoortdoc(), RowDagb(), RowVolgnr());
        if (result && result->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Afunting succesvol verwijderd !"), this);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Verwijderen afpunting niet mogelijk"), result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, exceptionText(QStringLiteral("FOUT : Afpunting verwijderen niet mogelijk !"), e), this);
    }
}

// pSoortCopy 1 moves the chosen documents, 0 only those without number.
void TKSB0000Form::MoveDocuments(int pSoortCopy)
{
    if (SelDagb.isEmpty() || KSBLevel <= 1)
        return;
    const bool scans = pSoortCopy == 0;
    TKSB0002Form dialog(m_dm, this);
    dialog.StelIn(pSoortCopy, BJnr, SelSoortdoc, SelDagb, false);
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    if (answer != 1)
        return;
    if (MsgQuestion(0, {5},
                    scans ? QStringLiteral("Weet u het zeker dat u de geselecteerde SCAN-documenten wenst te verplaatsen ?")
                          : QStringLiteral("Weet u het zeker dat u de geselecteerde documenten wenst te verplaatsen ?"),
                    this)
        != mrYes)
        return;
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    FillDocSel(*sel);
    // The first choice in the dialog narrows the move to the current row: its key replaces the
    // fields FillDocSel may have set, and QRYnr 3 goes with one document. QRYnr 2 goes with the
    // whole selection; BookDocument and BookAllDocuments use the same two values.
    if (dialog.CBsel->currentIndex() == 0 && HasCurrentRow()) {
        sel->QRYnr = 3;
        sel->Bjnr = RowBjnr();
        sel->SoortDoc = RowSoortdoc();
        sel->Dagb = RowDagb();
        sel->Volgnr = RowVolgnr();
    } else {
        sel->QRYnr = 2;
    }
    const QString refusal =
        scans ? QStringLiteral("Verplaatsen SCAN-documenten mislukt !") : QStringLiteral("Verplaatsen Documenten mislukt !");
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            const auto result = proxy->B_DOC_H_Verplaats(dialog.SelBjnr, dialog.SelSoortDoc, dialog.SelDagb,
                                                         dialog.CBbdatum->currentIndex(), dialog.EDbdatum->Date(), scans,
                                                         sel.get());
            // xGood is the number of documents the server moved. With 3 documents without number
            // the user reads "Er werden 3 SCAN-documenten verplaatst !".
            if (result && result->IsSuccess)
                MsgSuccess(1, {},
                           QStringLiteral("Er werden ") + QString::number(result->xGood)
                               + (scans ? QStringLiteral(" SCAN-documenten verplaatst !")
                                        : QStringLiteral(" Documenten verplaatst !")),
                           this);
            else
                MsgErrorEx(1, {}, refusal, result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, refusal, QString::fromUtf8(e.what()), QString(), this);
    }
    // Reached after success, refusal and exception alike, so that the list shows what the server
    // holds and not what was asked for.
    RereadDocuments();
}

// Numbers the documents without number in the current selection, counting on the server from the
// number typed in the dialog. The whole selection goes along; there is no choice for a single row
// here.
void TKSB0000Form::GiveScanNumbers()
{
    if (KSBLevel <= 1 || SelDagb.isEmpty())
        return;
    TKSB1101Form dialog(m_dm, this);
    dialog.ZoekLaatste(SelSoortdoc, SelDagb);
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    bool whole = false;
    // The conversion also does the checking: "0012" gives 12, while an empty field, "12a" or
    // 3000000000, which doesn't fit an int, leaves whole false. The command then ends without a
    // message, just as after a cancel.
    const int start = dialog.EDdocnr->text().trimmed().toInt(&whole);
    if (answer != 1 || !whole)
        return;
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    FillDocSel(*sel);
    const QString refusal = QStringLiteral("Toekennen documentnummers mislukt !");
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            const auto result = proxy->B_DOC_H_SCAN_GiveDocNr(start, sel.get());
            // Success shows no message of its own; the list that is read again below is the
            // answer.
            if (!result || !result->IsSuccess)
                MsgErrorEx(1, {}, refusal, result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, refusal, QString::fromUtf8(e.what()), QString(), this);
    }
    RereadDocuments();
}

// Puts the document numbers on the PDF files of one document or of the whole selection. It changes
// nothing the list is read for here, so the command ends with the message and no new read.
void TKSB0000Form::SetMarkerOnPDF()
{
    if (KSBLevel <= 1 || SelDagb.isEmpty())
        return;
    TKSB0006Form dialog(this);
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    if (answer != 1)
        return;
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    // For a single document the record holds just the key, with no filters from the window, and
    // without a current row the command stops. For the selection FillDocSel comes first and QRYnr
    // after it, so that its value can't be overwritten.
    if (dialog.CBsel->currentIndex() == 0) {
        if (!HasCurrentRow())
            return;
        sel->Bjnr = RowBjnr();
        sel->SoortDoc = RowSoortdoc();
        sel->Dagb = RowDagb();
        sel->Volgnr = RowVolgnr();
        sel->QRYnr = 3;
    } else {
        FillDocSel(*sel);
        sel->QRYnr = 2;
    }
    const QString refusal = QStringLiteral("Plaatsen Documentnummers op PDF documenten !");
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto result = proxy->B_DOC_H_SCAN_SetMarkerOnPDF(sel.get());
        if (result && result->IsSuccess)
            MsgSuccess(1, {},
                       QStringLiteral("Documentnummer(s) geplaatst op ") + QString::number(result->xGood)
                           + QStringLiteral(" document(en)!"),
                       this);
        else
            MsgErrorEx(1, {}, refusal, result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, refusal, QString::fromUtf8(e.what()), QString(), this);
    }
}

void TKSB0000Form::ToggleLock()
{
    if (KSBLevel <= 1 || !HasCurrentRow() || !m_dm)
        return;
    // Turns the lock around from the status in the list: 0 asks for 1, and any other value asks
    // for 0. That status is as old as the last read, so the new read below is needed before a
    // second click can turn it back.
    const int lock = CDSh.FieldByName(QStringLiteral("lockstatus")).AsInteger() == 0 ? 1 : 0;
    m_dm->DocBlokkeren(RowBjnr(), RowSoortdoc(), RowDagb(), RowVolgnr(), lock);
    RereadDocuments();
}

// The shared end of the accept and reject commands: status 1 accepts, -1 rejects, with the reason
// going along as text. It checks level and row itself, so its callers may pass on a click
// directly.
void TKSB0000Form::Accept(int pStatus, const QString &pReason)
{
    if (KSBLevel <= 1 || !HasCurrentRow() || !m_dm)
        return;
    m_dm->DocAccepteren(RowBjnr(), RowSoortdoc(), RowDagb(), RowVolgnr(), pStatus, pReason);
    RereadDocuments();
}

void TKSB0000Form::QuickAccept()
{
    Accept(1, QString());
}

// Rejects without asking for a reason, where RejectDocument opens a dialog for it. To the data
// module the two differ only in the text that goes along.
void TKSB0000Form::QuickReject()
{
    Accept(-1, QString());
}

void TKSB0000Form::RejectDocument()
{
    // Accept makes the same checks, but they are needed here too: otherwise the user could type a
    // reason for a document that can't be rejected.
    if (KSBLevel <= 1 || !HasCurrentRow())
        return;
    TEditParamsForm params(this, QStringLiteral("Document Weigeren"));
    params.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    params.SetBounds(520, 100, 5);
    params.CreateGroup(QStringLiteral("comm"), QString());
    // The group name "comm" and the parameter name "reden" are the keys by which GetValue finds
    // the text below. Rename them in both places together.
    params.AddMemoParam(QStringLiteral("comm"), QStringLiteral("reden"), QStringLiteral("Reden :"), 350, nullptr, 150);
    const int answer = Presenter::instance().exec(&params);
    Reactivate();
    if (answer != 1)
        return;
    Accept(-1, params.GetValue(QStringLiteral("comm"), QStringLiteral("reden")).AsString());
}

void TKSB0000Form::ShowAcceptHistory()
{
    if (KSBLevel <= 1 || !HasCurrentRow() || !m_dm)
        return;
    // The document is shown as number and revision in one text, each trimmed first so that no
    // padding comes between them: "00000123 " and "B " give "00000123B". The history is only
    // looked at, so no new read follows.
    m_dm->DocAcceptData(RowBjnr(), RowSoortdoc(), RowDagb(),
                        CDSh.FieldByName(QStringLiteral("doc")).AsString().trimmed()
                            + CDSh.FieldByName(QStringLiteral("revisie")).AsString().trimmed(),
                        RowVolgnr());
}

// Asks for a period and submits the report as a background job, so the browser stays usable. The
// callback is empty: nothing in this window waits for the report or changes when it is done.
void TKSB0000Form::RatioReport()
{
    TKSB0007Form dialog(this);
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    if (answer != 1)
        return;
    auto pars = ksb::datasnap::makeRecord<TRPars>();
    pars->RToestand = QString();
    pars->RNaam = QStringLiteral("Rapport_Verhoudingsgetal");
    // The moment is turned into text here, at submission, so the report carries the time it was
    // asked for even when the job runs later.
    pars->RDatum = ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                            ksb::rtl::toDateTime(QDateTime::currentDateTime()));
    pars->RDossierOms = DossierNaam;
    pars->RSoort = 5;
    pars->RType = 1;
    pars->MSoort = 0;
    pars->RNr = 7;
    pars->Par1S = DefaultMunt;
    pars->Par2S = SelDagb;
    pars->Par1D = dialog.EDvan->Date();
    pars->Par2D = dialog.EDtot->Date();
    if (m_dm && m_dm->BGJobs)
        m_dm->BGJobs->AddBGMethod2(pars.get(), {});
}
