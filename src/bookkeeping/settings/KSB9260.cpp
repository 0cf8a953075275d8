/*
 * Maintains the groups of periodic bookings, one kind at a time. The chosen radio button sets
 * CurrSoort, LeesGroepen loads the groups of that kind into CDSh, and the grid shows that dataset.
 * Adding and editing go through a modal dialog that keeps its OK button off until CheckFields is
 * satisfied; the window then reads the dialog's public fields and sends the write itself. Reads
 * and writes alike run inside Twice, which handles connection failures, while refusals by the
 * server are reported by the code passed to it. After each write attempt the list is read again.
 */
#include "KSB9260.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DataSource.h"
#include "MessageBox.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace ClientVar;
using namespace ksb::settings;

// ---- The group dialog ------------------------------------------------------------------

TKSB9260bForm::TKSB9260bForm(TDMForm *dm, QWidget *owner) : QDialog(owner)
{
    // Builds the fields, connects them and only then fills the journal list, because filling it
    // relies on the combo's handler. The dialog starts as an empty add dialog; the caller still
    // has to call SetSoort, or FillFields for an existing group, before showing it.
    setObjectName(QStringLiteral("KSB9260bForm"));
    setWindowTitle(QStringLiteral("Toevoegen Groep"));
    auto *v = new QVBoxLayout(this);
    PANELheader = named<QWidget>(this, "PANELheader");
    auto *hf = new QFormLayout(PANELheader);
    EDgroep = textEdit(PANELheader, "EDgroep");
    EDgroep->setMaxLength(6);
    hf->addRow(QStringLiteral("Groep : "), EDgroep);
    v->addWidget(PANELheader);
    auto *f = new QFormLayout;
    EDoms = textEdit(this, "EDoms");
    EDoms->setMaxLength(255);
    f->addRow(QStringLiteral("Omschrijving : "), EDoms);
    CBdagb = combo(this, "CBdagb", {});
    f->addRow(QStringLiteral("Divers Dagboek : "), CBdagb);
    EDbrs = textEdit(this, "EDbrs");
    LBLbrsoms = named<QLabel>(this, "LBLbrsoms");
    LBLbrsoms->setText(QStringLiteral("(...)"));
    auto *brsRow = new QHBoxLayout;
    brsRow->addWidget(EDbrs);
    brsRow->addWidget(LBLbrsoms, 1);
    LBLbrs = new QLabel(QStringLiteral("Tegenrekening : "), this);
    f->addRow(LBLbrs, brsRow);
    v->addLayout(f);
    BTNok = button(this, "BTNok", QStringLiteral("Ok"));
    BTNcancel = button(this, "BTNcancel", QStringLiteral("Annuleren"));
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(BTNok);
    bar->addWidget(BTNcancel);
    v->addLayout(bar);
    resize(ksb::ui::scaled(520, UserSchaal), sizeHint().height());
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    // Codes are kept in upper case while typing. Qt emits textEdited for user input only, so the
    // setText in this handler does not call it again.
    connect(EDgroep, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            EDgroep->setText(t.toUpper());
        CheckFields();
    });
    connect(EDoms, &QLineEdit::textEdited, this, &TKSB9260bForm::CheckFields);
    // Any keystroke in the counter account withdraws the earlier approval, so OK goes off for an
    // accrual group until ZoekBrs has accepted the new text.
    connect(EDbrs, &QLineEdit::textEdited, this, [this] {
        BrsOk = false;
        CheckFields();
    });
    // Looks the account up when the field is left or Enter is pressed. An account that is already
    // accepted is not looked up again, and for kind 1 the account plays no part.
    connect(EDbrs, &QLineEdit::editingFinished, this, [this] {
        if (!BrsOk && CurrSoort == 0)
            ksb::session::runReportingFailure([this] { ZoekBrs(); }, this);
    });
    // SelDagb follows the combo through SLdagb, which holds the journal codes in the same order as
    // the combo's descriptions. Index -1 gives an empty code, which CheckFields treats as no
    // journal chosen.
    connect(CBdagb, &QComboBox::currentIndexChanged, this, [this](int i) {
        SelDagb = i >= 0 && i < SLdagb.size() ? SLdagb.at(i) : QString();
        CheckFields();
    });

    // The ordinary miscellaneous journals of the open year.
    auto &dagb = dm->CDSdagb;
    // The filter below needs both columns, so a journal table that is closed or lacks one of them
    // gives an empty combo instead of a failing field access.
    if (dagb.Active() && dagb.FindField(QStringLiteral("soortdoc")) && dagb.FindField(QStringLiteral("dtype"))) {
        for (dagb.First(); !dagb.Eof(); dagb.Next()) {
            if (dagb.FieldByName(QStringLiteral("soortdoc")).AsString().trimmed() != QLatin1String("D")
                || dagb.FieldByName(QStringLiteral("dtype")).AsInteger() != 0)
                continue;
            // The code has to be in SLdagb before its description is added. The first addItem on
            // an empty combo makes index 0 current and fires the handler at once; with the code
            // added afterwards SelDagb would stay empty, and the later setCurrentIndex(0) would
            // bring no new signal to correct it.
            SLdagb << dagb.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
            CBdagb->addItem(dagb.FieldByName(QStringLiteral("oms")).AsString());
        }
    }
    // Without journals the index is -1, SelDagb stays empty and OK cannot be enabled.
    CBdagb->setCurrentIndex(SLdagb.isEmpty() ? -1 : 0);
    CheckFields();
}

// Adapts the dialog to the kind: the counter account row is visible for kind 0 only. The header is
// enabled before EDgroep gets the focus, since a disabled field cannot take it. FillFields relies
// on this method too and locks the header again afterwards.
void TKSB9260bForm::SetSoort(int pSoort)
{
    CurrSoort = pSoort;
    for (QWidget *w : std::initializer_list<QWidget *>{LBLbrs, EDbrs, LBLbrsoms})
        w->setVisible(pSoort == 0);
    PANELheader->setEnabled(true);
    EDgroep->setFocus();
    CheckFields();
}

// Loads the current record of pDS for editing. SetSoort goes first because the account check
// depends on CurrSoort. A stored journal that is not in SLdagb gives index -1, so the user has to
// choose another before OK is enabled.
void TKSB9260bForm::FillFields(const ksb::memtable::TFDMemTable &pDS)
{
    setWindowTitle(QStringLiteral("Wijzigen Groep"));
    SetSoort(pDS.FieldByName(QStringLiteral("soort")).AsInteger());
    EDgroep->setText(pDS.FieldByName(QStringLiteral("groep")).AsString().trimmed());
    EDoms->setText(pDS.FieldByName(QStringLiteral("oms")).AsString().trimmed());
    // A journal that is no longer an ordinary miscellaneous one stays unchosen.
    CBdagb->setCurrentIndex(SLdagb.indexOf(pDS.FieldByName(QStringLiteral("dagb")).AsString().trimmed()));
    // setText does not emit textEdited, so BrsOk stays as it was, false in a new dialog. The
    // ZoekBrs call below is what approves the stored account; without it an unchanged accrual
    // group could not be confirmed.
    EDbrs->setText(pDS.FieldByName(QStringLiteral("brs")).AsString().trimmed());
    if (CurrSoort == 0)
        ZoekBrs();
    // Locks the code of an existing group. This comes after SetSoort, which enables the header,
    // and the focus then moves on to the description.
    PANELheader->setEnabled(false);
    CheckFields();
    EDoms->setFocus();
}

// Approves the counter account and shows its description. The text \"*1*\" is accepted without a
// lookup; other text goes to the installed account lookup, and the account it returns replaces
// what was typed. Without a lookup or a result BrsOk is not set, so newly typed text stays
// unapproved and OK stays off for kind 0.
void TKSB9260bForm::ZoekBrs()
{
    if (EDbrs->text() == QLatin1String("*1*")) {
        BrsOk = true;
        LBLbrsoms->setText(QStringLiteral("Grootboekrekening van Klant/Leverancier"));
    } else if (const auto &lookup = ksb::session::accountLookup(); lookup.installed()) {
        if (const auto picked = lookup.ZoekRekening(this, EDbrs->text(), 0)) {
            EDbrs->setText(picked->brs);
            LBLbrsoms->setText(picked->oms.trimmed());
            BrsOk = true;
        }
    }
    CheckFields();
}

// Decides whether OK is available, and is called after every change that can affect the answer.
// Code and description must hold more than spaces and a journal must be chosen. Kind 0 also needs
// BrsOk: with the other fields filled and BrsOk false, kind 0 keeps OK off while kind 1 turns it
// on.
void TKSB9260bForm::CheckFields()
{
    const bool ok = !EDgroep->text().trimmed().isEmpty() && !EDoms->text().trimmed().isEmpty() && !SelDagb.isEmpty()
                    && (CurrSoort != 0 || BrsOk);
    BTNok->setEnabled(ok);
}

void TKSB9260bForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyReleaseEvent(event);
}

// ---- The window ------------------------------------------------------------------------

TKSB9260Form::TKSB9260Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9260Form"));
    setWindowTitle(QStringLiteral("Periodieke Boekingen - Groepen"));
    auto *v = new QVBoxLayout(this);
    auto *kind = group(this, "GBsoort", QStringLiteral("Soort Periodieke Boekingen"));
    auto *kh = new QHBoxLayout(kind);
    RBafboekingen = radio(kind, "RBafboekingen", QStringLiteral("Overlopende boekingen"));
    RBgewone = radio(kind, "RBgewone", QStringLiteral("Terugkerende boekingen"));
    kh->addWidget(RBafboekingen);
    kh->addWidget(RBgewone);
    kh->addStretch(1);
    v->addWidget(kind);
    GRIDh = grid(this, "GRIDh", &CDSh,
                 {{QStringLiteral("groep"), QStringLiteral("Groep"), Qt::AlignCenter, {}},
                  {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                  {QStringLiteral("dagb"), QStringLiteral("Dagboek"), Qt::AlignCenter, {}}});
    GRIDh->horizontalHeader()->setStretchLastSection(false);
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(GRIDh, 1);
    BTNinsert = button(this, "BTNinsert", QStringLiteral("Toevoegen"));
    BTNedit = button(this, "BTNedit", QStringLiteral("Wijzigen"));
    BTNdelete = button(this, "BTNdelete", QStringLiteral("Verwijderen"));
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete})
        bar->addWidget(b);
    bar->addStretch(1);
    v->addLayout(bar);
    resize(ksb::ui::scaled(640, UserSchaal), ksb::ui::scaled(460, UserSchaal));
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);

    // Shared by the two radio buttons. CurrSoort must be set before LeesGroepen, which uses it in
    // its condition.
    const auto kindChanged = [this] {
        CurrSoort = RBafboekingen->isChecked() ? 0 : 1;
        ksb::session::runReportingFailure([this] { LeesGroepen(-1); }, this);
    };
    // A switch makes one button go off and the other go on, and both emit toggled. Reacting to the
    // button that goes on gives one read per switch.
    connect(RBafboekingen, &QRadioButton::toggled, this, [kindChanged](bool on) {
        if (on)
            kindChanged();
    });
    connect(RBgewone, &QRadioButton::toggled, this, [kindChanged](bool on) {
        if (on)
            kindChanged();
    });
    connect(BTNinsert, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { GroepToevoegen(); }, this); });
    connect(BTNedit, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { GroepWijzigen(); }, this); });
    connect(BTNdelete, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { GroepVerwijderen(); }, this); });
    // Checking the button fires the handler above and so does the first read. It has to stay last,
    // after the grid and the connections exist.
    RBafboekingen->setChecked(true);
}

// The grid's data sources work on CDSh. As a member, CDSh is destroyed before the QWidget base
// deletes the child objects, so the sources are deleted here while the dataset still exists.
TKSB9260Form::~TKSB9260Form()
{
    for (QObject *source : findChildren<ksb::memtable::TDataSource *>())
        delete source;
}

void TKSB9260Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyReleaseEvent(event);
}

// True means that `attempt` ran to its end, not that the server agreed: a refusal is handled
// within `attempt` and is not tried again. Since `attempt` can run twice, it must not depend on
// being called once.
bool TKSB9260Form::Twice(const std::function<void(TKSBServerMethodsClient &)> &attempt)
{
    for (int i = 0; i < 2; ++i) {
        try {
            auto proxy = m_dm->GetKSBServerMethodsClient(i == 1);
            // A missing proxy counts as a failed try. On the first pass the loop goes on to the
            // second; on the second it ends in the general message below.
            if (!proxy)
                continue;
            attempt(*proxy);
            return true;
        } catch (const std::exception &e) {
            // The first exception is passed over in silence because another try follows. When the
            // second try throws as well, its text is shown here and the general message comes
            // after it.
            if (i == 1)
                MsgError(2, {}, ksb::session::failureText(e), this);
        }
    }
    MsgError(1, {}, QStringLiteral("Actie 2x mislukt, Gelieve Quarnel opnieuw op te starten "), this);
    return false;
}

// Reads the groups of CurrSoort, ordered by code. A pPosition above 0 is the record number to
// return to; other values go to the first row. CDSh is closed beforehand, so after a failed read
// the grid is empty and editing and deleting do nothing.
void TKSB9260Form::LeesGroepen(int pPosition)
{
    CDSh.Close();
    Twice([&](TKSBServerMethodsClient &proxy) {
        std::unique_ptr<TResult> result;
        // The kind is 0 or 1: nothing typed reaches the condition.
        auto sets = proxy.D_Open_aTBL(QStringLiteral("KSBJPGROEPEN"), QStringLiteral("*"),
                                      QStringLiteral("soort='%1'").arg(CurrSoort), QStringLiteral("groep"), -1, -1,
                                      result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        // This return leaves only the lambda, so Twice takes the read as done and does not repeat
        // a refused one.
        if (!result || !result->IsSuccess || !rows) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Groepen kunnen niet worden geopend !"), result.get(), this);
            return;
        }
        CDSh.AppendData(*rows);
        if (pPosition > 0)
            CDSh.SetRecNo(pPosition);
        else
            CDSh.First();
        showCursor(GRIDh, CDSh);
    });
}

// The dialog lives on the stack until the method ends, so its fields can still be read inside the
// lambda after it has closed.
void TKSB9260Form::GroepToevoegen()
{
    TKSB9260bForm dialog(m_dm, this);
    dialog.SetSoort(CurrSoort);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    if (answer != QDialog::Accepted)
        return;
    Twice([&](TKSBServerMethodsClient &proxy) {
        auto r = proxy.B_PERJP_Groepen_IUD(QStringLiteral("I"), CurrSoort, dialog.EDgroep->text(), dialog.EDoms->text(),
                                           dialog.SelDagb, dialog.EDbrs->text());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Groep niet toevoegen !"), r.get(), this);
    });
    LeesGroepen(-1);
}

// Edits the current row. Kind and code come from the record and not from the dialog, which shows
// the code trimmed and locked, so the server gets the code as the row holds it.
void TKSB9260Form::GroepWijzigen()
{
    if (!CDSh.Active() || CDSh.RecNo() <= 0)
        return;
    // Remembered because LeesGroepen closes the dataset. The list is ordered by the code, which an
    // edit cannot change, so with row 3 edited record 3 is normally the same group after the read.
    const int at = CDSh.RecNo();
    TKSB9260bForm dialog(m_dm, this);
    dialog.FillFields(CDSh);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    if (answer != QDialog::Accepted)
        return;
    const int soort = CDSh.FieldByName(QStringLiteral("soort")).AsInteger();
    const QString groep = CDSh.FieldByName(QStringLiteral("groep")).AsString();
    Twice([&](TKSBServerMethodsClient &proxy) {
        auto r = proxy.B_PERJP_Groepen_IUD(QStringLiteral("U"), soort, groep, dialog.EDoms->text(), dialog.SelDagb,
                                           dialog.EDbrs->text());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Groep niet wijzigen !"), r.get(), this);
    });
    LeesGroepen(at);
}

void TKSB9260Form::GroepVerwijderen()
{
    if (!CDSh.Active() || CDSh.RecNo() <= 0)
        return;
    if (MsgQuestion(9, {5}, QString(), this) != 6)
        return;
    // Kind and code are all the server gets to find the group; the other arguments are left empty
    // for a delete.
    const int soort = CDSh.FieldByName(QStringLiteral("soort")).AsInteger();
    const QString groep = CDSh.FieldByName(QStringLiteral("groep")).AsString();
    Twice([&](TKSBServerMethodsClient &proxy) {
        auto r = proxy.B_PERJP_Groepen_IUD(QStringLiteral("D"), soort, groep, QString(), QString(), QString());
        // A delete has an extra test: a result marked successful but with xErr above 0 is also
        // reported as failed.
        if (!r || !r->IsSuccess || r->xErr > 0)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Groep niet verwijderen !"), r.get(), this);
    });
    LeesGroepen(-1);
}
