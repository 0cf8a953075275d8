/*
 * Lets the user set how UBL documents are booked: two parameter rows on one page, a list of VAT
 * categories on the other. The constructor builds both pages, connects the signals and only then
 * reads the data, so the first read already drives the captions and buttons. The parameters are
 * read once and written back on close, guarded by m_parametersRead. Categories are written to the
 * server at once: insert, edit and delete each fill a TUBLBTWCat, pass it to WriteCategory and
 * read the list again. CurrSel, two letters such as "AF", ties these steps together, as it picks
 * the rows to read and supplies the kind of a new one.
 */
#include "KSB9250.h"
#include "EInvoicingKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DataSource.h"
#include "EditParams.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

#include <cmath>

using namespace ClientVar;
using ksb::einvoicing::button;
using ksb::einvoicing::iconButton;

namespace {

// The parent owns the field. The object name equals the member's name, so findChild and style
// sheets can reach it.
QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Checks the button of the code, or none when the code has none.
void select(QButtonGroup *group, QRadioButton *button)
{
    if (button) {
        button->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// Turns the checked button into the code that is stored: "J" for the VAT categories, "U" for the
// accounting code, "N" otherwise. A group with no button checked also gives "N", which can happen
// for sales when row 123 is missing.
QString codeOf(QRadioButton *par, QRadioButton *cat, QRadioButton *ubl)
{
    if (cat->isChecked())
        return QStringLiteral("J");
    if (ubl->isChecked())
        return QStringLiteral("U");
    Q_UNUSED(par);
    return QStringLiteral("N");
}

} // namespace

// Builds everything in one pass. The fields and radio buttons must exist before rowGroup places
// them, and all widgets and connections before the two loads at the end, which write into them.
TKSB9250Form::TKSB9250Form(TDMForm *dm, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9250Form"));
    setWindowTitle(QStringLiteral("Parameters Verwerking UBL Documenten"));
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *root = new QHBoxLayout(PANELscale);

    LBmenu = new QListWidget(PANELscale);
    LBmenu->setObjectName(QStringLiteral("LBmenu"));
    LBmenu->addItems({ QStringLiteral("Algemene Parameters"), QStringLiteral("BTW categoriën") });
    LBmenu->setFixedWidth(170);
    root->addWidget(LBmenu);
    TCmain = new QStackedWidget(PANELscale);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    root->addWidget(TCmain, 1);

    // Page of the two parameter rows.
    TIpar = new QWidget(TCmain);
    TIpar->setObjectName(QStringLiteral("TIpar"));
    auto *par = new QVBoxLayout(TIpar);
    // Lays out one parameter row: relation number, account and the three booking methods. The
    // button group is passed by reference because it is created here and must end up in m_sales or
    // m_purchase.
    const auto rowGroup = [this, par](const QString &title, const QString &relation, QLineEdit *nr,
                              const QString &account, QLineEdit *brs, const char *radios, QRadioButton *rPar,
                              QRadioButton *rCat, QRadioButton *rUbl, QButtonGroup *&group) {
        auto *box = new QGroupBox(title, TIpar);
        auto *form = new QGridLayout(box);
        form->addWidget(new QLabel(relation, box), 0, 0);
        form->addWidget(nr, 0, 1);
        form->addWidget(new QLabel(account, box), 1, 0);
        form->addWidget(brs, 1, 1);
        auto *methods = new QGroupBox(QStringLiteral("Hoe moeten de Documenten geboekt worden : "), box);
        methods->setObjectName(QLatin1String(radios));
        auto *mv = new QVBoxLayout(methods);
        group = new QButtonGroup(this);
        // The buttons start as children of the page and move into their own box here. With a
        // separate QButtonGroup per row, a choice for sales never unchecks one for purchases.
        for (QRadioButton *r : { rPar, rCat, rUbl }) {
            r->setParent(methods);
            mv->addWidget(r);
            group->addButton(r);
        }
        form->addWidget(methods, 2, 0, 1, 2);
        form->setColumnStretch(1, 1);
        par->addWidget(box);
    };
    EDublimportklnr = edit(TIpar, "EDublimportklnr");
    EDublimportbrsv = edit(TIpar, "EDublimportbrsv");
    RBUBLV_PAR = radio(TIpar, "RBUBLV_PAR", QStringLiteral("Maak gebruik van de parameters van de Klant"));
    RBUBLV_CAT = radio(TIpar, "RBUBLV_CAT",
        QStringLiteral("Boek a.d.h.v. de verschillende BTW-categoriën in de UBL (zie hieronder)."));
    RBUBLV_UBL = radio(TIpar, "RBUBLV_UBL", QStringLiteral("Boek a.d.h.v. de Accountingcode in de UBL"));
    rowGroup(QStringLiteral("Instellen Standaardwaarden voor UBL Verkoop"),
        QStringLiteral("Klantnummer (indien Klant niet kan gevonden worden) : "), EDublimportklnr,
        QStringLiteral("Grootboekrekening : (indien geen rekening ingesteld bij Klant) : "), EDublimportbrsv, "RBUBLV",
        RBUBLV_PAR, RBUBLV_CAT, RBUBLV_UBL, m_sales);
    EDublimportlvnr = edit(TIpar, "EDublimportlvnr");
    EDublimportbrsa = edit(TIpar, "EDublimportbrsa");
    RBUBLA_PAR = radio(TIpar, "RBUBLA_PAR", QStringLiteral("Maak gebruik van de parameters van de Leverancier"));
    RBUBLA_CAT = radio(TIpar, "RBUBLA_CAT",
        QStringLiteral("Boek a.d.h.v. de verschillende BTW-categoriën in de UBL (zie hieronder)."));
    RBUBLA_UBL = radio(TIpar, "RBUBLA_UBL", QStringLiteral("Boek a.d.h.v. de Accountingcode in de UBL"));
    rowGroup(QStringLiteral("Instellen Standaardwaarden voor UBL Aankoop"),
        QStringLiteral("Leveranciernummer (indien Leverancier niet kan gevonden worden) : "), EDublimportlvnr,
        QStringLiteral("Grootboekrekening : (indien geen rekening ingesteld bij Leverancier : "), EDublimportbrsa,
        "RBUBLA", RBUBLA_PAR, RBUBLA_CAT, RBUBLA_UBL, m_purchase);
    par->addStretch(1);
    RBUBLA_PAR->setChecked(true); // the design's purchase method; sales has none

    // Page of the VAT categories.
    TIcat = new QWidget(TCmain);
    TIcat->setObjectName(QStringLiteral("TIcat"));
    auto *cat = new QVBoxLayout(TIcat);
    auto *selections = new QHBoxLayout;
    BTNshowAF = button(TIcat, "BTNshowAF", QStringLiteral("Aankoop - Facturen"));
    BTNshowAC = button(TIcat, "BTNshowAC", QStringLiteral("Aankoop - Creditnota´s"));
    BTNshowVF = button(TIcat, "BTNshowVF", QStringLiteral("Verkoop - Facturen"));
    BTNshowVC = button(TIcat, "BTNshowVC", QStringLiteral("Verkoop - Creditnota´s"));
    for (auto *b : { BTNshowAF, BTNshowAC, BTNshowVF, BTNshowVC })
        selections->addWidget(b);
    selections->addStretch(1);
    cat->addLayout(selections);
    auto *bar = new QHBoxLayout;
    BTNublcat_insert = iconButton(TIcat, "BTNublcat_insert", "add.svg", QStringLiteral("Categorie toevoegen"));
    BTNublcat_edit = iconButton(TIcat, "BTNublcat_edit", "edit.svg", QStringLiteral("Categorie wijzigen"));
    BTNublcat_delete = iconButton(TIcat, "BTNublcat_delete", "delete.svg", QStringLiteral("Categorie verwijderen"));
    LBLCurrSel = new QLabel(TIcat);
    LBLCurrSel->setObjectName(QStringLiteral("LBLCurrSel"));
    QFont bold = LBLCurrSel->font();
    bold.setBold(true);
    LBLCurrSel->setFont(bold);
    for (auto *b : { BTNublcat_insert, BTNublcat_edit, BTNublcat_delete })
        bar->addWidget(b);
    bar->addSpacing(12);
    bar->addWidget(LBLCurrSel, 1);
    cat->addLayout(bar);
    const Qt::Alignment centre = Qt::AlignCenter;
    GRIDh = ksb::einvoicing::grid(TIcat, "GRIDh", &CDSUblCat,
        { { QStringLiteral("soortdoc"), QStringLiteral("Soort"), centre },
            { QStringLiteral("FC"), QStringLiteral("F/C"), centre },
            { QStringLiteral("ID"), QStringLiteral("BTW Cat"), centre },
            { QStringLiteral("name"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter },
            { QStringLiteral("procent"), QStringLiteral("BTW%"), centre, QStringLiteral("0.00") },
            { QStringLiteral("brs"), QStringLiteral("Rek.Nr"), centre },
            { QStringLiteral("BVRST"), QStringLiteral("Boeking"), centre } });
    cat->addWidget(GRIDh, 1);
    // The order of the pages must match the items of LBmenu, since its row number is used directly
    // as the page index: row 0 shows TIpar, row 1 TIcat.
    TCmain->addWidget(TIpar);
    TCmain->addWidget(TIcat);

    // Follows the category table so that the edit and delete buttons keep up with its records. It
    // is connected before the first load, whose changes would otherwise go unnoticed.
    auto *source = new ksb::memtable::TDataSource(&CDSUblCat, this);
    connect(source, &ksb::memtable::TDataSource::dataChanged, this, &TKSB9250Form::DSRublbatDataChange);
    connect(source, &ksb::memtable::TDataSource::stateChanged, this, &TKSB9250Form::DSRublbatDataChange);
    connect(LBmenu, &QListWidget::currentRowChanged, TCmain, &QStackedWidget::setCurrentIndex);
    // The inner lambda keeps the bare pointer sel until the window goes, so only string literals
    // may be passed, which live as long as the program.
    const auto show = [this](QPushButton *b, const char *sel) {
        connect(b, &QPushButton::clicked, this, [this, sel] {
            // Work started from a button goes through runReportingFailure, because Qt does not
            // support exceptions that leave a slot. The same holds for the other handlers below.
            ksb::session::runReportingFailure([this, sel] { LoadCategories(QLatin1String(sel)); }, this);
        });
    };
    show(BTNshowAF, "AF");
    show(BTNshowAC, "AC");
    show(BTNshowVF, "VF");
    show(BTNshowVC, "VC");
    connect(BTNublcat_insert, &QPushButton::clicked, this,
        [this] { ksb::session::runReportingFailure([this] { BTNublcat_insertClick(); }, this); });
    connect(BTNublcat_edit, &QPushButton::clicked, this,
        [this] { ksb::session::runReportingFailure([this] { BTNublcat_editClick(); }, this); });
    connect(BTNublcat_delete, &QPushButton::clicked, this,
        [this] { ksb::session::runReportingFailure([this] { BTNublcat_deleteClick(); }, this); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(860, UserSchaal), ksb::ui::scaled(560, UserSchaal));

    // The two reads are wrapped separately, so a failure of the parameters does not keep the
    // categories from being read.
    ksb::session::runReportingFailure([this] { LoadUBLParameters(); }, this);
    ksb::session::runReportingFailure([this] { LoadCategories(QStringLiteral("AF")); }, this);
    // Called once more because LoadCategories can leave early, without a server client or by an
    // exception, before it sets the buttons itself.
    DSRublbatDataChange();
    // Selecting the row also switches the page, through the connection made above. The window
    // frees itself on close from here on, unless a caller sets it otherwise with a later StelIn.
    StelIn(0, true);
}

// The list goes before the views and button handlers that follow it.
TKSB9250Form::~TKSB9250Form()
{
    // CDSUblCat is a member and is destroyed before QWidget deletes the child objects. Without
    // this loop the source would outlive the table it was given. findChildren returns its own
    // list, so deleting while looping does not disturb it.
    for (QObject *source : findChildren<ksb::memtable::TDataSource *>())
        delete source;
}

// Can be called again at any time: the last call decides the page and whether closing deletes the
// window. The result is always true.
bool TKSB9250Form::StelIn(int pIndex, bool pFreeOnClose)
{
    LBmenu->setCurrentRow(pIndex);
    FreeOnClose = pFreeOnClose;
    setAttribute(Qt::WA_DeleteOnClose, FreeOnClose);
    return true;
}

// Fills the fields from the rows 123 and 124. When the table does not open, the method leaves with
// m_parametersRead still false, and closing then writes nothing over the stored rows.
void TKSB9250Form::LoadUBLParameters()
{
    if (!m_dm->Open_aTBL(QStringLiteral("KSBpm1"), QStringLiteral("*"), QStringLiteral("nr in (123,124)"),
            QStringLiteral("nr"), -1, -1))
        return;
    // Each group reads its own row; a missing row leaves its group as designed.
    auto &t = m_dm->aTBL;
    for (t.First(); !t.Eof(); t.Next()) {
        const int nr = t.FieldByName(QStringLiteral("nr")).AsInteger();
        const QString code = t.FieldByName(QStringLiteral("par1")).AsString().trimmed();
        const QString oms = t.FieldByName(QStringLiteral("oms")).AsString();
        const QString par2 = t.FieldByName(QStringLiteral("par2")).AsString();
        // The categories button is checked first and acts as the default: any code other than "N"
        // or "U", an empty one included, ends there. Row 124 has no such default and leaves the
        // button as it was. So an empty code gives "J" for sales on the next save, but "N" for
        // purchases when the designed button is still checked.
        if (nr == 123) {
            RBUBLV_CAT->setChecked(true);
            if (code == QLatin1String("N"))
                RBUBLV_PAR->setChecked(true);
            else if (code == QLatin1String("U"))
                RBUBLV_UBL->setChecked(true);
            // The column oms holds the relation number here and par2 the account.
            // SaveUBLParameters sends them back in the same roles, so a change to this mapping
            // must be made in both methods.
            EDublimportklnr->setText(oms);
            EDublimportbrsv->setText(par2);
        } else if (nr == 124) {
            if (code == QLatin1String("J"))
                RBUBLA_CAT->setChecked(true);
            else if (code == QLatin1String("N"))
                RBUBLA_PAR->setChecked(true);
            else if (code == QLatin1String("U"))
                RBUBLA_UBL->setChecked(true);
            EDublimportlvnr->setText(oms);
            EDublimportbrsa->setText(par2);
        }
    }
    // The table belongs to the data module and not to this window, so it is closed as soon as the
    // rows are read.
    t.Close();
    // Set only when the whole loop has run, so an exception halfway leaves it false. It also
    // becomes true when neither row exists; closing then sends both rows with whatever the fields
    // hold.
    m_parametersRead = true;
}

// Sends both rows whether or not the user changed anything. A failure is shown but does not stop
// the window from closing.
void TKSB9250Form::SaveUBLParameters()
{
    if (!m_parametersRead)
        return;
    // The texts are copied before the first server call, so both rows carry the values of the same
    // moment.
    const struct {
        int nr;
        QString oms, code, brs;
    } rows[] = {
        { 123, EDublimportklnr->text(), codeOf(RBUBLV_PAR, RBUBLV_CAT, RBUBLV_UBL), EDublimportbrsv->text() },
        { 124, EDublimportlvnr->text(), codeOf(RBUBLA_PAR, RBUBLA_CAT, RBUBLA_UBL), EDublimportbrsa->text() },
    };
    for (const auto &row : rows) {
        // The try block sits inside the loop so that a failure on row 123 still lets row 124 be
        // written.
        try {
            auto proxy = m_dm->GetKSBServerMethodsClient(false);
            if (!proxy)
                continue;
            const auto result = proxy->B_PAR_KSBPM1_UPDATE(row.nr, row.oms, row.code, row.brs, 0, 0, 0, 0);
            if (!result || !result->IsSuccess)
                MsgError(0, {},
                    QStringLiteral("FOUT : tijdens het opslaan van de parameter!%1: %2").arg(row.nr).arg(row.oms), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, QStringLiteral("SERVER ERROR (SaveParam) : ") + ksb::session::failureText(e), this);
        }
    }
}

// Replaces the list by the categories of one selection and makes it the current one. It also
// serves as the refresh after each write, called with CurrSel itself.
void TKSB9250Form::LoadCategories(const QString &pSel)
{
    // Emptied first, so a failed read leaves an empty list and not the rows of the former
    // selection under the new caption.
    CDSUblCat.Close();
    // After a write pSel refers to CurrSel itself, so CurrSel must not be cleared or changed
    // before pSel has been used. The assignment to itself does no harm.
    CurrSel = pSel;
    // "VC" splits into "V" and "C", which gives the caption "Verkoop - Creditnota´s" and the
    // condition soortdoc='V' and fc='C'.
    const QString kind = pSel.left(1);
    const QString fc = pSel.mid(1, 1);
    QString caption = kind == QLatin1String("A") ? QStringLiteral("Aankoop -")
        : kind == QLatin1String("V")             ? QStringLiteral("Verkoop -")
                                                 : QString();
    if (fc == QLatin1String("F"))
        caption += QStringLiteral(" Facturen");
    else if (fc == QLatin1String("C"))
        caption += QStringLiteral(" Creditnota´s");
    LBLCurrSel->setText(caption);
    // The two letters are the window's own; they are quoted as the read's condition asks.
    const QString where = QStringLiteral("soortdoc='%1' and fc='%2'").arg(kind, fc);
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    const auto sets = proxy->D_Open_aTBL(QStringLiteral("KSBUBLBTW"), QStringLiteral("*"), where,
        QStringLiteral("SOORTDOC,FC,ID"), -1, -1, result);
    // Success alone is not enough: the answer may still lack the set named "TBL", so each step is
    // checked before the rows are taken over.
    if (result && result->IsSuccess && sets) {
        if (const auto *list = sets->GetDataSet(QStringLiteral("TBL")))
            CDSUblCat.AppendData(*list);
    }
    GRIDh->resizeColumnsToContents();
    GRIDh->horizontalHeader()->setStretchLastSection(true);
    ksb::einvoicing::showFirst(GRIDh, CDSUblCat);
    DSRublbatDataChange();
}

// Adding needs an open table only, so the first category of an empty selection can be entered.
// Changing and deleting also need a record to work on.
void TKSB9250Form::DSRublbatDataChange()
{
    const bool open = CDSUblCat.Active();
    const bool onRecord = open && CDSUblCat.RecordCount() > 0;
    BTNublcat_insert->setEnabled(open);
    BTNublcat_edit->setEnabled(onRecord);
    BTNublcat_delete->setEnabled(onRecord);
}

// Handles all three writes; pMode is "I", "U" or "D". It returns nothing, so callers read the list
// again whatever the outcome, and the grid shows what the server holds. The result may be null
// when the refusal is shown.
void TKSB9250Form::WriteCategory(const QString &pMode, TUBLBTWCat &pCat, const QString &pRefused)
{
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const auto result = proxy->B_PAR_UBLBTWCat_InsertUpdateDelete(pMode, &pCat);
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, pRefused, result.get(), this);
}

// Asks for the new category in two groups of fields. Each value is fetched later by the same group
// and field name it was added with, so the names here and below must stay equal.
void TKSB9250Form::BTNublcat_insertClick()
{
    auto form = std::make_unique<TEditParamsForm>(this, QStringLiteral("Categorie toevoegen"));
    form->ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    form->SetBounds(350, 150, 5);
    form->CreateGroup(QStringLiteral("cat"), QStringLiteral("Category"));
    form->AddStringParam(QStringLiteral("cat"), QStringLiteral("id"), QStringLiteral("Tax ID :"), 150, QString(), 2);
    form->AddStringParam(QStringLiteral("cat"), QStringLiteral("name"), QStringLiteral("Omschrijving :"), 150,
        QString(), 255);
    form->AddNumberParam(QStringLiteral("cat"), QStringLiteral("procent"), QStringLiteral("Percentage :"), 150, 0, 2, 0,
        0, QStringLiteral("%"));
    form->CreateGroup(QStringLiteral("bkh"), QStringLiteral("Parameters"));
    form->AddStringParam(QStringLiteral("bkh"), QStringLiteral("brs"), QStringLiteral("Grootboekrekening :"), 150,
        QString(), 6);
    form->AddStringParam(QStringLiteral("bkh"), QStringLiteral("bvrst"), QStringLiteral("Boekingsvoorstel :"), 150,
        QString(), 6);
    if (ksb::ui::Presenter::instance().exec(form.get()) != mrOk)
        return;
    TUBLBTWCat row;
    // The kind of document is not asked: it comes from the selection on screen. With "AC" current,
    // the new row gets Soortdoc "A" and FC "C".
    row.Soortdoc = CurrSel.left(1);
    row.FC = CurrSel.mid(1, 1);
    row.ID = form->GetValue(QStringLiteral("cat"), QStringLiteral("id")).AsString();
    row.Name = form->GetValue(QStringLiteral("cat"), QStringLiteral("name")).AsString();
    row.Procent = form->GetValue(QStringLiteral("cat"), QStringLiteral("procent")).AsExtended();
    row.Brs = form->GetValue(QStringLiteral("bkh"), QStringLiteral("brs")).AsString();
    row.Bvrst = form->GetValue(QStringLiteral("bkh"), QStringLiteral("bvrst")).AsString();
    WriteCategory(QStringLiteral("I"), row, QStringLiteral("Fout bij toevoegen btw-categorie"));
    LoadCategories(CurrSel);
}

// Offers only the account and the booking proposal. The ID, the name and the percentage of a
// category cannot be changed here.
void TKSB9250Form::BTNublcat_editClick()
{
    // The button is disabled without a record, but the method is public and may be called
    // directly, so it checks for itself.
    if (!CDSUblCat.Active() || CDSUblCat.RecordCount() == 0)
        return;
    auto form = std::make_unique<TEditParamsForm>(this, QStringLiteral("Categorie Wijzigen"));
    form->ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    form->SetBounds(350, 150, 5);
    form->CreateGroup(QStringLiteral("bkh"), QStringLiteral("Parameters"));
    form->AddStringParam(QStringLiteral("bkh"), QStringLiteral("brs"), QStringLiteral("Grootboekrekening :"), 150,
        CDSUblCat.FieldByName(QStringLiteral("brs")).AsString(), 6);
    form->AddStringParam(QStringLiteral("bkh"), QStringLiteral("bvrst"), QStringLiteral("Boekingsvoorstel :"), 150,
        CDSUblCat.FieldByName(QStringLiteral("bvrst")).AsString(), 6);
    if (ksb::ui::Presenter::instance().exec(form.get()) != mrOk)
        return;
    TUBLBTWCat row;
    // The whole record is read first and the two edited values are laid over it. In the reverse
    // order the read would put the old values back.
    row.ReadFromDS(CDSUblCat);
    row.Brs = form->GetValue(QStringLiteral("bkh"), QStringLiteral("brs")).AsString();
    row.Bvrst = form->GetValue(QStringLiteral("bkh"), QStringLiteral("bvrst")).AsString();
    WriteCategory(QStringLiteral("U"), row, QString());
    LoadCategories(CurrSel);
}

// Deletes the current record after a question; any answer but yes leaves it alone. The full record
// goes to the server, not just its ID, because the same ID can occur under another selection.
void TKSB9250Form::BTNublcat_deleteClick()
{
    if (!CDSUblCat.Active() || CDSUblCat.RecordCount() == 0)
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Categorie verwijderen ?"), this) != mrYes)
        return;
    TUBLBTWCat row;
    row.ReadFromDS(CDSUblCat);
    WriteCategory(QStringLiteral("D"), row, QString());
    LoadCategories(CurrSel);
}

// Saves while the fields still exist, then lets the base class accept the event. With
// WA_DeleteOnClose set, the window is deleted after that.
void TKSB9250Form::closeEvent(QCloseEvent *event)
{
    ksb::session::runReportingFailure([this] { SaveUBLParameters(); }, this);
    QWidget::closeEvent(event);
}

// The scale is applied again at every resize, after the base class has handled the event.
void TKSB9250Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
