/*
 * Maintains the ventilation codes for Billit documents, with a separate list for each pairing of
 * sales (V) or purchase (A) with invoice (F) or credit note (C). A change of selector loads the
 * matching list from the server into CDSventcodes, which feeds the grid. EditVentCode fills the
 * edit page and records the mode in CurrMode; SaveVentCode sends the input to the server under
 * that mode, and DeleteVentCode sends the key of the current row. After a successful change the
 * list is fetched again, not patched locally, so the grid shows what the server holds.
 */
#include "KSB9001.h"

#include "ConnectorsKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DataSource.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>

using namespace ClientVar;
using ksb::connectors::button;
using ksb::connectors::combo;
using ksb::connectors::iconButton;

namespace {

QLineEdit *edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}


} // namespace

// Builds both pages first, then connects the handlers, and loads the first list last, since
// loading touches the grid and the buttons.
TKSB9001Form::TKSB9001Form(TDMForm *dm, QWidget *owner)
    : QDialog(owner)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9001Form"));
    setWindowTitle(QStringLiteral("Configuratie Billit BTW-tarieven en Ventilcatiecodes"));
    // All content sits in this one panel, because resizeEvent hands a single widget to the user
    // scaling.
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *root = new QVBoxLayout(PANELscale);
    TCmain = new QStackedWidget(PANELscale);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    root->addWidget(TCmain);

    // The list of one selection.
    TIlist = new QWidget(TCmain);
    TIlist->setObjectName(QStringLiteral("TIlist"));
    auto *list = new QVBoxLayout(TIlist);
    auto *selectors = new QFormLayout;
    CBsoortdoc = combo(TIlist, "CBsoortdoc", { QStringLiteral("Verkoopdocumenten"), QStringLiteral("Aankoopdocumenten") });
    CBfc = combo(TIlist, "CBfc", { QStringLiteral("Facturen"), QStringLiteral("Creditnota´s") });
    selectors->addRow(QStringLiteral("Aan- of Verkoop : "), CBsoortdoc);
    selectors->addRow(QStringLiteral("Facturen/Credinota´s :"), CBfc);
    list->addLayout(selectors);
    // The grid shows five fields of a code; the three flags on which account to use appear only on
    // the edit page.
    GRIDventcodes = ksb::connectors::grid(TIlist, "GRIDventcodes", &CDSventcodes,
        { { QStringLiteral("ventcode"), QStringLiteral("Ventilatiecode"), Qt::AlignCenter },
            { QStringLiteral("bvrst"), QStringLiteral("Boek.Voorstel"), Qt::AlignCenter },
            { QStringLiteral("brs"), QStringLiteral("Rek.Nr"), Qt::AlignCenter },
            { QStringLiteral("btwc"), QStringLiteral("BTW code"), Qt::AlignCenter },
            { QStringLiteral("btwt"), QStringLiteral("BTW tarief"), Qt::AlignCenter } });
    GRIDventcodes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list->addWidget(GRIDventcodes, 1);
    auto *bar = new QHBoxLayout;
    BTNinsert = iconButton(TIlist, "BTNinsert", "add.svg", QStringLiteral("Ventilatiecode toevoegen"));
    BTNupdate = iconButton(TIlist, "BTNupdate", "edit.svg", QStringLiteral("Ventilatiecode wijzigen"));
    BTNdelete = iconButton(TIlist, "BTNdelete", "delete.svg", QStringLiteral("Ventilatiecode verwijderen"));
    bar->addStretch(1);
    for (auto *b : { BTNinsert, BTNupdate, BTNdelete })
        bar->addWidget(b);
    bar->addStretch(1);
    list->addLayout(bar);

    // The edit page of one code.
    TIedit = new QWidget(TCmain);
    TIedit->setObjectName(QStringLiteral("TIedit"));
    auto *page = new QVBoxLayout(TIedit);
    PANELventcode = new QWidget(TIedit);
    PANELventcode->setObjectName(QStringLiteral("PANELventcode"));
    auto *codeRow = new QFormLayout(PANELventcode);
    codeRow->setContentsMargins(0, 0, 0, 0);
    EDventcode = edit(PANELventcode, "EDventcode", 15);
    codeRow->addRow(QStringLiteral("Ventilatiecode : "), EDventcode);
    page->addWidget(PANELventcode);
    auto *form = new QFormLayout;
    EDbvrst = edit(TIedit, "EDbvrst", 6);
    form->addRow(QStringLiteral("Boekingsvoorstel : "), EDbvrst);
    EDbtwc = edit(TIedit, "EDbtwc", 2);
    form->addRow(QStringLiteral("BTW code : "), EDbtwc);
    auto *note = new QLabel(QStringLiteral("(indien niet ingevuld, wordt de BTW code van de grootboekrekening gebruikt)"), TIedit);
    note->setWordWrap(true);
    form->addRow(QString(), note);
    // Index 0 to 49 stands for tariff 1 to 50, so EditVentCode subtracts 1 from the stored tariff
    // and SaveVentCode adds it back.
    CBbtwt = combo(TIedit, "CBbtwt", {});
    for (int i = 1; i <= 50; ++i)
        CBbtwt->addItem(QStringLiteral("BTW Tarief %1").arg(i));
    form->addRow(QStringLiteral("BTW tarief : "), CBbtwt);
    page->addLayout(form);
    auto *accounts = new QGroupBox(QStringLiteral("Te gebruiken Boekhoudrekening "), TIedit);
    accounts->setObjectName(QStringLiteral("GBbrs"));
    auto *av = new QVBoxLayout(accounts);
    CHBusebprodbrs = check(accounts, "CHBusebprodbrs", QStringLiteral("Gebruik Billit Rekening van Product/Artikel indien beschikbaar"));
    CHBusebklbrs = check(accounts, "CHBusebklbrs", QStringLiteral("Gebruik Billit Rekening van Klant/Leverancier indien beschikbaar"));
    CHBuseqvklbrs = check(accounts, "CHBuseqvklbrs", QStringLiteral("Gebruik Quarnel Rekening van Klant/Leverancier indien ingevuld"));
    for (auto *c : { CHBusebprodbrs, CHBusebklbrs, CHBuseqvklbrs })
        av->addWidget(c);
    auto *brsRow = new QFormLayout;
    EDbrs = edit(accounts, "EDbrs", 6);
    brsRow->addRow(QStringLiteral("Rek.Nr : "), EDbrs);
    av->addLayout(brsRow);
    page->addWidget(accounts);
    page->addStretch(1);
    auto *buttons = new QHBoxLayout;
    BTNok = button(TIedit, "BTNok", QStringLiteral("Ok (F12)"));
    BTNcancel = button(TIedit, "BTNcancel", QStringLiteral("Annuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    page->addLayout(buttons);
    TCmain->addWidget(TIlist);
    TCmain->addWidget(TIedit);

    // Both signals lead to the same handler, so the buttons follow a move to another row as well
    // as the opening or closing of the list.
    auto *source = new ksb::memtable::TDataSource(&CDSventcodes, this);
    connect(source, &ksb::memtable::TDataSource::dataChanged, this, &TKSB9001Form::DSRbDataChange);
    connect(source, &ksb::memtable::TDataSource::stateChanged, this, &TKSB9001Form::DSRbDataChange);
    // The letter is set even while m_updatingSelectors holds back the load, so the selection and
    // CurrSoortDoc stay in step. Any index other than 1, also -1 for no choice, counts as sales.
    connect(CBsoortdoc, &QComboBox::currentIndexChanged, this, [this](int index) {
        CurrSoortDoc = index == 1 ? QStringLiteral("A") : QStringLiteral("V");
        if (!m_updatingSelectors)
            ksb::session::runReportingFailure([this] { LoadVentCodes(-1); }, this);
    });
    connect(CBfc, &QComboBox::currentIndexChanged, this, [this](int index) {
        CurrFC = index == 1 ? QStringLiteral("C") : QStringLiteral("F");
        if (!m_updatingSelectors)
            ksb::session::runReportingFailure([this] { LoadVentCodes(-1); }, this);
    });
    connect(BTNinsert, &QPushButton::clicked, this, [this] { EditVentCode(QStringLiteral("I")); });
    connect(BTNupdate, &QPushButton::clicked, this, [this] { EditVentCode(QStringLiteral("U")); });
    connect(BTNdelete, &QPushButton::clicked, this,
        [this] { ksb::session::runReportingFailure([this] { DeleteVentCode(); }, this); });
    // textChanged also fires when code fills or clears a field, so the Ok button is judged again
    // while EditVentCode sets up the page, not just while the user types.
    for (QLineEdit *e : { EDventcode, EDbvrst, EDbtwc, EDbrs })
        connect(e, &QLineEdit::textChanged, this, &TKSB9001Form::CheckInput);
    connect(BTNok, &QPushButton::clicked, this,
        [this] { ksb::session::runReportingFailure([this] { SaveVentCode(); }, this); });
    // Passing false returns to the list without asking the server, so the current row stays where
    // it was.
    connect(BTNcancel, &QPushButton::clicked, this, [this] { ShowOverview(false); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(640, UserSchaal), ksb::ui::scaled(480, UserSchaal));

    TCmain->setCurrentWidget(TIlist);
    // While the flag is set, a change of index starts no load. The explicit call below then
    // fetches the list once, after both selectors have their value.
    m_updatingSelectors = true;
    CBsoortdoc->setCurrentIndex(0);
    CBfc->setCurrentIndex(0);
    m_updatingSelectors = false;
    ksb::session::runReportingFailure([this] { LoadVentCodes(-1); }, this);
    // LoadVentCodes returns before its own button update when there is no proxy, so the buttons
    // are set here for that case too.
    DSRbDataChange();
}

// The data source goes before the views and handlers that follow it.
TKSB9001Form::~TKSB9001Form()
{
    // Left to Qt's cleanup of child objects, the source would be deleted only after the dialog's
    // own members, and so after the CDSventcodes it points to. findChildren returns a separate
    // list, so deleting inside the loop does not disturb it.
    for (QObject *source : findChildren<ksb::memtable::TDataSource *>())
        delete source;
}

// Replaces the list by the codes of CurrSoortDoc and CurrFC. pPosition is the record number to
// return to, or -1 for the first row. The old rows go first, so if the call fails no codes of
// another selection remain on screen.
void TKSB9001Form::LoadVentCodes(int pPosition)
{
    CDSventcodes.Close();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        std::unique_ptr<TResult> result;
        const auto sets = proxy->B_BILLIT_VentCodes_GET(CurrSoortDoc, CurrFC, result);
        if (result && result->IsSuccess && sets) {
            if (const auto *list = sets->GetDataSet(QStringLiteral("BILLIT")))
                CDSventcodes.AppendData(*list);
        }
    } catch (const std::exception &e) {
        // The exception ends here and does not reach the caller's runReportingFailure. Closing
        // drops rows that may already have been added, and the code below then runs on to disable
        // the buttons.
        CDSventcodes.Close();
        MsgError(0, {}, QStringLiteral("FOUT : Parameters niet opgeslagen\r\r") + ksb::session::failureText(e), this);
    }
    if (CDSventcodes.Active() && !CDSventcodes.IsEmpty()) {
        // After an update of row 7 the list returns to row 7. If that number can't be set, for
        // instance because the list has become shorter, the first row is taken; -1 skips the
        // attempt altogether.
        if (pPosition == -1 || !CDSventcodes.SetRecNo(pPosition))
            CDSventcodes.First();
        ksb::connectors::showCurrent(GRIDventcodes, CDSventcodes);
    }
    DSRbDataChange();
}

// Adding needs only an open list, so the first code can be entered in an empty one. Changing and
// deleting also need a current row.
void TKSB9001Form::DSRbDataChange()
{
    const bool open = CDSventcodes.Active();
    BTNinsert->setEnabled(open);
    const bool onRow = open && CDSventcodes.RecNo() > 0 && !CDSventcodes.IsEmpty();
    BTNupdate->setEnabled(onRow);
    BTNdelete->setEnabled(onRow);
}

// pMode is "I" for a new code or "U" for the current row, and SaveVentCode passes it to the server
// unchanged. An update without a row returns before CurrMode or the page changes.
void TKSB9001Form::EditVentCode(const QString &pMode)
{
    if (pMode == QLatin1String("U") && (!CDSventcodes.Active() || CDSventcodes.IsEmpty()))
        return;
    CurrMode = pMode;
    TCmain->setCurrentWidget(TIedit);
    if (pMode == QLatin1String("I")) {
        PANELventcode->setEnabled(true);
        for (QLineEdit *e : { EDventcode, EDbvrst, EDbrs, EDbtwc })
            e->clear();
        CBbtwt->setCurrentIndex(0);
        for (QCheckBox *c : { CHBusebprodbrs, CHBusebklbrs, CHBuseqvklbrs })
            c->setChecked(false);
        EDventcode->setFocus();
    } else {
        // The code is locked during an update because it is part of the row's key: DeleteVentCode
        // identifies a row by document kind, invoice or credit note, and this code.
        PANELventcode->setEnabled(false);
        const auto text = [this](const char *f) { return CDSventcodes.FieldByName(QLatin1String(f)).AsString(); };
        EDventcode->setText(text("ventcode"));
        EDbvrst->setText(text("bvrst"));
        EDbrs->setText(text("brs"));
        EDbtwc->setText(text("btwc"));
        // Tariff 21 selects index 20. The bounds keep the index inside the fifty entries: a stored
        // 0 selects the first entry and a stored 60 the last.
        CBbtwt->setCurrentIndex(qBound(0, CDSventcodes.FieldByName(QStringLiteral("btwt")).AsInteger() - 1, 49));
        CHBusebprodbrs->setChecked(CDSventcodes.FieldByName(QStringLiteral("usebprodbrs")).AsBoolean());
        CHBusebklbrs->setChecked(CDSventcodes.FieldByName(QStringLiteral("usebklbrs")).AsBoolean());
        CHBuseqvklbrs->setChecked(CDSventcodes.FieldByName(QStringLiteral("useqvklbrs")).AsBoolean());
        EDbvrst->setFocus();
    }
    // Clearing a field that is already empty sends no textChanged, so the Ok button must be judged
    // once more here.
    CheckInput();
}

// The account number must have exactly six characters, also when one of the account boxes is
// ticked; only the length is tested, not whether they are digits. The VAT code may stay empty, as
// the note on the page says, and is not checked.
void TKSB9001Form::CheckInput()
{
    BTNok->setEnabled(!EDventcode->text().isEmpty() && !EDbvrst->text().isEmpty() && EDbrs->text().size() == 6);
}

// An exception from the server call goes to the click handler's runReportingFailure. The page is
// left only on the last line, so the input survives a failure as well as a refusal.
void TKSB9001Form::SaveVentCode()
{
    CurrRefresh = false;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result = proxy->B_BILLIT_VentCodes_IUD(CurrMode, CurrSoortDoc, CurrFC, EDventcode->text(),
        EDbvrst->text(), EDbrs->text(), EDbtwc->text(), CBbtwt->currentIndex() + 1, CHBusebprodbrs->isChecked(),
        CHBusebklbrs->isChecked(), CHBuseqvklbrs->isChecked());
    CurrRefresh = result && result->IsSuccess;
    if (!CurrRefresh) {
        // The edit page and its input stay, so the user can put the refusal right.
        MsgErrorEx(1, {}, QString(), result.get(), this);
        return;
    }
    ShowOverview(CurrRefresh);
}

void TKSB9001Form::ShowOverview(bool pRefresh)
{
    TCmain->setCurrentWidget(TIlist);
    if (!pRefresh)
        return;
    // The record number has to be read before LoadVentCodes closes the dataset. After an insert
    // the place of the new code in the list is not known, so -1 selects the first row.
    const int position = CurrMode == QLatin1String("U") ? CDSventcodes.RecNo() : -1;
    LoadVentCodes(position);
}

void TKSB9001Form::DeleteVentCode()
{
    if (!CDSventcodes.Active() || CDSventcodes.IsEmpty())
        return;
    // Any answer but yes ends here, before a proxy is requested.
    if (MsgQuestion(9, { 5 }, QString(), this) != mrYes)
        return;
    CurrRefresh = false;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto text = [this](const char *f) { return CDSventcodes.FieldByName(QLatin1String(f)).AsString(); };
    // The key comes from the row itself, not from the selectors. The empty texts, the tariff 1 and
    // the false flags only fill the parameters this call shares with insert and update.
    const auto result = proxy->B_BILLIT_VentCodes_IUD(QStringLiteral("D"), text("soortdoc"), text("fc"),
        text("ventcode"), QString(), QString(), QString(), 1, false, false, false);
    CurrRefresh = result && result->IsSuccess;
    if (!CurrRefresh) {
        MsgErrorEx(1, {}, QString(), result.get(), this);
        return;
    }
    // The deleted row's position no longer points to it, so the list starts again at the first
    // row.
    LoadVentCodes(-1);
}

void TKSB9001Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Escape closes the whole window, also from the edit page, where the cancel button would only
    // go back to the list.
    case Qt::Key_Escape:
        close();
        break;
    // F5 works on both pages. On the edit page the input stays, since it was copied from the row,
    // but the current row behind it moves to the first one.
    case Qt::Key_F5:
        ksb::session::runReportingFailure([this] { LoadVentCodes(-1); }, this);
        break;
    default:
        QDialog::keyReleaseEvent(event);
    }
}

void TKSB9001Form::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first; the panel is then scaled again by the user's
    // factor.
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
