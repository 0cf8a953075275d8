// The commands of the journals browser that carry a document through its life, and the
// rules that enable them.
#include "KSB0000.h"
#include "KSB0100.h"
#include "KSB0201.h"
#include "KSB0202.h"

#include "AGSMThread.h"
#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "KSB0001.h"
#include "KSB1101.h"
#include "KSB1103.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace ClientVar;
using ksb::ui::Presenter;

namespace {

// The kinds A and V take one path through checking, adding and opening, F and D the other. A kind
// outside both groups, the empty one included, matches neither test.
bool isAV(const QString &kind)
{
    return kind == QLatin1String("A") || kind == QLatin1String("V");
}

bool isFD(const QString &kind)
{
    return kind == QLatin1String("F") || kind == QLatin1String("D");
}

// Gives an empty text for a missing result, so the caller can put it in a message without a test
// of its own.
QString resultText(const TResult *r)
{
    return r ? r->ExtMss : QString();
}

} // namespace

// The row's key has four parts, year, kind, journal and sequence number, and the server calls for
// one document take all four. These readers need a current row, so callers test HasCurrentRow
// first.
int TKSB0000Form::RowBjnr() const
{
    return CDSh.FieldByName(QStringLiteral("bjnr")).AsInteger();
}
QString TKSB0000Form::RowSoortdoc() const
{
    // Trimmed because the kind is compared with exactly "A", "V", "F" or "D"; padding from the
    // dataset would make each of those comparisons fail.
    return CDSh.FieldByName(QStringLiteral("soortdoc")).AsString().trimmed();
}
QString TKSB0000Form::RowDagb() const
{
    return CDSh.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
}
int TKSB0000Form::RowVolgnr() const
{
    return CDSh.FieldByName(QStringLiteral("volgnr")).AsInteger();
}

// Takes a snapshot of everything the rules for the commands depend on. The rules themselves work
// on this plain record, without reaching into controls or datasets, so a new condition needs a
// field here as well as a rule there.
ksb::documents::TCommandInput TKSB0000Form::CommandInput() const
{
    ksb::documents::TCommandInput in;
    in.level = int(KSBLevel);
    in.kind = SelSoortdoc;
    in.journalSelected = !SelDagb.isEmpty();
    in.dtype = SelDType;
    in.hasScanJournal = !SelScanDagb.isEmpty();
    in.overview = CurrViewLevel == TViewLevel::vlOverview;
    in.tableOpen = CDSh.Active();
    in.hasRow = HasCurrentRow();
    // The fields of the row are read only when there is one. Without a row the record keeps its
    // initial values, and hasRow tells the rules not to count on them.
    if (in.hasRow) {
        in.rowKind = RowSoortdoc();
        in.rowStatus = CDSh.FieldByName(QStringLiteral("status")).AsInteger();
        in.rowLock = CDSh.FieldByName(QStringLiteral("lockstatus")).AsInteger();
        // "*SCAN*" in the number field marks a document that has no number yet; OpenDocument tests
        // for the same text.
        in.rowIsScan = CDSh.FieldByName(QStringLiteral("doc")).AsString().trimmed() == QLatin1String("*SCAN*");
    }
    in.yearClosed = BJAfgesloten;
    in.yearBookable = BJKanErGeboektWorden;
    in.btwDossierSoort = BTWDossierSoort;
    // The entry windows and the viewer are reached through functions that may not have been set.
    // An empty one becomes false here, so the rules can keep its button off instead of offering a
    // click without effect.
    const auto &windows = TDMForm::DocumentWindows();
    in.canOpenAV = bool(windows.BrowseAankoopVerkoop);
    in.canOpenFD = bool(windows.BrowseFinancieelDivers);
    in.canViewScan = bool(windows.DocumentViewer);
    in.canOpenPeppol = ksb::session::hasOpener(QStringLiteral("TDOS2000Form"));
    in.canImportOther = ksb::session::hasOpener(QStringLiteral("TKSB0004Form"));
    in.canOpenImports = ksb::session::hasOpener(QStringLiteral("TIMP1000Form"));
    in.canAddFD = true; // the new statement and entry dialogs are part of this library
    return in;
}

// Brings buttons, lock text and tabs in line with the rules, from a fresh snapshot on each call.
// It changes controls only and reads nothing from the server, so it can be called after any change
// of selection or row.
void TKSB0000Form::UpdateCommandStates()
{
    const auto states = ksb::documents::CommandStates(CommandInput());
    for (const QString &name : ksb::documents::CommandControls()) {
        QPushButton *b = command(name);
        if (!b)
            continue;
        // Every listed command is switched on or off, but just the three named below can also
        // disappear. A hidden entry for another command would have no effect here.
        b->setEnabled(states.enabled.contains(name));
        if (name == QLatin1String("BTN2dospeppol") || name == QLatin1String("BTNdospeppol")
            || name == QLatin1String("BTNuploaddocumenten"))
            b->setVisible(!states.hidden.contains(name));
    }
    // An empty text means the rules have nothing to say about the lock, and the button keeps the
    // caption it had.
    if (!states.lockText.isEmpty())
        command(QStringLiteral("BTNlockstatus"))->setText(states.lockText);
    for (QWidget *tab : {TABscan, TABrapporten}) {
        const int index = TCselectie->indexOf(tab);
        const bool hide = states.hiddenTabs.contains(tab->objectName());
        // The standard tab is brought forward before the current one is hidden. Otherwise Qt would
        // pick the next page itself, and the user could land on any neighbour.
        if (hide && TCselectie->currentIndex() == index)
            TCselectie->setCurrentWidget(TABstandaard);
        if (tab == TABscan && KSBLevel <= 1 && !hide)
            continue; // a viewer's scan tab stays as the window was created
        TCselectie->setTabVisible(index, !hide);
    }
    // The tab widget does not tell its window that its pages changed: the window's minimum
    // size is measured again, so it can be made as narrow as the pages shown allow.
    TCselectie->updateGeometry();
    // Goes from the inside out: the panel's layout is settled first, then the panel reports its
    // new size, and the window's layout uses that last. In the other order the window would still
    // measure with the old size.
    PANELscale->layout()->activate();
    PANELscale->updateGeometry();
    layout()->activate();
}

// The add button's way in: it needs level 2, a kind and a journal, and then goes by kind. For A
// and V the user is asked for the number first.
void TKSB0000Form::AddDocument()
{
    if (KSBLevel <= 1 || SelSoortdoc.isEmpty() || SelDagb.isEmpty())
        return;
    if (isAV(SelSoortdoc))
        AddPurchaseSalesDocument(true);
    else if (SelSoortdoc == QLatin1String("F"))
        AddFinancialDocument();
    else if (SelSoortdoc == QLatin1String("D"))
        AddMiscDocument();
}

// The entry windows call this through the callback that OpenDocument gives them, to go on with a
// next document. For A and V it differs from AddDocument in asking no number, so entry isn't
// interrupted; F and D still show their dialog.
void TKSB0000Form::CreateNextDocument()
{
    if (isAV(SelSoortdoc))
        AddPurchaseSalesDocument(false);
    else if (SelSoortdoc == QLatin1String("F"))
        AddFinancialDocument();
    else if (SelSoortdoc == QLatin1String("D"))
        AddMiscDocument();
}

// Inserts an empty document on the server, reads the list again and opens the new row. The order
// is fixed: OpenAddedDocument looks in the list, so the row must have been read before it is
// searched.
void TKSB0000Form::AddPurchaseSalesDocument(bool pAskNumber)
{
    // Both stay empty when no number is asked, and the header is then inserted without one.
    QString number, revision;
    if (pAskNumber) {
        TKSB1101Form dialog(m_dm, this);
        dialog.ZoekLaatste(SelSoortdoc, SelDagb);
        const int answer = Presenter::instance().exec(&dialog);
        Reactivate();
        if (answer != 1)
            return;
        number = dialog.EDdocnr->text();
        revision = dialog.EDrevisie->text();
    }
    // Keeps the remembered booking date inside the current period. With a period from January to
    // March, a date in April or in the December before is replaced by WerkDatum, while 31 March
    // itself stays. The variable is shared, so the corrected date also holds for the next
    // document.
    if (LaatsteBoekDatum < AktPerVanDatum || LaatsteBoekDatum > AktPerTotDatum)
        LaatsteBoekDatum = WerkDatum;
    auto header = ksb::datasnap::makeRecord<TDOCh>();
    header->Bjnr = BJnr;
    header->SoortDoc = SelSoortdoc;
    header->Dagb = SelDagb;
    header->Doc = number;
    header->Revisie = revision;
    // A new document starts with all four dates equal to the booking date.
    header->BDatum = header->FDatum = header->LDatum = header->VDatum = LaatsteBoekDatum;
    header->Munt = DefaultMunt.isEmpty() ? QStringLiteral("EUR") : DefaultMunt;
    // Rate 1 belongs with the default currency set just above, with EUR when the dossier has none.
    header->Koers = 1;
    header->FC = SelDType == 2 ? QStringLiteral("C") : QStringLiteral("F");
    const int volgnr = InsertDocument(*header);
    if (volgnr == 0)
        return;
    RereadDocuments();
    OpenAddedDocument(BJnr, SelSoortdoc, SelDagb, volgnr);
}

// Hides both ways of failing, a refusal and an exception, behind one value: callers test for 0 and
// stop, without showing a message themselves. A sequence number from the server is therefore taken
// to be other than 0.
int TKSB0000Form::InsertDocument(TDOCh &header)
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return 0;
    const QString refusal = QStringLiteral("Document kon niet worden toegevoegd ");
    try {
        const auto result = proxy->B_DOC_H_Insert(&header, nullptr, false);
        if (!result || !result->IsSuccess) {
            MsgErrorEx(1, {}, refusal, result.get(), this);
            return 0;
        }
        // The sequence number comes back in a floating-point field. Rounding gives 42 for
        // 41.9999999, where a plain cast would cut it down to 41 and the wrong document would be
        // looked up.
        return int(std::lround(result->DPar1));
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, refusal, QString::fromUtf8(e.what()), QString(), this);
        return 0;
    }
}

// Searches by the full key, since a sequence number alone may occur in more than one journal. A
// row that is already current saves the search.
void TKSB0000Form::OpenAddedDocument(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr)
{
    const bool current = HasCurrentRow() && RowBjnr() == pBjnr && RowSoortdoc() == pSoortDoc && RowDagb() == pDagb
                         && RowVolgnr() == pVolgnr;
    // Locate makes the row it finds current in the dataset. The values must stand in the same
    // order as the field names between the semicolons.
    if (current || (CDSh.Active()
                    && CDSh.Locate(QStringLiteral("bjnr;soortdoc;dagb;volgnr"), {pBjnr, pSoortDoc, pDagb, pVolgnr}))) {
        // RecNo counts from 1 and the model's rows from 0, so record 7 is row 6. The grid must
        // follow before OpenDocument is called, because that works on the current row.
        GRIDh->setCurrentIndex(GRIDh->model()->index(CDSh.RecNo() - 1, 3));
        OpenDocument(CurrBrowseAndAddDoc);
    } else {
        // The document was added all the same. It is only outside the filters or the page that was
        // read, so the message explains why no window opens.
        MsgError(1, {},
                 QStringLiteral("Het document dat je toegevoegd hebt valt niet binnen de selectie en kan daardoor niet "
                                "geopend worden !"),
                 this);
    }
}

// Here the dialog only collects the values, and the insert is done below. AddMiscDocument works
// the other way round, with a dialog that has already made the document.
void TKSB0000Form::AddFinancialDocument()
{
    TKSB0201Form dialog(m_dm, this);
    dialog.StelIn(SelDagb, SelDOms, SelDBrs, SelDMunt, SelDMuntDec, LaatsteBoekDatum);
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    if (answer != 1)
        return;
    const TDateTime bdatum = dialog.EDfin_bdatum->Date();
    LaatsteBoekDatum = bdatum;
    auto header = ksb::datasnap::makeRecord<TDOCh>();
    header->Bjnr = BJnr;
    header->SoortDoc = SelSoortdoc;
    header->Dagb = SelDagb;
    // Rounds the number to a whole one and fills it up with zeros to 8 positions: 123 becomes
    // "00000123". A longer number is left whole, since rightJustified doesn't cut by default.
    header->Doc = QString::number(qint64(std::llround(dialog.EDfin_doc->FloatValue()))).rightJustified(8, u'0');
    header->Revisie = dialog.EDfin_revisie->text();
    header->BDatum = header->FDatum = header->LDatum = header->VDatum = bdatum;
    header->Bs = dialog.EDfin_bs->FloatValue();
    header->Es = dialog.EDfin_es->FloatValue();
    header->Munt = SelDMunt;
    header->Koers = dialog.EDfin_koers->FloatValue();
    header->Comm = dialog.MEMOcomm->toPlainText();
    // Corrects only the date remembered for the next document. The header was filled from bdatum
    // before this, so the document keeps the date the user chose, even outside the current period.
    if (LaatsteBoekDatum < AktPerVanDatum || LaatsteBoekDatum > AktPerTotDatum)
        LaatsteBoekDatum = WerkDatum;
    const int volgnr = InsertDocument(*header);
    if (volgnr == 0)
        return;
    // -1 names no existing record, so this read has no earlier row to return to; OpenAddedDocument
    // then looks up the new one by its key.
    ReadDocuments(-1, false);
    OpenAddedDocument(BJnr, QStringLiteral("F"), SelDagb, volgnr);
}

void TKSB0000Form::AddMiscDocument()
{
    TKSB0202Form dialog(m_dm, this);
    dialog.StelIn(SelDagb, SelDOms, SelDBrs, SelDMunt, SelDMuntDec, LaatsteBoekDatum);
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    if (answer != 1)
        return;
    ReadDocuments(-1, false);
    // The key comes from the dialog and not from the window's selection, so the document that is
    // opened is the one the dialog made.
    OpenAddedDocument(dialog.NewBjnr, QStringLiteral("D"), dialog.NewDagb, dialog.NewVolgnr);
}

namespace {

// What was booked, changed or deleted in an entry window shows in the browser's list and
// tree counts as soon as that window closes, without F5 (the browser's event filter
// re-reads when one of its entry windows hides).
void followDocumentWindow(QObject *browser, QWidget *window)
{
    // The mark on the window keeps the filter from being installed again at each opening. It
    // disappears with the window, so a newly created one is followed again; a null pointer means
    // that no window was made.
    if (window && !window->property("ksbFollowedByBrowser").toBool()) {
        window->setProperty("ksbFollowedByBrowser", true);
        window->installEventFilter(browser);
    }
}

} // namespace

// Opens the current document in the window for its kind, which gets the browser's own dataset and
// so can go through the same rows. Which window that is depends on the row's kind and not on the
// kind selected in the tree.
void TKSB0000Form::OpenDocument(bool pBrowseAndAddDoc)
{
    if (!HasCurrentRow())
        return;
    const auto &windows = TDMForm::DocumentWindows();
    const QString kind = RowSoortdoc();
    // The callback is handed to another window and may be called later, so it holds a guarded
    // pointer: once the browser is gone it does nothing.
    QPointer<TKSB0000Form> self(this);
    auto createNext = [self] {
        if (self)
            self->CreateNextDocument();
    };
    if (isAV(kind)) {
        // Below level 2 a document with status 0 and no number goes to the viewer, without an
        // entry window. Once one of the three conditions fails, the ordinary window is used.
        const bool scanForViewer = KSBLevel < 2 && CDSh.FieldByName(QStringLiteral("status")).AsInteger() == 0
                                   && CDSh.FieldByName(QStringLiteral("doc")).AsString().trimmed()
                                          == QLatin1String("*SCAN*");
        if (scanForViewer) {
            if (windows.DocumentViewer)
                windows.DocumentViewer(this, CDSh);
        } else if (windows.BrowseAankoopVerkoop) {
            // Afterwards KSB0100Form is followed, so that closing the entry window brings the list
            // up to date. F and D do the same below with KSB0200Form.
            windows.BrowseAankoopVerkoop(KSB0100Form, this, CDSh, pBrowseAndAddDoc, createNext);
            followDocumentWindow(this, KSB0100Form);
        }
    } else if (isFD(kind) && windows.BrowseFinancieelDivers) {
        windows.BrowseFinancieelDivers(KSB0200Form, this, CDSh, pBrowseAndAddDoc, createNext);
        followDocumentWindow(this, KSB0200Form);
    }
}

// Checks the current document on the server and books it if the check, or the user's answer to it,
// allows that. Exceptions aren't caught here; they go up to the handler that started the command.
void TKSB0000Form::BookDocument()
{
    if (!HasCurrentRow())
        return;
    // The key is copied before the first server call and used in both, so the document that is
    // checked is also the one that is booked, whatever happens to the current row in between.
    const int bjnr = RowBjnr(), volgnr = RowVolgnr();
    const QString kind = RowSoortdoc(), dagb = RowDagb();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto check = isAV(kind) ? proxy->B_DOC_AV_CheckDocument(bjnr, kind, dagb, volgnr, true, true)
                                  : proxy->B_DOC_FD_CheckDocument(bjnr, kind, dagb, volgnr);
    if (!MayBookAfterCheck(check.get(), this))
        return;
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    FillDocSel(*sel);
    sel->Bjnr = bjnr;
    sel->SoortDoc = kind;
    sel->Dagb = dagb;
    sel->Volgnr = volgnr;
    auto pars = ksb::datasnap::makeRecord<TDefBoekenPars>();
    pars->AllOrCurrent = QStringLiteral("C");
    // The check was made a moment ago, so the server needn't repeat it. BookAllDocuments has made
    // none and passes true.
    pars->DoCheckFirst = false;
    pars->MSoort = 1;
    pars->RNr = 0;
    pars->DOCSel->Assign(*sel);
    // Set on the copy after Assign, which would otherwise overwrite it. QRYnr 3 with the full key
    // limits the booking to this one document and keeps the window's filters from widening it.
    pars->DOCSel->QRYnr = 3;
    pars->DOCSel->Bjnr = bjnr;
    pars->DOCSel->SoortDoc = kind;
    pars->DOCSel->Dagb = dagb;
    pars->DOCSel->Volgnr = volgnr;
    auto booking = m_dm->GetKSBServerMethodsClient(false);
    if (!booking)
        return;
    // A refused booking is told, with the server's reasons, instead of passing silently.
    const auto result = booking->B_DOC_H_DefBoeken(pars.get());
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Dit Document kan NIET Definitief geboekt worden "), result.get(), this);
    RereadDocuments();
}

// Submits the booking of the whole selection as a background job, after a question. The window
// stays usable, and OnBookAllFinished does the rest when the job reports back.
void TKSB0000Form::BookAllDocuments()
{
    if (MsgQuestion(33, {5}, QString(), this) != mrYes)
        return;
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    FillDocSel(*sel);
    // The window's selection is kept, but not a single document: -1 stands in for the sequence
    // number, and status 1 replaces whatever status filter the user had set.
    sel->Volgnr = -1;
    sel->QRYnr = 2;
    sel->Status = 1;
    auto pars = ksb::datasnap::makeRecord<TDefBoekenPars>();
    pars->AllOrCurrent = QStringLiteral("A");
    pars->DoCheckFirst = true;
    pars->MSoort = 1;
    pars->RNr = 0;
    pars->DOCSel->Assign(*sel);
    pars->DOCSel->QRYnr = 2;
    pars->DOCSel->Volgnr = -1;
    pars->DOCSel->Status = 1;
    if (!m_dm || !m_dm->BGJobs)
        return;
    // The job may end after the browser has been closed. The guarded pointer is then null and the
    // callback does nothing.
    QPointer<TKSB0000Form> self(this);
    const int job = m_dm->BGJobs->AddBGMethod2(pars.get(), [self](const TAchtergrondItem &) {
        if (self)
            self->OnBookAllFinished();
    });
    if (job <= 0)
        return; // the submission told the user why
    // Only reached once the job was accepted. All four booking buttons go off, so the same
    // selection can't be submitted again from here while the job runs; after a failed submission
    // they stay as they were.
    for (const char *n : {"BTNboeken", "BTNboekenAll", "BTN2boeken", "BTN2boekenall"})
        command(QLatin1String(n))->setEnabled(false);
    AniIndicator->setVisible(true);
    AniIndicator->setEnabled(true);
}

// Undoes exactly what BookAllDocuments switched, so a button added to one list belongs in the
// other too. It runs when the job ends, whatever its outcome, and the new read shows which
// documents were booked.
void TKSB0000Form::OnBookAllFinished()
{
    for (const char *n : {"BTNboeken", "BTNboekenAll", "BTN2boeken", "BTN2boekenall"})
        command(QLatin1String(n))->setEnabled(true);
    AniIndicator->setVisible(false);
    AniIndicator->setEnabled(false);
    RereadDocuments();
}

// Undoes a booking in three steps: the server says whether it can be done, the user confirms, and
// the server does it. A refusal in the first step spares the user a question that would lead
// nowhere.
void TKSB0000Form::ReopenDocument()
{
    if (KSBLevel <= 1 || BJAfgesloten || !HasCurrentRow())
        return;
    const int bjnr = RowBjnr(), volgnr = RowVolgnr();
    const QString kind = RowSoortdoc(), dagb = RowDagb();
    const QString refusal = QStringLiteral("FOUT : Het Definitief Boeken van dit Document kan niet ongedaan gemaakt worden");
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    try {
        const auto can = proxy->B_DOC_H_CanReopen(bjnr, kind, dagb, volgnr);
        if (!can || !can->IsSuccess) {
            MsgErrorEx(0, {}, refusal, can.get(), this);
            return;
        }
        // Warnings don't stop the command, but they are shown before the question, so the user
        // decides with them in mind.
        if (can->xWarn > 0)
            MsgWarning2(0, {}, can->ExtMss, this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QString(), QString::fromUtf8(e.what()), QString(), this);
        return;
    }
    if (MsgQuestion(5, {}, QStringLiteral("Definitief Boeken ongedaan maken ?"), this) != mrYes)
        return;
    try {
        // Asks for a proxy again instead of using the first one, which was fetched before the user
        // took time to answer.
        auto again = m_dm->GetKSBServerMethodsClient(false);
        if (!again)
            return;
        const auto result = again->B_DOC_H_Reopen(bjnr, kind, dagb, volgnr);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, refusal, result.get(), this);
        else if (result->xWarn == 1)
            MsgSuccess(0, {}, result->ExtMss, this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QString(), QString::fromUtf8(e.what()), QString(), this);
    }
    RereadDocuments();
}

// Deletes one document by its key after a question. The list is read again after a refusal too,
// since the row may have changed or gone on the server in the meantime.
void TKSB0000Form::DeleteDocument()
{
    if (KSBLevel <= 1 || !HasCurrentRow())
        return;
    if (MsgQuestion(9, {5}, QString(), this) != mrYes)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result = proxy->B_DOC_H_Delete(RowBjnr(), RowSoortdoc(), RowDagb(), RowVolgnr(), true);
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Dit Document kon niet worden verwijderd !"), result.get(), this);
    RereadDocuments();
}

void TKSB0000Form::DeleteAllDocuments()
{
    if (KSBLevel <= 1)
        return;
    if (MsgQuestion(29, {5}, QString(), this) != mrYes)
        return;
    auto sel = ksb::datasnap::makeRecord<TDOCSel>();
    FillDocSel(*sel);
    // Set after FillDocSel so that they hold: the whole selection, and no single sequence number.
    // What is deleted thus follows the filters in the window, over all pages and not just the rows
    // on screen.
    sel->QRYnr = 2;
    sel->Volgnr = -1;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto result = proxy->B_DOC_H_DeleteAll(sel.get());
        QStringList lines;
        // Both counts can occur in one run. With 5 deleted and 2 refused, the message has a line
        // for the 5, a line for the 2, and below that the server's reasons.
        if (result && result->xGood > 0)
            lines << QStringLiteral("Er werd(en) ") + QString::number(result->xGood) + QStringLiteral(" Document(en) verwijderd !");
        if (result && result->xErr > 0)
            lines << QStringLiteral("Er werd(en) ") + QString::number(result->xErr)
                         + QStringLiteral(" Document(en) niet verwijderd !")
                  << resultText(result.get());
        MsgSuccess(0, {}, lines.join(u'\r'), this);
    } catch (const std::exception &) {
        MsgError(1, {}, QStringLiteral("Verwijderen documenten niet mogelijk"), this);
    }
    RereadDocuments();
}

// Asks for the period, with the dates of the browser's selection as a start, and has the server
// make the check as a background report. The dialog's dates go in fields of their own, beside the
// selection, which still holds the window's dates.
void TKSB0000Form::CheckJournal()
{
    TKSB1103Form dialog(this);
    dialog.StelIn(QStringLiteral("Controleren Documenten"),
                  QStringLiteral("Van welke Periode zijn de te controleren Documenten ? "), EDvandatum->Date(),
                  EDtotdatum->Date());
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    if (answer != 1)
        return;
    auto pars = ksb::datasnap::makeRecord<TAfdrDagbPars>();
    FillDocSel(*pars->DocSel);
    // The report is named after the journal's description and carries its code.
    pars->RNaam = QStringLiteral("Controle ") + SelDOms;
    pars->RToestand = EDdocnr->text();
    pars->RDatum = ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), ksb::rtl::dateToDateTime(QDate::currentDate()));
    pars->Dagboek = SelDagb;
    pars->Par1S = DossierNaam;
    pars->RSoort = 3;
    pars->MSoort = 0;
    pars->RType = 0;
    pars->RNr = 1;
    pars->AktPerVan = dialog.EDvandatum->Date();
    pars->AktPerTot = dialog.EDTotdatum->Date();
    // A number above 0 means the job was accepted, and only then is it announced. The test of
    // BGJobs comes first, since the call goes through it.
    if (m_dm && m_dm->BGJobs && m_dm->BGJobs->AddBGMethod2(pars.get(), {}) > 0)
        MsgSuccess(0, {},
                   QStringLiteral("De Controle zal worden uitgevoerd op de achtergrond. Er zal een rapport worden "
                                  "opgemaakt."),
                   this);
}

// Turns the choices in the print dialog into the parameters of a background report. An option that
// is added to the dialog has to be copied here as well, or the report won't know of it.
void TKSB0000Form::PrintJournal()
{
    TKSB0001Form dialog(this);
    const int answer = Presenter::instance().exec(&dialog);
    Reactivate();
    if (answer != 1)
        return;
    auto pars = ksb::datasnap::makeRecord<TAfdrDagbPars>();
    FillDocSel(*pars->DocSel);
    pars->RToestand = dialog.EDtoestand->text();
    // Taken at submission and with the time, so two prints of one journal on the same day can be
    // told apart.
    pars->RDatum = ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                            ksb::rtl::toDateTime(QDateTime::currentDateTime()));
    pars->RDossierOms = DossierNaam;
    pars->RNaam = SelDOms;
    pars->RSoort = 5;
    pars->RType = 0;
    pars->MSoort = 0;
    pars->RNr = 0;
    pars->Par1S = DefaultMunt;
    pars->Par2D = 1;
    pars->Dagboek = SelDagb;
    pars->AfdrukkenPerMaand = dialog.CHBafdrukkenpermaand->isChecked();
    pars->GroupD2 = dialog.CHBgroupD2->isChecked();
    pars->Druk_d3 = dialog.CHBdruk_d3->isChecked();
    pars->Druk_d4 = dialog.CHBdruk_d4->isChecked();
    pars->Druk_d5 = dialog.CHBdruk_D5->isChecked();
    // Fixed at off: unlike its neighbours, this one isn't taken from a check box.
    pars->Druk_d6 = false;
    pars->Druk_Commh = dialog.CHBdruk_CommH->isChecked();
    pars->Druk_Commd = dialog.CHBdruk_CommD->isChecked();
    pars->Druk_KLNR = dialog.CHBdruk_klnr->isChecked();
    pars->Druk_Boekstuknummer = dialog.CHBdruk_boekstuknummer->isChecked();
    pars->Druk_Anl = dialog.CHBdruk_anal->isChecked();
    if (m_dm && m_dm->BGJobs && m_dm->BGJobs->AddBGMethod2(pars.get(), {}) > 0)
        MsgSuccess(0, {},
                   QStringLiteral("Het afdrukken zal worden uitgevoerd op de achtergrond. Er zal een rapport worden "
                                  "opgemaakt."),
                   this);
}
