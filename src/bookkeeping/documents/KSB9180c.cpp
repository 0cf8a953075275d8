/*
 * Lists and maintains the detail lines of the globalised transaction whose number is in
 * CurrVolgnr. StelIn sets that number and must come before any add, because the read filter and
 * the insert both take it from there. An action asks the user first, makes one server call and
 * then reads the list again through LeesDetails. A read ends in ZetKnoppen, and so does a move to
 * another row, so the buttons follow the table's state.
 */
#include "KSB9180c.h"

#include "KSB9180Kit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::codarules;

TKSB9180cForm::TKSB9180cForm(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9180cForm"));
    setWindowTitle(QStringLiteral("Definiëren Geglobaliseerde Verrichting"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *main = new QVBoxLayout(PANELscale);
    LBLtitel = new QLabel(PANELscale);
    LBLtitel->setObjectName(QStringLiteral("LBLtitel"));
    QFont f = LBLtitel->font();
    f.setBold(true);
    LBLtitel->setFont(f);
    main->addWidget(LBLtitel);
    constexpr Qt::Alignment C = Qt::AlignCenter;
    GRIDdetails = ruleGrid(PANELscale, "GRIDdetails",
                           new ksb::memtable::TableModel(&CDSdetails,
                                                         {{QStringLiteral("vercode"), QStringLiteral("Verrichting"), C},
                                                          {QStringLiteral("kl"), QStringLiteral("K/L"), C},
                                                          {QStringLiteral("klnr"), QStringLiteral("K/L nummer"), C},
                                                          {QStringLiteral("brs"), QStringLiteral("Rek.Nr"), C}},
                                                         this),
                           0);
    // Column 0 is the one that stretches, so only the other three get a width of their own.
    GRIDdetails->setColumnWidth(1, 50);
    GRIDdetails->setColumnWidth(2, 100);
    GRIDdetails->setColumnWidth(3, 80);
    main->addWidget(GRIDdetails, 1);
    auto *bar = new QHBoxLayout;
    BTNtoevoegen = imageButton(PANELscale, "BTNtoevoegen", "add.svg", QStringLiteral("Toevoegen"));
    BTNwijzigen = imageButton(PANELscale, "BTNwijzigen", "edit.svg", QStringLiteral("Wijzigen"));
    BTNverwijderen = imageButton(PANELscale, "BTNverwijderen", "delete.svg", QStringLiteral("Verwijderen"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        bar->addWidget(b);
    bar->addStretch();
    main->addLayout(bar);

    // Turns a member routine into a slot that runs it through runReportingFailure with this
    // window. The inner lambda copies the member pointer, because it is called long after this
    // helper has returned. An exception must not escape from a Qt slot, so connect new buttons
    // through this helper as well.
    const auto reporting = [this](void (TKSB9180cForm::*routine)()) {
        return [this, routine] { ksb::session::runReportingFailure([this, routine] { (this->*routine)(); }, this); };
    };
    connect(BTNtoevoegen, &QPushButton::clicked, this, reporting(&TKSB9180cForm::ToevoegenDetail));
    connect(BTNwijzigen, &QPushButton::clicked, this, reporting(&TKSB9180cForm::WijzigenDetail));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting(&TKSB9180cForm::VerwijderenDetail));
    // Comes after the buttons are made, since the callback enables and disables them.
    followGrid(GRIDdetails, CDSdetails, [this] { ZetKnoppen(); });

    const int scale = ClientVar::UserSchaal;
    resize(ksb::ui::scaled(420, scale), ksb::ui::scaled(480, scale));
    // Centres the window on its owner. It has to follow the resize, because half of the window's
    // own size is subtracted: at 420 by 480 the top left corner lies 209 left of and 239 above the
    // owner's centre.
    if (owner)
        move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    ksb::ui::installKeyUpPreview(this);
    LeesDetails(-1);
}

TKSB9180cForm::~TKSB9180cForm() = default;

void TKSB9180cForm::StelIn(int pVolgnr, const QString &pVerCode)
{
    // Set before the read, which builds its filter from it.
    CurrVolgnr = pVolgnr;
    LBLtitel->setText(QStringLiteral("Geglobaliseerde Verrichting ") + pVerCode);
    LeesDetails(-1);
}

void TKSB9180cForm::LeesDetails(int pRecNo)
{
    // For transaction 12 the filter reads "volgnr=12". The result is not tested: a failed read
    // leaves the table closed, and ZetKnoppen then disables all three buttons.
    readRules(m_dm, CDSdetails, GRIDdetails, QStringLiteral("CODA2globd"),
              QStringLiteral("volgnr=") + QString::number(CurrVolgnr), QStringLiteral("volgnr"), pRecNo);
    ZetKnoppen();
}

void TKSB9180cForm::ZetKnoppen()
{
    // Adding needs only an open table, so that an empty list can get its first line; changing and
    // deleting need a current row.
    BTNtoevoegen->setEnabled(CDSdetails.Active());
    BTNwijzigen->setEnabled(hasRow(CDSdetails));
    BTNverwijderen->setEnabled(hasRow(CDSdetails));
}

// The four strings go both ways: they hold the starting values on entry and are overwritten only
// after the dialog is accepted. On cancel the function returns false and leaves them untouched.
bool TKSB9180cForm::DetailDialog(const QString &caption, QString &vercode, QString &kl, QString &klnr, QString &brs)
{
    TEditParamsForm dialog(this, caption);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(460, 110, 10);
    const QString basis = QStringLiteral("basis");
    dialog.CreateGroup(basis, QString());
    dialog.AddStringParam(basis, QStringLiteral("vercode"), QStringLiteral("Code Verrichting :"), 100, vercode, 8);
    dialog.AddStringParam(basis, QStringLiteral("kl"), QStringLiteral("K/L :"), 50, kl, 1);
    dialog.AddStringParam(basis, QStringLiteral("klnr"), QStringLiteral("Nummer K/L :"), 100, klnr, 10);
    dialog.AddStringParam(basis, QStringLiteral("brs"), QStringLiteral("Rek.Nr :"), 80, brs, 6);
    // 1 is QDialog::Accepted; any other result counts as cancelled.
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    vercode = dialog.GetValue(basis, QStringLiteral("vercode")).AsString();
    kl = dialog.GetValue(basis, QStringLiteral("kl")).AsString();
    klnr = dialog.GetValue(basis, QStringLiteral("klnr")).AsString();
    brs = dialog.GetValue(basis, QStringLiteral("brs")).AsString();
    return true;
}

void TKSB9180cForm::ToevoegenDetail()
{
    if (!CDSdetails.Active())
        return;
    QString vercode, kl, klnr, brs;
    if (!DetailDialog(QStringLiteral("CODA : Toevoegen Detail"), vercode, kl, klnr, brs))
        return;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        // A new line has no lynnr yet, so -1 is passed in its place, and volgnr comes from the
        // window instead of from a row.
        auto r = proxy->B_PAR_CODAglobd_InsertUpdate(QStringLiteral("I"), CurrVolgnr, -1, vercode, kl, klnr, brs);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Detail kon niet worden toegevoegd"), r.get(), this);
    }
    // Runs after a refusal too, so the grid shows what the server holds and not what was typed.
    LeesDetails(-1);
}

void TKSB9180cForm::WijzigenDetail()
{
    if (!hasRow(CDSdetails))
        return;
    const auto field = [this](const char *name) -> ksb::memtable::TField & {
        return CDSdetails.FieldByName(QLatin1String(name));
    };
    // Position, keys and values are taken from the row before the dialog opens. The read at the
    // end closes the table, so the position could not be asked for by then.
    const int recNo = CDSdetails.RecNo();
    const int volgnr = field("volgnr").AsInteger(), lynnr = field("lynnr").AsInteger();
    QString vercode = field("vercode").AsString(), kl = field("kl").AsString(), klnr = field("klnr").AsString(),
            brs = field("brs").AsString();
    if (!DetailDialog(QStringLiteral("CODA : Wijzigen Detail"), vercode, kl, klnr, brs))
        return;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        auto r = proxy->B_PAR_CODAglobd_InsertUpdate(QStringLiteral("U"), volgnr, lynnr, vercode, kl, klnr, brs);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Detail kon niet worden gewijzigd"), r.get(), this);
    }
    // Returns to the same position, not to a key: a change on record 3 ends on record 3 of the
    // list as read again.
    LeesDetails(recNo);
}

void TKSB9180cForm::VerwijderenDetail()
{
    if (!hasRow(CDSdetails))
        return;
    // Any answer other than yes ends here, before a connection is asked for.
    if (MsgQuestion(0, {}, QStringLiteral("Verwijderen Detail Geglobaliseerde Verrichting ?"), this) != mrYes)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    auto r = proxy->B_PAR_CODAglobd_Delete(CDSdetails.FieldByName(QStringLiteral("volgnr")).AsInteger(),
                                           CDSdetails.FieldByName(QStringLiteral("lynnr")).AsInteger());
    if (r && r->IsSuccess)
        LeesDetails(-1);
    else // a refusal is told; the lines stay as they are
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Detail kon niet worden verwijderd"), r.get(), this);
}

void TKSB9180cForm::keyReleaseEvent(QKeyEvent *event)
{
    // F5 reads the lines again and puts the cursor on the first one; the key is still passed on to
    // QDialog afterwards.
    if (event->key() == Qt::Key_F5)
        ksb::session::runReportingFailure([this] { LeesDetails(-1); }, this);
    QDialog::keyReleaseEvent(event);
}

void TKSB9180cForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
