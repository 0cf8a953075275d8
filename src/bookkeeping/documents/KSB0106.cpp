/*
 * Maintains the intrastat lines under one document line, on three stacked pages: the list, the
 * detail of one line and the choice of a goods code. StelIn sets the document key and the
 * defaults, then LeesLijst fills CDSis; OpenDetail copies a record or the defaults into the
 * fields, and Bewaren sends them and reads the list again. The current records of CDSis and CDSgc
 * follow the selected grid rows, and later steps work on those records. ISCodeOkay tells whether
 * the goods code was confirmed by a search or choice, and Controle keeps the detail Ok button off
 * until it was.
 */
#include "KSB0106.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

using namespace ksb::documents::frames;
using ksb::memtable::TableModel;

namespace {

// Puts a code into its combo box: the index of the code in its list, none when absent.
void selectCode(QComboBox *combo, const QStringList &codes, const QString &code)
{
    combo->setCurrentIndex(codes.indexOf(code.trimmed()));
}

// The way back from selectCode: position i in the combo box is position i in the code list. No
// selection (index -1) or an index past the end of the list throws, and Bewaren catches that
// before it calls the server.
QString codeOf(const QComboBox *combo, const QStringList &codes)
{
    const int i = combo->currentIndex();
    if (i < 0 || i >= codes.size())
        throw std::runtime_error("geen keuze gemaakt");
    return codes.at(i);
}

} // namespace

// Builds the pages, connects the signals and loads the code lists last. The first page added to
// the stack is the current one, so the Controle calls that LaadCodes sets off by filling combo
// boxes find the list page and return at once.
TKSB0106Frame::TKSB0106Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0106Frame"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    TCmain = named("TCmain", new QStackedWidget(this));
    root->addWidget(TCmain);

    // The list page.
    TIh = named("TIh", new QWidget(TCmain));
    auto *h = new QGridLayout(TIh);
    GRIDis = named("GRIDis", new QTableView(TIh));
    const auto centred = Qt::AlignCenter;
    GRIDis->setModel(new TableModel(&CDSis,
                                    {{QStringLiteral("herkbest"), QStringLiteral("Land"), centred},
                                     {QStringLiteral("vervoer"), QStringLiteral("Vervoer"), centred},
                                     {QStringLiteral("incoterm"), QStringLiteral("Incoterm"), centred},
                                     {QStringLiteral("regio"), QStringLiteral("Regio"), centred},
                                     {QStringLiteral("aard"), QStringLiteral("Aard transactie"), centred},
                                     {QStringLiteral("gc"), QStringLiteral("Goederencode"), centred},
                                     {QStringLiteral("massa"), QStringLiteral("Massa (kg)"),
                                      Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")},
                                     {QStringLiteral("wdoc"), QStringLiteral("Waarde"), Qt::AlignRight | Qt::AlignVCenter,
                                      QStringLiteral("#,##0.00")}},
                                    this));
    StyleGrid(GRIDis);
    // Columns count from zero, so 5 is the goods code; it takes the width that the other columns
    // leave.
    GRIDis->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    EDtotmassa = named("EDtotmassa", new QLineEdit(TIh));
    EDtotwaarde = named("EDtotwaarde", new QLineEdit(TIh));
    for (QLineEdit *e : {EDtotmassa, EDtotwaarde}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    LBLmu1 = named("LBLmu1", new QLabel(TIh));
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Totaal : "), TIh));
    totals->addWidget(EDtotmassa);
    totals->addWidget(new QLabel(QStringLiteral("Kg"), TIh));
    totals->addWidget(EDtotwaarde);
    totals->addWidget(LBLmu1);
    auto *buttons = new QVBoxLayout;
    BTNauto_opmaken = button("BTNauto_opmaken", QStringLiteral("Automatisch Opmaken (Shift-Insert)"), TIh);
    BTNingave = button("BTNingave", QStringLiteral("Ingave Massa/Waarde (F2)"), TIh);
    BTNtoevoegen = button("BTNtoevoegen", QStringLiteral("Toevoegen"), TIh);
    BTNwijzigen = button("BTNwijzigen", QStringLiteral("Wijzigen"), TIh);
    BTNverwijderen = button("BTNverwijderen", QStringLiteral("Verwijderen"), TIh);
    BTNok = button("BTNok", QStringLiteral("Ok (F12)"), TIh);
    for (QPushButton *b : {BTNauto_opmaken, BTNingave, BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BTNok);
    h->addWidget(GRIDis, 0, 0);
    h->addLayout(totals, 1, 0);
    h->addLayout(buttons, 0, 1, 2, 1);
    h->setColumnStretch(0, 1);
    TCmain->addWidget(TIh);

    // The detail page.
    TId = named("TId", new QWidget(TCmain));
    auto *d = new QGridLayout(TId);
    LBLherkbest = named("LBLherkbest", new QLabel(TId));
    CBbh = named("CBbh", new QComboBox(TId));
    CBvervoer = named("CBvervoer", new QComboBox(TId));
    CBinco = named("CBinco", new QComboBox(TId));
    CBregio = named("CBregio", new QComboBox(TId));
    CBaard = named("CBaard", new QComboBox(TId));
    LBLoorsprong = named("LBLoorsprong", new QLabel(QStringLiteral("Land van oorsprong : "), TId));
    CBoorsprong = named("CBoorsprong", new QComboBox(TId));
    LBLisbtwnr = named("LBLisbtwnr", new QLabel(QStringLiteral("BTW Nummer : "), TId));
    EDisbtwnr = named("EDisbtwnr", new QLineEdit(TId));
    EDisbtwnr->setMaxLength(20);
    BTNisbtwnr = button("BTNisbtwnr", QStringLiteral("<- Onbekend BTW nummer"), TId);
    EDgc = named("EDgc", new QLineEdit(TId));
    BTNzoek = button("BTNzoek", QStringLiteral("Zoek (F5)"), TId);
    EDmassa = amountEdit("EDmassa", TId);
    EDaanve = amountEdit("EDaanve", TId);
    LBLaanve = named("LBLaanve", new QLabel(TId));
    EDwaarde = amountEdit("EDwaarde", TId);
    LBLmu2 = named("LBLmu2", new QLabel(TId));
    BTNintrdok = button("BTNintrdok", QStringLiteral("Ok "), TId);
    BTNcancel = button("BTNcancel", QStringLiteral("Annuleren"), TId);
    d->addWidget(LBLherkbest, 0, 0);
    d->addWidget(CBbh, 0, 1);
    d->addWidget(new QLabel(QStringLiteral("Vervoerswijze : "), TId), 1, 0);
    d->addWidget(CBvervoer, 1, 1);
    d->addWidget(new QLabel(QStringLiteral("Leveringsvoorwaarden : "), TId), 2, 0);
    d->addWidget(CBinco, 2, 1);
    d->addWidget(new QLabel(QStringLiteral("Regio : "), TId), 3, 0);
    d->addWidget(CBregio, 3, 1);
    d->addWidget(new QLabel(QStringLiteral("Aard van de Transactie : "), TId), 4, 0);
    d->addWidget(CBaard, 4, 1);
    d->addWidget(LBLoorsprong, 5, 0);
    d->addWidget(CBoorsprong, 5, 1);
    d->addWidget(LBLisbtwnr, 0, 2);
    d->addWidget(EDisbtwnr, 0, 3);
    d->addWidget(BTNisbtwnr, 0, 4);
    d->addWidget(new QLabel(QStringLiteral("Intrastat Goederencode : "), TId), 1, 2);
    d->addWidget(EDgc, 1, 3);
    d->addWidget(BTNzoek, 1, 4);
    d->addWidget(new QLabel(QStringLiteral("Massa : "), TId), 2, 2);
    d->addWidget(EDmassa, 2, 3);
    d->addWidget(new QLabel(QStringLiteral("Kg"), TId), 2, 4);
    d->addWidget(new QLabel(QStringLiteral("Aanvullende Eenheden : "), TId), 3, 2);
    d->addWidget(EDaanve, 3, 3);
    d->addWidget(LBLaanve, 3, 4);
    d->addWidget(new QLabel(QStringLiteral("Waarde : "), TId), 4, 2);
    d->addWidget(EDwaarde, 4, 3);
    d->addWidget(LBLmu2, 4, 4);
    d->addWidget(BTNintrdok, 0, 5);
    d->addWidget(BTNcancel, 1, 5);
    d->setColumnStretch(1, 1);
    d->setColumnStretch(3, 1);
    d->setRowStretch(6, 1);
    TCmain->addWidget(TId);

    // The goods-code page.
    TIgc = named("TIgc", new QWidget(TCmain));
    auto *gc = new QGridLayout(TIgc);
    GRIDgc = named("GRIDgc", new QTableView(TIgc));
    GRIDgc->setModel(new TableModel(&CDSgc,
                                    {{QStringLiteral("iscode"), QStringLiteral("Goederencode"), centred},
                                     {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                     {QStringLiteral("aanv"), QStringLiteral("Aanv.Eenh"), centred}},
                                    this));
    StyleGrid(GRIDgc);
    GRIDgc->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    BTNgcok = button("BTNgcok", QStringLiteral("Ok (F12)"), TIgc);
    BTNgcAnnuleren = button("BTNgcAnnuleren", QStringLiteral("Annuleren"), TIgc);
    gc->addWidget(new QLabel(QStringLiteral("Selecteer Goederencode : "), TIgc), 0, 0);
    gc->addWidget(GRIDgc, 1, 0, 3, 1);
    gc->addWidget(BTNgcok, 1, 1);
    gc->addWidget(BTNgcAnnuleren, 2, 1);
    gc->setColumnStretch(0, 1);
    TCmain->addWidget(TIgc);
    resize(1200, 308);

    connect(BTNauto_opmaken, &QPushButton::clicked, this, [this] { AutoOpmaken(); });
    connect(BTNtoevoegen, &QPushButton::clicked, this, [this] { OpenDetail(QStringLiteral("I")); });
    // An empty mode changes the current line. Mode "M" below does the same but starts in the mass
    // field, and Bewaren sends both as "U".
    connect(BTNwijzigen, &QPushButton::clicked, this, [this] { OpenDetail(QString()); });
    connect(BTNingave, &QPushButton::clicked, this, [this] { OpenDetail(QStringLiteral("M")); });
    connect(BTNverwijderen, &QPushButton::clicked, this, [this] { Verwijderen(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { FireClose(); });
    connect(BTNintrdok, &QPushButton::clicked, this, [this] { Bewaren(); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { NaarLijst(); });
    connect(BTNzoek, &QPushButton::clicked, this, [this] { ZoekGoederencode(EDgc->text()); });
    // Setting the text fires textChanged, so Controle runs at once and the VAT number no longer
    // counts as empty.
    connect(BTNisbtwnr, &QPushButton::clicked, this, [this] { EDisbtwnr->setText(QStringLiteral("QV999999999999")); });
    connect(BTNgcok, &QPushButton::clicked, this, [this] { KiesGoederencode(); });
    // Going back puts the focus in EDgc, and that withdraws an earlier confirmation of the code
    // through eventFilter. The user has to search again before Ok comes on.
    connect(BTNgcAnnuleren, &QPushButton::clicked, this, [this] {
        TCmain->setCurrentWidget(TId);
        EDgc->setFocus();
    });
    connect(GRIDgc, &QTableView::doubleClicked, this, [this] {
        if (BTNgcok->isEnabled())
            KiesGoederencode();
    });
    // Grid rows count from 0 and records from 1, so row 0 is record 1. OpenDetail, Bewaren and
    // Verwijderen read the current record of CDSis, which makes this link decide which line is
    // changed or deleted.
    connect(GRIDis->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        if (idx.isValid() && CDSis.Active())
            CDSis.SetRecNo(idx.row() + 1);
        ZetKnoppen();
    });
    // The same link for the goods codes: PasCodeToe takes whatever record is current in CDSgc.
    connect(GRIDgc->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        if (idx.isValid() && CDSgc.Active())
            CDSgc.SetRecNo(idx.row() + 1);
        BTNgcok->setEnabled(CDSgc.Active() && CDSgc.RecNo() >= 1);
    });
    for (QComboBox *combo : {CBvervoer, CBinco, CBregio, CBaard, CBoorsprong})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { Controle(); });
    // This box and the amount fields further down skip the check while m_filling is set.
    // OpenDetail calls Controle itself when it has filled the page, so the final state of the Ok
    // button does not depend on them.
    connect(CBbh, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Controle();
    });
    connect(EDisbtwnr, &QLineEdit::textChanged, this, [this] { Controle(); });
    for (QLineEdit *e : {EDmassa, EDwaarde, EDaanve})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_filling)
                Controle();
        });
    EDgc->installEventFilter(this);
    LaadCodes();
    TCmain->setCurrentWidget(TIh);
    ZetKnoppen();
}

// Watches the focus of the goods code field, which has no textChanged handler. Entering the field
// withdraws the confirmation even if nothing is typed, and leaving it runs the check again. The
// event is then passed on, so the field still behaves as a normal edit.
bool TKSB0106Frame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDgc && event->type() == QEvent::FocusIn) {
        // A code typed by hand counts only once a search or a choice confirmed it.
        ISCodeOkay = false;
        Controle();
    } else if (watched == EDgc && event->type() == QEvent::FocusOut && !m_filling) {
        Controle();
    }
    return TLineFrame::eventFilter(watched, event);
}

// Fills each combo box together with a list of codes in the same order, so that an index in one is
// valid in the other. Without a data module nothing is loaded; a table that does not open leaves
// its list empty, and a box without a choice keeps Ok off on the detail page.
void TKSB0106Frame::LaadCodes()
{
    if (!m_dm)
        return;
    m_filling = true;
    SLbh.clear();
    CBbh->clear();
    CBoorsprong->clear();
    if (m_dm->Open_aTBL(QStringLiteral("DOSLANDEN"), QStringLiteral("*"), QString(), QStringLiteral("land"), -1, -1)) {
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            // One country list serves two boxes: CBbh and CBoorsprong get the same names in the
            // same pass, so SLbh translates the index of either one.
            SLbh << t.FieldByName(QStringLiteral("isoafk")).AsString().trimmed();
            CBbh->addItem(t.FieldByName(QStringLiteral("land")).AsString().trimmed());
            CBoorsprong->addItem(t.FieldByName(QStringLiteral("land")).AsString().trimmed());
        }
    }
    m_dm->aTBL.Close();
    // Loads one system table: the box shows the description from "oms" while codes keeps the value
    // that is stored. Both are cleared before the table is opened, so they stay equally long when
    // opening fails.
    const auto system = [this](const char *table, const char *code, const char *order, QStringList &codes,
                               QComboBox *combo) {
        codes.clear();
        combo->clear();
        if (!m_dm->Open_sTBL(QLatin1String(table), QStringLiteral("*"), QString(), QLatin1String(order), -1, -1))
            return;
        auto &t = m_dm->sTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            codes << t.FieldByName(QLatin1String(code)).AsString().trimmed();
            combo->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
        }
        t.Close();
    };
    system("is001", "nr", "nr", SLvervoer, CBvervoer);
    system("is002", "nr", "nr", SLaard, CBaard);
    system("is003", "incoterm", "incoterm", SLinco, CBinco);
    system("is004", "regio", "regio", SLregio, CBregio);
    LBLmu1->setText(ClientVar::DefaultMunt);
    LBLmu2->setText(ClientVar::DefaultMunt);
    m_filling = false;
}

// Points the frame at a document line and shows its list. The defaults for new lines are read from
// DOSADRKSB; when that read throws they are emptied and the list is still loaded, so a failure
// there costs convenience but does not block the work. The result is true in both cases.
bool TKSB0106Frame::StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2, const QString &pBrs, const QString &, const QString &pMunt, const QString &pKL,
                           const QString &pKLNR, const QString &pFC, const QString &pKLBtwNR, int pMuntDec)
{
    try {
        CurrBjnr = pBjnr;
        CurrSoortDoc = pSoortDoc;
        CurrDagb = pDagb;
        CurrVolgnr = pVolgnr;
        CurrLynnr = pLynnr;
        CurrLynnr2 = pLynnr2;
        CurrBrs = pBrs;
        CurrMunt = pMunt;
        CurrKL = pKL;
        CurrKLNR = pKLNR;
        CurrFC = pFC;
        CurrKLBtwnr = pKLBtwNR;
        CurrDec = pMuntDec;
        // Document type "V" is the sales side. Origin and VAT number are shown, checked and sent
        // for that type alone, and Controle, OpenDetail and Bewaren repeat this test, so a change
        // to the rule has to be made in all of them.
        const bool sale = CurrSoortDoc == QLatin1String("V");
        LBLherkbest->setText(sale ? QStringLiteral("Land van Bestemming : ") : QStringLiteral("Land van Herkomst :"));
        for (QWidget *w : std::initializer_list<QWidget *>{LBLoorsprong, CBoorsprong, LBLisbtwnr, EDisbtwnr, BTNisbtwnr})
            w->setVisible(sale);
        // Emptied before the lookup, because the frame can be set again for another line and a
        // lookup without a match must not leave the earlier defaults in place.
        KLbh.clear();
        KLvervoer.clear();
        KLregio.clear();
        KLisinco.clear();
        KLgc.clear();
        if (m_dm
            && m_dm->Open_aTBL(QStringLiteral("DOSADRKSB"), QStringLiteral("*"),
                               QStringLiteral("kl=%1 AND klnr=%2").arg(QuotedSQL(pKL), QuotedSQL(pKLNR)), QString(), -1, -1)
            && m_dm->aTBL.RecordCount() > 0) {
            auto &t = m_dm->aTBL;
            t.First();
            const auto v = [&t](const char *n) { return t.FieldByName(QLatin1String(n)).AsString().trimmed(); };
            KLbh = v("isbh");
            KLvervoer = v("isvervoer");
            KLregio = v("isregio");
            KLisinco = v("isinco");
            KLgc = v("isgc");
        }
        // aTBL belongs to the data module and LaadCodes uses it too, so it is closed again here
        // and also in the handler below.
        if (m_dm)
            m_dm->aTBL.Close();
    } catch (const std::exception &) {
        KLbh = KLvervoer = KLregio = KLisinco = KLgc = QString();
        if (m_dm)
            m_dm->aTBL.Close();
    }
    TCmain->setCurrentWidget(TIh);
    LeesLijst(-1);
    return true;
}

// Reads the lines of the current document line into CDSis and selects pRecNo. Bewaren passes the
// changed record to stay on it; the other callers pass -1. The buttons are set again even when
// reading fails, since they depend on whether CDSis is open.
void TKSB0106Frame::LeesLijst(int pRecNo)
{
    TDOCInfo info(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr);
    info.D4 = true;
    info.D2lynnr = CurrLynnr;
    info.D2lynnr2 = CurrLynnr2;
    if (LeesDeel(m_dm, info, QStringLiteral("KSBDOCD4"), CDSis)) {
        Totalen();
        NaarRij(CDSis, GRIDis, pRecNo);
    }
    ZetKnoppen();
}

void TKSB0106Frame::Totalen()
{
    double massa = 0, waarde = 0;
    // The loop moves the current record, so its number is kept and put back afterwards. An empty
    // list has no record to return to, hence the test on zero.
    const int at = CDSis.RecNo();
    for (CDSis.First(); !CDSis.Eof(); CDSis.Next()) {
        massa += CDSis.FieldByName(QStringLiteral("massa")).AsFloat();
        waarde += CDSis.FieldByName(QStringLiteral("wdoc")).AsFloat();
    }
    if (at > 0)
        CDSis.SetRecNo(at);
    // The total mass is shown without decimals although the rows show two: 12.50 and 7.25 add up
    // to 19.75 and read as 20.
    EDtotmassa->setText(ksb::rtl::FormatFloat(QStringLiteral("#,##0"), massa) + QStringLiteral(" Kg"));
    EDtotwaarde->setText(ksb::rtl::FormatFloat(ClientVar::FormatB.isEmpty() ? QStringLiteral("#,##0.00") : ClientVar::FormatB,
                                               waarde)
                         + u' ' + CurrMunt);
}

// Switches everything off first and then on again by state. An open but empty list allows adding
// and automatic creation; changing and deleting need a current record as well. The methods behind
// these buttons test the enabled state themselves, because the keyboard calls them without a
// click.
void TKSB0106Frame::ZetKnoppen()
{
    for (QPushButton *b : {BTNauto_opmaken, BTNingave, BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        b->setEnabled(false);
    if (!CDSis.Active())
        return;
    BTNauto_opmaken->setEnabled(true);
    BTNtoevoegen->setEnabled(true);
    const bool row = CDSis.RecNo() >= 1;
    BTNingave->setEnabled(row);
    BTNwijzigen->setEnabled(row);
    BTNverwijderen->setEnabled(row);
}

// Leaves it to the server to make the lines and then reads the list again. Shift-Insert arrives
// here too, which is why the button state is tested first. A missing connection gives no result
// and shows the same message as a refusal.
void TKSB0106Frame::AutoOpmaken()
{
    if (!BTNauto_opmaken->isEnabled())
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    std::unique_ptr<TResult> result;
    if (proxy)
        result = proxy->B_DOC_D4_AutoOpmaak(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr, CurrLynnr2);
    if (result && result->IsSuccess)
        LeesLijst(-1);
    else
        MsgErrorEx(1, {}, QStringLiteral("Kon de intrastat niet automatisch opmaken"), result.get(), this);
}

// Fills and shows the detail page. Mode "I" starts from the defaults, while an empty mode and "M"
// load the current record of CDSis. The mode is kept in CurrDetailMode, from which Bewaren decides
// between adding and changing.
void TKSB0106Frame::OpenDetail(const QString &pMode)
{
    const bool adding = pMode == QLatin1String("I");
    if (!(adding ? BTNtoevoegen : BTNwijzigen)->isEnabled())
        return;
    CurrDetailMode = pMode;
    TCmain->setCurrentWidget(TId);
    const bool sale = CurrSoortDoc == QLatin1String("V");
    // Holds back the check in CBbh and the amount fields while values are still going in one by
    // one. It has to be cleared on the error paths as well, or those fields would stop updating
    // the Ok button.
    m_filling = true;
    EDgc->clear();
    ISCodeOkay = false;
    if (adding) {
        try {
            selectCode(CBbh, SLbh, KLbh);
            selectCode(CBvervoer, SLvervoer, KLvervoer);
            selectCode(CBregio, SLregio, KLregio);
            selectCode(CBinco, SLinco, KLisinco);
            // Takes the first nature of transaction for "F" and the second otherwise, limited to
            // what was loaded: with one entry min(1, 0) gives 0, and with an empty list min(1, -1)
            // gives -1, no choice.
            CBaard->setCurrentIndex(CurrFC == QLatin1String("F") ? 0 : std::min(1, CBaard->count() - 1));
            CBoorsprong->setCurrentIndex(-1);
            EDisbtwnr->setText(sale ? CurrKLBtwnr.trimmed() : QString());
            EDwaarde->setText(amountText(0, 2));
            EDmassa->setText(amountText(0, 2));
            EDaanve->setText(amountText(0, 2));
            m_filling = false;
            // ZoekGoederencode opens the choice page unless it finds exactly one code. A default
            // that finds none or several should not start with that page, so the detail page is
            // brought back and the code stays empty.
            if (!KLgc.isEmpty() && ZoekGoederencode(KLgc) != 1)
                TCmain->setCurrentWidget(TId);
        } catch (const std::exception &) {
        }
        m_filling = false;
        CBbh->setFocus();
    } else {
        try {
            const auto v = [this](const char *n) { return CDSis.FieldByName(QLatin1String(n)).AsString().trimmed(); };
            selectCode(CBbh, SLbh, v("herkbest"));
            selectCode(CBvervoer, SLvervoer, v("vervoer"));
            selectCode(CBregio, SLregio, v("regio"));
            selectCode(CBinco, SLinco, v("incoterm"));
            selectCode(CBaard, SLaard, v("aard"));
            if (sale) {
                selectCode(CBoorsprong, SLbh, v("oorsprong"));
                EDisbtwnr->setText(v("btwnr"));
            } else {
                CBoorsprong->setCurrentIndex(-1);
                EDisbtwnr->clear();
            }
            const QString gc = v("gc");
            const double wdoc = CDSis.FieldByName(QStringLiteral("wdoc")).AsFloat();
            const double massa = CDSis.FieldByName(QStringLiteral("massa")).AsFloat();
            const double aanv = CDSis.FieldByName(QStringLiteral("aanv")).AsFloat();
            m_filling = false;
            // When the stored code does not give exactly one hit, for example because it also
            // occurs in another description, EDgc stays empty and unconfirmed. Ok then stays off
            // until the user has looked up the code.
            if (ZoekGoederencode(gc) != 1)
                TCmain->setCurrentWidget(TId);
            // The amounts follow the search on purpose: PasCodeToe sets the supplementary units to
            // zero and disables them for a code without a unit, so filling them earlier could lose
            // the stored value.
            EDwaarde->setText(amountText(wdoc, 2));
            EDmassa->setText(amountText(massa, 2));
            if (EDaanve->isEnabled())
                EDaanve->setText(amountText(aanv, 2));
        } catch (const std::exception &e) {
            MsgError(1, {}, QStringLiteral("FOUT : Bij invullen velden\r\r") + QString::fromUtf8(e.what()), this);
        }
        m_filling = false;
        (CurrDetailMode == QLatin1String("M") ? static_cast<QWidget *>(EDmassa) : CBbh)->setFocus();
    }
    // Sets the Ok button for the page as a whole, since part of the handlers were silent during
    // filling.
    Controle();
}

// Searches the goods codes by code or description and returns the number of hits. A single hit is
// applied at once and the user goes on with the mass; none or several open the choice page.
// Callers that do not want that page have to switch back themselves.
int TKSB0106Frame::ZoekGoederencode(const QString &pText)
{
    const QString pattern = QuotedSQL(MakeSearchPattern(pText, true));
    // Closed before the call, so that a failed search counts as zero hits and does not offer the
    // rows of the previous one.
    CDSgc.Close();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->D_Open_aTBL(QStringLiteral("DOSisgc"), QStringLiteral("*"),
                                       QStringLiteral("iscode LIKE %1 or oms LIKE %1").arg(pattern),
                                       QStringLiteral("iscode"), -1, -1, result);
        if (result && result->IsSuccess && sets)
            if (auto *rows = sets->GetDataSet(QStringLiteral("TBL")))
                CDSgc.AppendData(*rows);
    }
    const int count = CDSgc.Active() ? CDSgc.RecordCount() : 0;
    if (count == 1) {
        CDSgc.First();
        PasCodeToe();
        EDmassa->setFocus();
    } else {
        TCmain->setCurrentWidget(TIgc);
        if (count > 0) {
            CDSgc.First();
            GRIDgc->setCurrentIndex(GRIDgc->model()->index(0, 0));
        }
        // Set here as well as in the selection handler, because that handler does not run when the
        // current row does not change, as with an empty result.
        BTNgcok->setEnabled(count > 0);
        GRIDgc->setFocus();
    }
    return count;
}

// Copies the current record of CDSgc to the detail page, so the caller must have placed it on a
// row. The confirmation is set before Controle runs, otherwise that check would still count the
// code as a fault.
void TKSB0106Frame::PasCodeToe()
{
    EDgc->setText(CDSgc.FieldByName(QStringLiteral("iscode")).AsString().trimmed());
    const QString unit = CDSgc.FieldByName(QStringLiteral("aanv")).AsString().trimmed();
    LBLaanve->setText(unit);
    // The unit decides whether supplementary units can be entered. Without one the amount goes to
    // zero, so a quantity entered for an earlier code is not sent with the new one.
    EDaanve->setEnabled(!unit.isEmpty());
    if (unit.isEmpty())
        EDaanve->setText(amountText(0, 2));
    EDwaarde->setEnabled(true);
    EDmassa->setEnabled(true);
    ISCodeOkay = true;
    Controle();
}

// Serves the Ok button, a double click and F12. F12 does not look at the button, so the record is
// tested here; without one the code field gets the focus and nothing is applied.
void TKSB0106Frame::KiesGoederencode()
{
    const bool chosen = CDSgc.Active() && CDSgc.RecNo() >= 1;
    if (chosen)
        PasCodeToe();
    TCmain->setCurrentWidget(TId);
    (chosen ? EDmassa : EDgc)->setFocus();
}

// Counts what is missing and allows Ok at zero. A purchase with all choices made but an
// unconfirmed code has one fault; a sale that also lacks the country of origin has two. Mass,
// units and value are not counted, so zero amounts pass.
void TKSB0106Frame::Controle()
{
    // The list page has no fields to check, and signals also arrive while the boxes are being
    // loaded behind it.
    if (TCmain->currentWidget() == TIh)
        return;
    int faults = 0;
    for (QComboBox *combo : {CBbh, CBvervoer, CBinco, CBregio, CBaard})
        if (combo->currentIndex() < 0)
            ++faults;
    if (EDgc->text().trimmed().isEmpty())
        ++faults;
    if (CurrSoortDoc == QLatin1String("V")) {
        if (EDisbtwnr->text().trimmed().isEmpty())
            ++faults;
        if (CBoorsprong->currentIndex() < 0)
            ++faults;
    }
    if (!ISCodeOkay)
        ++faults;
    BTNintrdok->setEnabled(faults == 0);
}

void TKSB0106Frame::Bewaren()
{
    // Only a line that passed the check is sent, also through F12.
    Controle();
    if (!BTNintrdok->isEnabled())
        return;
    // The record gets the whole document key plus the codes behind the chosen texts. If a box has
    // no valid choice the user gets a message and stays on the detail page with the input intact.
    auto d4 = ksb::datasnap::makeRecord<TDocD4>();
    try {
        const bool sale = CurrSoortDoc == QLatin1String("V");
        d4->Bjnr = CurrBjnr;
        d4->SoortDoc = CurrSoortDoc;
        d4->Dagb = CurrDagb;
        d4->Volgnr = CurrVolgnr;
        d4->Lynnr = CurrLynnr;
        d4->Lynnr2 = CurrLynnr2;
        d4->HerkBest = codeOf(CBbh, SLbh);
        d4->Vervoer = codeOf(CBvervoer, SLvervoer);
        d4->IncoTerm = codeOf(CBinco, SLinco);
        d4->Regio = codeOf(CBregio, SLregio);
        d4->Aard = codeOf(CBaard, SLaard);
        d4->Gc = EDgc->text();
        d4->Massa = amountOf(EDmassa);
        d4->Aanv = amountOf(EDaanve);
        d4->WDoc = amountOf(EDwaarde);
        d4->AanvE = LBLaanve->text();
        d4->Oorsprong = sale ? codeOf(CBoorsprong, SLbh) : QString();
        d4->BtwNr = sale ? EDisbtwnr->text() : QString();
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : Bij Omzetten Gegevens naar Object\r\r") + QString::fromUtf8(e.what()), this);
        return;
    }
    const bool adding = CurrDetailMode == QLatin1String("I");
    // A new line has no number of its own yet and sends -1. For a change volgnr2 comes from the
    // current record of CDSis, so that record must still be the one OpenDetail loaded.
    d4->Volgnr2 = adding ? -1 : CDSis.FieldByName(QStringLiteral("volgnr2")).AsInteger();
    const int recNo = adding ? -1 : CDSis.RecNo();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    std::unique_ptr<TResult> result;
    if (proxy)
        result = proxy->B_DOC_D4_InsertUpdateDelete(adding ? QStringLiteral("I") : QStringLiteral("U"), d4.get());
    // A refusal is shown, but the code below still returns to the list and reads it again, so the
    // list shows the stored values and the input is gone.
    if (!result || !result->IsSuccess)
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon intrastatgegevens  niet Toevoegen/Wijzigen"), result.get(), this);
    TCmain->setCurrentWidget(TIh);
    LeesLijst(recNo);
    GRIDis->setFocus();
}

// Deletes the current line. The key with volgnr2 is all that is filled in, and the list is read
// again afterwards, so it shows what the server holds.
void TKSB0106Frame::Verwijderen()
{
    if (!BTNverwijderen->isEnabled())
        return;
    auto d4 = ksb::datasnap::makeRecord<TDocD4>();
    d4->Bjnr = CurrBjnr;
    d4->SoortDoc = CurrSoortDoc;
    d4->Dagb = CurrDagb;
    d4->Volgnr = CurrVolgnr;
    d4->Lynnr = CurrLynnr;
    d4->Lynnr2 = CurrLynnr2;
    d4->Volgnr2 = CDSis.FieldByName(QStringLiteral("volgnr2")).AsInteger();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr)
        proxy->B_DOC_D4_InsertUpdateDelete(QStringLiteral("D"), d4.get());
    LeesLijst(-1);
}

// Leaves the detail page without reading the list again; the fields are separate from CDSis, so
// dropping them changes no row.
void TKSB0106Frame::NaarLijst()
{
    TCmain->setCurrentWidget(TIh);
    GRIDis->setFocus();
}

// Gives each key a meaning per page. Escape goes back one step, from goods codes to detail, from
// detail to list, and from the list it closes the frame; F12 acts as the Ok of the page shown.
// Insert, F2 and F5 count as handled on all pages, even where they do nothing.
bool TKSB0106Frame::FrameKey(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    QWidget *page = TCmain->currentWidget();
    switch (event->key()) {
    case Qt::Key_Escape:
        if (page == TIh)
            FireClose();
        else if (page == TId)
            NaarLijst();
        else
            TCmain->setCurrentWidget(TId);
        return true;
    case Qt::Key_Insert:
        if (page == TIh)
            shift ? AutoOpmaken() : OpenDetail(QStringLiteral("I"));
        return true;
    case Qt::Key_F2:
        if (page == TIh)
            OpenDetail(QStringLiteral("M"));
        return true;
    // On the list this reloads from the server, on the detail page it searches with the typed
    // text, and on the choice page it searches again with an empty text.
    case Qt::Key_F5:
        if (page == TIh)
            LeesLijst(-1);
        else if (page == TId)
            ZoekGoederencode(EDgc->text());
        else
            ZoekGoederencode(QString());
        return true;
    case Qt::Key_F12:
        if (page == TIh)
            FireClose();
        else if (page == TId)
            Bewaren();
        else
            KiesGoederencode();
        return true;
    case Qt::Key_Delete:
        // Deletes a line when the list grid itself has the focus. Elsewhere the key is reported as
        // not handled, so that it keeps its normal use in an edit field.
        if (page == TIh && GRIDis->hasFocus()) {
            Verwijderen();
            return true;
        }
        return false;
    default: return false;
    }
}
