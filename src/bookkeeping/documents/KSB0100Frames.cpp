// The entry window's line frames and linked windows: the frame buttons "1." to "6." under
// the journal lines, showing a frame in the bottom pane and what the window re-reads when
// it closes, the VAT-grid row buttons, and the jumps to the line's account, the relation,
// its bookkeeping parameters and its booking proposals.
#include "KSB0100.h"

#include "KSB0102.h"
#include "KSB0103.h"
#include "KSB0104.h"
#include "KSB0105.h"
#include "KSB0106.h"
#include "KSB0107.h"
#include "KSB0108.h"
#include "KSB0109.h"
#include "KSB0114.h"
#include "KSB3710.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EInvoicingServices.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;

namespace {

// The relations library's windows, reached through the registry.
const QString kSupplierParameters = QStringLiteral("TDOS1050Form");
const QString kCustomerParameters = QStringLiteral("TDOS1051Form");
const QString kProposals = QStringLiteral("TDOS1053Form");

// Each button gets its member's name as object name, so it can be found by that name, and belongs
// to its parent page. Auto-default is off so that Enter does not press it when the window stands
// inside a dialog.
QPushButton *hostButton(const char *name, const QString &text, QWidget *parent, const QString &hint = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// Reads the text of a column in the table's current row, untrimmed. Callers make sure there is a
// current row (RecNo of at least 1) and trim where they compare with a flag or test for blank.
QString field(ksb::memtable::TFDMemTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name)).AsString();
}

} // namespace

// Builds on what already exists: TIbasis and TImain_d23 must have their grid layouts, TCbottom
// must be there, and GRIDd3 must already have its model. A model set on GRIDd3 later brings a new
// selection model, and the row connection made below would no longer fire.
void TKSB0100Form::BuildFrameHost()
{
    // The frame buttons and the linked windows on the base page, under the line buttons.
    auto *grid = static_cast<QGridLayout *>(TIbasis->layout());
    auto *frames = new QHBoxLayout;
    BTNbtwl = hostButton("BTNbtwl", QStringLiteral("1. BTW-Listing"), TIbasis);
    BTNhoev = hostButton("BTNhoev", QStringLiteral("2. Hoeveelheden"), TIbasis);
    BTNanal = hostButton("BTNanal", QStringLiteral("3. Analytisch"), TIbasis);
    BTNfiche_of_ic = hostButton("BTNfiche_of_ic", QStringLiteral("4. Fiche 281.50"), TIbasis);
    BTNis = hostButton("BTNis", QStringLiteral("5. Intrastat"), TIbasis);
    BTNwg = hostButton("BTNwg", QStringLiteral("6. Werkelijk gebruik"), TIbasis);
    for (QPushButton *b : {BTNbtwl, BTNhoev, BTNanal, BTNfiche_of_ic, BTNis, BTNwg})
        frames->addWidget(b);
    // The frame buttons take row 3 across columns 0 to 3. The link buttons further down take
    // column 4 beside rows 0 to 3, and the empty row 4 absorbs spare height so that the rows above
    // stay compact.
    grid->addLayout(frames, 3, 0, 1, 4);
    auto *links = new QVBoxLayout;
    BTNganaarbrs = hostButton("BTNganaarbrs", QStringLiteral("Rekening"), TIbasis,
                              QStringLiteral("Ga naar Grootboekrekening"));
    BTNganaarKL = hostButton("BTNganaarKL", QStringLiteral("Relatie"), TIbasis,
                             QStringLiteral("Ga naar Klant/Leverancier"));
    BTNgaNaarParKL = hostButton("BTNgaNaarParKL", QStringLiteral("Parameters"), TIbasis,
                                QStringLiteral("Ga naar Parameters van de Klant/Leverancier"));
    BTNGaNaarSPBvrst = hostButton("BTNGaNaarSPBvrst", QStringLiteral("Voorstellen"), TIbasis,
                                  QStringLiteral("Ga naar Boekingsvoorstellen"));
    BTNperjp = hostButton("BTNperjp", QStringLiteral("Periodiek"), TIbasis, QStringLiteral("Periodieke Boekingen"));
    BTNdocdf_visuals = hostButton("BTNdocdf_visuals", QStringLiteral("Bestanden"), TIbasis,
                                  QStringLiteral("Open gekoppelde bestanden"));
    BTNdocdf_xml = hostButton("BTNdocdf_xml", QStringLiteral("XML/UBL"), TIbasis, QStringLiteral("Open XML/UBL bestand"));
    for (QPushButton *b : {BTNganaarbrs, BTNganaarKL, BTNgaNaarParKL, BTNGaNaarSPBvrst, BTNperjp, BTNdocdf_visuals,
                           BTNdocdf_xml})
        links->addWidget(b);
    // There is no document yet at this point; ZetFrameKnoppen enables the button once the header
    // table holds a row.
    BTNdocdf_visuals->setEnabled(false);
    links->addStretch();
    grid->addLayout(links, 0, 4, 4, 1);
    grid->setRowStretch(4, 1);

    // The VAT-grid row buttons under the grids.
    auto *d23 = static_cast<QGridLayout *>(TImain_d23->layout());
    auto *rows = new QHBoxLayout;
    BTNRtoevoegen = hostButton("BTNRtoevoegen", QStringLiteral("+"), TImain_d23, QStringLiteral("BTW Rooster toevoegen"));
    BTNRwijzigen = hostButton("BTNRwijzigen", QStringLiteral("Wijzigen"), TImain_d23, QStringLiteral("Wijzig BTW rooster"));
    BTNRverwijderen =
        hostButton("BTNRverwijderen", QStringLiteral("-"), TImain_d23, QStringLiteral("Verwijder BTW rooster"));
    rows->addStretch();
    for (QPushButton *b : {BTNRtoevoegen, BTNRwijzigen, BTNRverwijderen})
        rows->addWidget(b);
    d23->addLayout(rows, 2, 1);

    // One page of TCbottom hosts whichever frame is open. It stays empty between frames, because
    // FrameGesloten takes the frame out again.
    TIframe = new QWidget(TCbottom);
    TIframe->setObjectName(QStringLiteral("TIframe"));
    auto *frameLayout = new QVBoxLayout(TIframe);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    TCbottom->addWidget(TIframe);

    // The frames are made once, without a parent, and reused for every document. The unique_ptr
    // members own them; a widget parent is only temporary, while a frame is on the page.
    KSB0102Frame = std::make_unique<TKSB0102Frame>(m_dm);
    KSB0103Frame = std::make_unique<TKSB0103Frame>(m_dm);
    KSB0104Frame = std::make_unique<TKSB0104Frame>(m_dm);
    KSB0105Frame = std::make_unique<TKSB0105Frame>(m_dm);
    KSB0106Frame = std::make_unique<TKSB0106Frame>(m_dm);
    KSB0107Frame = std::make_unique<TKSB0107Frame>(m_dm);
    KSB0108Frame = std::make_unique<TKSB0108Frame>(m_dm);
    KSB0109Frame = std::make_unique<TKSB0109Frame>(m_dm);
    KSB0114Frame = std::make_unique<TKSB0114Frame>(m_dm);
    // Every frame reports its closing to the same handler and passes itself, so FrameGesloten can
    // decide by pointer what has to be read again.
    for (TLineFrame *f : std::initializer_list<TLineFrame *>{KSB0102Frame.get(), KSB0103Frame.get(), KSB0104Frame.get(),
                                                             KSB0105Frame.get(), KSB0106Frame.get(), KSB0107Frame.get(), KSB0108Frame.get(),
                                                             KSB0109Frame.get(),
                                                             KSB0114Frame.get()})
        f->OnClose = [this](TLineFrame *sender) {
            ksb::session::runReportingFailure([this, sender] { FrameGesloten(sender); }, this);
        };

    // The action is moved into the slot, so it outlives this method. With the window as context
    // object, Qt drops the connection when the window is destroyed.
    const auto on = [this](QPushButton *btn, std::function<void()> action) {
        connect(btn, &QPushButton::clicked, this,
                [this, action = std::move(action)] { ksb::session::runReportingFailure(action, this); });
    };
    on(BTNbtwl, [this] { OpenBTWListing(); });
    on(BTNhoev, [this] { OpenHoeveelheden(); });
    on(BTNanal, [this] { OpenAnalytisch(); });
    on(BTNis, [this] { OpenIntrastat(); });
    on(BTNfiche_of_ic, [this] { OpenFicheOfIC(); });
    on(BTNwg, [this] { OpenWerkelijkGebruik(); });
    on(BTNganaarbrs, [this] { GaNaarRekening(); });
    on(BTNganaarKL, [this] { GaNaarRelatie(); });
    on(BTNgaNaarParKL, [this] { GaNaarParameters(); });
    on(BTNGaNaarSPBvrst, [this] { GaNaarBoekingsvoorstellen(); });
    on(BTNperjp, [this] { PeriodiekeBoeking(); });
    on(BTNdocdf_visuals, [this] { OpenGekoppeldeBestanden(); });
    // The linked XML/UBL files, modally; a document they changed is read again.
    on(BTNdocdf_xml, [this] {
        // The XML window is optional: without an installed opener the click does nothing. The
        // document is read again only when the opener reports a change and refreshing is allowed
        // at that moment; -1, -1 then positions on the last journal line.
        const auto &open = ksb::session::einvoicingWindows().OpenLinkedXMLFiles;
        if (!BTNdocdf_xml->isEnabled() || !open)
            return;
        if (open(this, CurrDOCh) && BTNrefresh->isEnabled())
            OpenDoc(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, -1, -1);
        activateWindow();
    });
    on(BTNRtoevoegen, [this] { RoosterToevoegen(); });
    on(BTNRwijzigen, [this] { RoosterWijzigen(); });
    on(BTNRverwijderen, [this] { RoosterVerwijderen(); });
    // Keeps the table's cursor on the selected VAT-grid row, since RoosterWijzigen and
    // RoosterVerwijderen read their key from the current record. View rows count from 0 and
    // records from 1, so the top row becomes record 1. While the selection is empty or the table
    // is closed, only the buttons are updated.
    connect(GRIDd3->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        if (idx.isValid() && CDSd3.Active())
            CDSd3.SetRecNo(idx.row() + 1);
        ZetRoosterKnoppen();
    });
    ZetRoosterKnoppen();
}

// Undoes the frames' ties to the window before it is taken down. The null test lets it run when
// the frames were never made.
void TKSB0100Form::ReleaseFrames()
{
    // The frames are the window's own: a frame on the page must not go with the page.
    for (TLineFrame *f : std::initializer_list<TLineFrame *>{KSB0102Frame.get(), KSB0103Frame.get(), KSB0104Frame.get(),
                                                             KSB0105Frame.get(), KSB0106Frame.get(), KSB0107Frame.get(), KSB0108Frame.get(),
                                                             KSB0109Frame.get(),
                                                             KSB0114Frame.get()})
        if (f) {
            // Cut first, so that a frame closing from here on cannot reach FrameGesloten, which
            // would read from the server and touch the window's controls.
            f->OnClose = nullptr;
            // Without a parent the frame has one owner left, its unique_ptr. If the page were
            // deleted with the frame still its child, Qt would delete the frame and leave the
            // unique_ptr pointing at freed memory.
            f->setParent(nullptr);
        }
    CurrFrame = nullptr;
}

// Works from the safe side: the line-bound buttons go off first, and each is switched on again
// only if the editing level, the current journal line and the installed windows allow it. The open
// methods test their button again, so these conditions are also the conditions for opening.
void TKSB0100Form::ZetFrameKnoppen()
{
    const bool purchase = CurrDOCh.SoortDoc == QLatin1String("A");
    BTNfiche_of_ic->setText(purchase ? QStringLiteral("4. Fiche 281.50") : QStringLiteral("4. IC Listing"));
    // Here visibility is the gate instead of the enabled state: the button shows only for a
    // definitively booked purchase (status 2) in a dossier of kind 1. OpenWerkelijkGebruik tests
    // isVisible() for that reason.
    BTNwg->setVisible(purchase && BTWDossierSoort == 1 && CurrDOCh.Status == 2);
    for (QPushButton *b : {BTNbtwl, BTNhoev, BTNanal, BTNfiche_of_ic, BTNis, BTNganaarbrs, BTNganaarKL, BTNgaNaarParKL,
                           BTNGaNaarSPBvrst, BTNperjp})
        b->setEnabled(false);
    // The two file buttons depend on the document and not on a line: a loaded header row and an
    // installed viewer are enough, whatever the editing level.
    BTNdocdf_visuals->setEnabled(CDSh.Active() && CDSh.RecordCount() > 0 && bool(TDMForm::DocumentWindows().DocumentViewer));
    BTNdocdf_xml->setEnabled(CDSh.Active() && CDSh.RecordCount() > 0
                             && bool(ksb::session::einvoicingWindows().OpenLinkedXMLFiles));
    const auto L = CurrEditingLevel;
    const bool d2 = L == TDocEditingLevel::elD2, definitive = L == TDocEditingLevel::elDefGeboekt;
    // The VAT listing belongs to the whole document, so it needs no current line, only an open
    // journal table at level elD2. On a definitive document it stays off.
    if (d2 && CDSd2.Active())
        BTNbtwl->setEnabled(true);
    // A RecNo below 1 means there is no current row. Everything in the block below reads columns
    // of that row or acts on it, so it must not run without one.
    const bool line = (d2 || definitive) && CDSd2.Active() && CDSd2.RecNo() >= 1;
    if (line) {
        BTNganaarbrs->setEnabled(ksb::session::accountLookup().installed());
        // The line's own flag columns decide which details it can carry. They are trimmed first,
        // so a padded "J " counts as "J".
        BTNhoev->setEnabled(field(CDSd2, "hoev").trimmed() == QLatin1String("J"));
        BTNanal->setEnabled(field(CDSd2, "anal").trimmed() == QLatin1String("J"));
        BTNis->setEnabled(field(CDSd2, "ints").trimmed() == QLatin1String("J"));
        // The same button serves two frames. A purchase line needs a non-blank f28150, a sales
        // line needs isicl equal to "J". A purchase line with isicl "J" but a blank f28150
        // therefore leaves the button off.
        BTNfiche_of_ic->setEnabled(purchase ? !field(CDSd2, "f28150").trimmed().isEmpty()
                                            : field(CDSd2, "isicl").trimmed() == QLatin1String("J"));
        const bool relation = !CurrDOCh.Klnr.trimmed().isEmpty();
        BTNganaarKL->setEnabled(relation && ksb::session::relationPickers().installed());
        // Asks for the same class that GaNaarParameters will open, supplier for a purchase and
        // customer otherwise. The two choices must stay in step, or the button would be enabled
        // for a window that cannot be opened.
        BTNgaNaarParKL->setEnabled(relation && ksb::session::hasOpener(purchase ? kSupplierParameters : kCustomerParameters));
        BTNGaNaarSPBvrst->setEnabled(relation && ksb::session::hasOpener(kProposals));
        if (definitive)
            BTNperjp->setEnabled(!BJAfgesloten);
        // On a definitive document F2 changes the account of the line, so the general edit button
        // gets its own condition here: a line of kind "B", a book year that still accepts bookings
        // and a user above viewer level. At other levels this method leaves the button as it is.
        if (definitive)
            BTNwijzigen->setEnabled(field(CDSd2, "soortlyn").trimmed() == QLatin1String("B") && BJKanErGeboektWorden
                                    && KSBLevel > ulViewer);
    }
    ZetRoosterKnoppen();
}

// Called from ZetFrameKnoppen and also on its own when the current VAT-grid row changes, so it
// sets all three buttons from scratch each time.
void TKSB0100Form::ZetRoosterKnoppen()
{
    // The buttons are null until BuildFrameHost has made them, and this method is public.
    if (!BTNRtoevoegen)
        return;
    for (QPushButton *b : {BTNRtoevoegen, BTNRwijzigen, BTNRverwijderen})
        b->setEnabled(false);
    if (CurrEditingLevel == TDocEditingLevel::elDefGeboekt || CurrEditingLevel == TDocEditingLevel::elViewer)
        return;
    // VAT grids can be edited only while the document has status 1. Adding needs a journal line to
    // attach the grid to, not an existing grid row, so it works with an empty VAT-grid table too.
    if (KSBLevel > ulViewer && CurrDOCh.Status == 1 && CDSd3.Active()) {
        BTNRtoevoegen->setEnabled(CDSd2.Active() && CDSd2.RecNo() >= 1);
        // Changing and deleting address one grid of one journal line. With the box unchecked
        // LeesD3 asks for grouped rows, which need not stand for a single line, so both buttons
        // require the detailed view.
        if (CDSd3.RecNo() > 0 && CHBd2en3detailed->isChecked()) {
            BTNRwijzigen->setEnabled(true);
            BTNRverwijderen->setEnabled(true);
        }
    }
}

// Returns whether the text is one of the frame digits, not whether a frame was opened. With
// BTNanal disabled, "3" opens nothing but still returns true, so the caller can treat the key as
// used.
bool TKSB0100Form::FrameTypedKey(const QString &pText)
{
    QPushButton *target = nullptr;
    if (pText == QLatin1String("1"))
        target = BTNbtwl;
    else if (pText == QLatin1String("2"))
        target = BTNhoev;
    else if (pText == QLatin1String("3"))
        target = BTNanal;
    else if (pText == QLatin1String("4"))
        target = BTNfiche_of_ic;
    else if (pText == QLatin1String("5"))
        target = BTNis;
    if (!target)
        return false;
    // Goes through click() so that the key takes the same route as the mouse, including the
    // failure reporting wired in BuildFrameHost.
    if (target->isEnabled())
        target->click();
    return true;
}

// Puts a frame on the page, switches the window to editing and only then fills the frame through
// pStelIn. The open methods pass lambdas that capture their local variables by reference, so
// pStelIn must be run before this method returns and must not be stored. pFocus may be null when
// the caller has no field to name.
void TKSB0100Form::ToonFrame(TLineFrame *pFrame, const std::function<void()> &pStelIn, QWidget *pFocus)
{
    CurrFrame = pFrame;
    pFrame->PlaceOn(TIframe, TCbottom);
    // Set before ZetKnoppen, so that the buttons are worked out for a window in which a frame is
    // open.
    CurrViewLevel = TDocViewLevel::vlEditing;
    ZetKnoppen();
    pFrame->Present(pStelIn, pFocus);
}

// Reads back only what the closed frame can have changed, then returns the window to its grid
// state and has the document checked again. The remaining frames need no reading here. The
// re-reading and the check also happen when the user closed the frame without saving.
void TKSB0100Form::FrameGesloten(TLineFrame *pFrame)
{
    if (pFrame == KSB0104Frame.get())
        LeesD3();
    else if (pFrame == KSB0105Frame.get() || pFrame == KSB0109Frame.get())
        LeesD2();
    else if (pFrame == KSB0114Frame.get() && KSB0114Frame->Bewaard()) {
        // Only a choice the server stored reaches the header.
        CurrDOCh.Es = KSB0114Frame->CBwerkelijkgebruik->currentIndex();
        // The control follows CurrDOCh, so the header pane and the document state hold the same
        // choice without a reload of the header.
        CBwerkelijkgebruik->setCurrentIndex(KSB0114Frame->CBwerkelijkgebruik->currentIndex());
    }
    // Takes the frame off the page and gives it back to its unique_ptr, ready for the next
    // ToonFrame. It is hidden and parentless afterwards; a visible widget without a parent would
    // be a window of its own.
    TIframe->layout()->removeWidget(pFrame);
    pFrame->hide();
    pFrame->setParent(nullptr);
    CurrFrame = nullptr;
    TCbottom->setCurrentWidget(TIbasis);
    // Brings the bottom pane back to the height of the button page, whatever height it had while
    // the frame was open.
    TCbottom->setFixedHeight(kBottomHeight);
    // The level must be back at vlGrid before ZetKnoppen runs, otherwise the buttons would still
    // be set for an open frame.
    CurrViewLevel = TDocViewLevel::vlGrid;
    ZetKnoppen();
    ControleerDocument(true, true);
    GRIDd2->setFocus();
}

// Re-reads only the journal lines, of kind "B" and ungrouped, and keeps the user's place in them.
// When there is no connection or the server refuses, the method returns quietly and the lines on
// screen stay as they were.
void TKSB0100Form::LeesD2()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    TDOCInfo info(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr);
    info.D2 = true;
    info.D2soortlyn = QStringLiteral("B");
    info.D2Grouped = false;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_GetD(&info, result);
    if (!result || !result->IsSuccess || !sets)
        return;
    // Remembered before VulTabellen refills the table. The clamp covers a list that became shorter
    // or had no current row: position 5 with 3 rows left becomes 3, and position 0 becomes 1.
    const int at = CDSd2.RecNo();
    VulTabellen(info, *sets);
    if (CDSd2.Active() && CDSd2.RecordCount() > 0) {
        CDSd2.SetRecNo(std::clamp(at, 1, CDSd2.RecordCount()));
        // The grid's selection does not follow the table's cursor by itself here, so it is set as
        // well; record 1 is view row 0.
        GRIDd2->setCurrentIndex(GRIDd2->model()->index(CDSd2.RecNo() - 1, 1));
    }
}

// Re-reads only the VAT grids. A failed read leaves the present rows in place, as in LeesD2, but
// the position in the list is not restored.
void TKSB0100Form::LeesD3()
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    TDOCInfo info(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr);
    info.D3 = true;
    // The checkbox asks for detail while the server is told about grouping, hence the negation: a
    // checked box gives D3Grouped false.
    info.D3Grouped = !CHBd2en3detailed->isChecked();
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_GetD(&info, result);
    if (result && result->IsSuccess && sets)
        VulTabellen(info, *sets);
}

// Opens the VAT-grid frame in mode "I" for the current journal line. The line key, account and
// description are read before ToonFrame, so the frame gets the line the user was on when pressing
// the button. Grid code and amount start empty and at 0, and the cursor goes to the grid code.
void TKSB0100Form::RoosterToevoegen()
{
    if (!BTNRtoevoegen->isEnabled() || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    const int lynnr = CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    const int lynnr2 = CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger();
    const QString brs = field(CDSd2, "brs"), oms = field(CDSd2, "oms");
    TKSB0104Frame *f = KSB0104Frame.get();
    ToonFrame(f, [&] { f->StelIn(QStringLiteral("I"), CurrDOCh, lynnr, lynnr2, CurrDocMuntDec, QString(), brs, oms, 0); },
              f->EDrooster);
}

// Opens the same frame in mode "U". The line key comes from the VAT-grid row itself, because the
// current journal line may be a different one. Grid code and amount are filled in, account and
// description stay empty, and the cursor goes to the amount.
void TKSB0100Form::RoosterWijzigen()
{
    if (!BTNRwijzigen->isEnabled() || !CDSd3.Active() || CDSd3.RecNo() < 1)
        return;
    const int lynnr = CDSd3.FieldByName(QStringLiteral("lynnr")).AsInteger();
    const int lynnr2 = CDSd3.FieldByName(QStringLiteral("lynnr2")).AsInteger();
    const QString rooster = field(CDSd3, "rooster");
    const double bedrag = CDSd3.FieldByName(QStringLiteral("bdoc")).AsFloat();
    TKSB0104Frame *f = KSB0104Frame.get();
    ToonFrame(f,
              [&] { f->StelIn(QStringLiteral("U"), CurrDOCh, lynnr, lynnr2, CurrDocMuntDec, rooster, {}, {}, bedrag); },
              f->EDbedrag);
}

// Deletes the current VAT grid after a confirmation. The full key is taken from the row: document,
// journal line and grid code.
void TKSB0100Form::RoosterVerwijderen()
{
    if (!BTNRverwijderen->isEnabled() || !CDSd3.Active() || CDSd3.RecNo() < 1)
        return;
    if (MsgQuestion(5, {9}, QString(), this) != mrYes)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    std::unique_ptr<TResult> result;
    if (proxy)
        result = proxy->B_DOC_D3_Delete(CDSd3.FieldByName(QStringLiteral("bjnr")).AsInteger(), field(CDSd3, "soortdoc"),
                                        field(CDSd3, "dagb"), CDSd3.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                                        CDSd3.FieldByName(QStringLiteral("lynnr")).AsInteger(),
                                        CDSd3.FieldByName(QStringLiteral("lynnr2")).AsInteger(), field(CDSd3, "rooster"));
    // Without a server connection result is still null, which is reported in the same way as a
    // refusal. The grids are read again in both cases, so the list shows what the server holds.
    if (!result || !result->IsSuccess)
        MsgErrorEx(1, {}, QStringLiteral("Rooster kon niet worden verwijderd !"), result.get(), this);
    LeesD3();
}

// The only frame opened from an elD2 button without looking at a journal line: it works on the
// document as a whole.
void TKSB0100Form::OpenBTWListing()
{
    if (!BTNbtwl->isEnabled())
        return;
    TKSB0103Frame *f = KSB0103Frame.get();
    ToonFrame(f, [&] { f->StelIn(CurrDOCh, CurrDocMuntDec); }, f->EDbtwlomzet);
}

void TKSB0100Form::OpenHoeveelheden()
{
    if (!BTNhoev->isEnabled() || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    const int lynnr = CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    const int lynnr2 = CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger();
    const QString brs = field(CDSd2, "brs"), oms = field(CDSd2, "oms");
    TKSB0102Frame *f = KSB0102Frame.get();
    ToonFrame(f,
              [&] { f->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2, brs, oms); },
              f->GRIDhoev);
}

// Debit and credit are handed over separately and not as a balance, together with the document's
// currency and its number of decimals.
void TKSB0100Form::OpenAnalytisch()
{
    if (!BTNanal->isEnabled() || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    const int lynnr = CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    const int lynnr2 = CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger();
    const QString brs = field(CDSd2, "brs").trimmed(), oms = field(CDSd2, "oms").trimmed();
    const double db = CDSd2.FieldByName(QStringLiteral("dbdoc")).AsFloat();
    const double cr = CDSd2.FieldByName(QStringLiteral("crdoc")).AsFloat();
    TKSB0108Frame *f = KSB0108Frame.get();
    ToonFrame(f,
              [&] {
                  f->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2,
                            CurrDocMuntDec, CurrDOCh.FC, CurrDOCh.Munt, brs, oms, db, cr);
              },
              nullptr);
}

void TKSB0100Form::OpenIntrastat()
{
    if (!BTNis->isEnabled() || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    const int lynnr = CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    const int lynnr2 = CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger();
    const QString brs = field(CDSd2, "brs"), oms = field(CDSd2, "oms");
    TKSB0106Frame *f = KSB0106Frame.get();
    ToonFrame(f,
              [&] {
                  f->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2, brs, oms,
                            CurrDOCh.Munt, CurrKL, CurrDOCh.Klnr, CurrDOCh.FC, LBLklbtwnr->text(), CurrDocMuntDec);
              },
              nullptr);
}

// One button, two frames: the 281.50 details for a purchase, the IC listing for a sale.
// ZetFrameKnoppen sets the caption and the condition by the same test on the document kind.
void TKSB0100Form::OpenFicheOfIC()
{
    if (!BTNfiche_of_ic->isEnabled() || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    if (CurrDOCh.SoortDoc == QLatin1String("A")) {
        const int lynnr = CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
        const int lynnr2 = CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger();
        const QString model = field(CDSd2, "f28150");
        // Debit minus credit, so the sign tells the direction: a line with 250 debit and 0 credit
        // gives 250, one with 0 debit and 250 credit gives -250.
        const double bedrag = CDSd2.FieldByName(QStringLiteral("dbdoc")).AsFloat()
                              - CDSd2.FieldByName(QStringLiteral("crdoc")).AsFloat();
        TKSB0107Frame *f = KSB0107Frame.get();
        ToonFrame(f,
                  [&] {
                      f->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2,
                                CurrDOCh.Munt, model, bedrag, CurrDocMuntDec);
                  },
                  f->ED2060);
        return;
    }
    // For a sale the frame starts from the code and amount already on the journal line.
    // FrameGesloten reads the journal lines again after this frame, so a next opening starts from
    // the stored values.
    const int lynnr = CDSd2.FieldByName(QStringLiteral("lynnr")).AsInteger();
    const int lynnr2 = CDSd2.FieldByName(QStringLiteral("lynnr2")).AsInteger();
    const QString code = field(CDSd2, "iclcode");
    const double bedrag = CDSd2.FieldByName(QStringLiteral("iclbedrag")).AsFloat();
    TKSB0105Frame *f = KSB0105Frame.get();
    ToonFrame(f, [&] { f->StelIn(CurrDOCh, lynnr, lynnr2, CurrDocMuntDec, code, bedrag); }, f->EDiclbedrag);
}

void TKSB0100Form::OpenWerkelijkGebruik()
{
    // isVisible() is also false when the base page itself is hidden, so the frame cannot be opened
    // while another page of the bottom pane is in front.
    if (!BTNwg->isVisible() || !BTNwg->isEnabled())
        return;
    TKSB0114Frame *f = KSB0114Frame.get();
    ToonFrame(f, [&] { f->StelIn(CurrDOCh); }, nullptr);
}

// Has no button test of its own: Wijzigen, its caller here, has already checked BTNwijzigen. The
// line is identified by volgnr2 besides its two line numbers, and the cursor goes straight to the
// new account.
void TKSB0100Form::OpenWijzigRekening()
{
    if (!CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    const auto i = [this](const char *n) { return CDSd2.FieldByName(QLatin1String(n)).AsInteger(); };
    const int lynnr = i("lynnr"), lynnr2 = i("lynnr2"), volgnr2 = i("volgnr2");
    const QString brs = field(CDSd2, "brs"), oms = field(CDSd2, "oms");
    TKSB0109Frame *f = KSB0109Frame.get();
    ToonFrame(f,
              [&] {
                  f->StelIn(CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, lynnr, lynnr2, volgnr2, brs,
                            oms);
              },
              f->EDnaarbrs);
}

// Status 2 is a definitive document, where only the account of a line can still be changed; at
// other statuses the line pane opens.
void TKSB0100Form::Wijzigen()
{
    if (!BTNwijzigen->isEnabled())
        return;
    if (CurrDOCh.Status == 2)
        OpenWijzigRekening();
    else
        D1Wijzigen();
}

// Shows the account of the current line, with the code trimmed before it is looked up. Browse is
// tested separately because the button's state only says that a lookup is installed.
void TKSB0100Form::GaNaarRekening()
{
    auto &lookup = ksb::session::accountLookup();
    if (!BTNganaarbrs->isEnabled() || !lookup.Browse || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    lookup.Browse(this, field(CDSd2, "brs").trimmed());
    activateWindow();
}

void TKSB0100Form::GaNaarRelatie()
{
    auto &pickers = ksb::session::relationPickers();
    if (!BTNganaarKL->isEnabled() || !pickers.installed())
        return;
    auto picker = pickers.Create(this);
    if (!picker)
        return;
    // The picker is shown only when the search on the relation's number finds something; otherwise
    // the user just stays in this window.
    if (picker->ZoekAdres(CurrKL, CurrDOCh.Klnr.trimmed(), 2, 0) > 0)
        picker->ShowModal();
    activateWindow();
}

// A relations window of the registry, started with `entry` and shown modally; the entry
// window comes back to the front afterwards.
void TKSB0100Form::OpenRelationDialog(const QString &className, const QString &entry, const QVariantList &args)
{
    // An unregistered class is no error: the method simply returns, as the registry decides which
    // windows exist.
    const auto *opener = ksb::session::findOpener(className);
    if (!opener)
        return;
    // The unique_ptr owns the window although it also has this window as parent, so it is gone
    // after use instead of piling up with each opening.
    std::unique_ptr<QWidget> window(opener->create(this));
    auto *dialog = qobject_cast<QDialog *>(window.get());
    // The entry call prepares the dialog and its result decides whether it is shown. If the window
    // is no dialog, has no entry or the entry returns false, nothing is shown, but it is still
    // destroyed and focus comes back here.
    if (dialog && opener->entry && opener->entry(dialog, entry, args))
        ksb::ui::Presenter::instance().exec(dialog);
    window.reset();
    activateWindow();
    raise();
}

// Class and entry name go in pairs: the supplier window with "OpenLev", the customer window with
// "OpenKlant". Both follow the document kind, so changing one choice means changing the other.
void TKSB0100Form::GaNaarParameters()
{
    if (!BTNgaNaarParKL->isEnabled())
        return;
    const bool purchase = CurrDOCh.SoortDoc == QLatin1String("A");
    OpenRelationDialog(purchase ? kSupplierParameters : kCustomerParameters,
                       purchase ? QStringLiteral("OpenLev") : QStringLiteral("OpenKlant"),
                       {CurrDOCh.Klnr.trimmed(), LBLklnaamgem->text()});
}

// One window serves both kinds of relation, so CurrKL goes along as the first argument; the order
// of the arguments is what the entry "OpenBvrst" receives.
void TKSB0100Form::GaNaarBoekingsvoorstellen()
{
    if (!BTNGaNaarSPBvrst->isEnabled())
        return;
    OpenRelationDialog(kProposals, QStringLiteral("OpenBvrst"), {CurrKL, CurrDOCh.Klnr.trimmed(), LBLklnaamgem->text()});
}

// The document's linked files in a viewer of their own, bound to this window's header.
void TKSB0100Form::OpenGekoppeldeBestanden()
{
    auto &windows = TDMForm::DocumentWindows();
    if (!BTNdocdf_visuals->isEnabled() || !windows.DocumentViewer)
        return;
    windows.DocumentViewer(this, CDSh);
    activateWindow();
}

// Starts a periodic booking from the current journal line. The table itself is passed, so its
// cursor must be on that line.
void TKSB0100Form::PeriodiekeBoeking()
{
    if (!BTNperjp->isEnabled() || !CDSd2.Active() || CDSd2.RecNo() < 1)
        return;
    // The booking date comes from the loaded header row; CurrDOCh only serves when that table is
    // closed or empty.
    const double bdatum = CDSh.Active() && CDSh.RecordCount() > 0
                              ? CDSh.FieldByName(QStringLiteral("bdatum")).AsFloat()
                              : CurrDOCh.BDatum;
    OpenAccrualForLine(m_dm, this, CDSd2, bdatum);
    activateWindow();
}
