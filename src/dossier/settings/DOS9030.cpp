/*
 * Lists the goods codes of a dossier in a grid and lets the user search, add, change and delete
 * them. Lezen fills the in-memory table CDSigcs that the grid shows, and ZetKnoppen derives the
 * button states from that table. The three edit actions follow one path: ask the user, call the
 * server, then run Lezen again on success or show the server's result on failure. The local table
 * is not edited directly, so the grid shows what was last read.
 */
#include "DOS9030.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::dossiersettings;

TDOS9030Form::TDOS9030Form(TDMForm *dm, QWidget *owner)
    : TScaledDialog(owner, "DOS9030Form", QStringLiteral("Intrastat Nomenclatuur"), 720, 500, Qt::Window), m_dm(dm)
{
    PANELscale->setObjectName(QStringLiteral("Panelscale"));
    auto *v = new QVBoxLayout(PANELscale);
    // The grid is bound to CDSigcs itself, so the table must live as long as the grid; both belong
    // to this form.
    GRIDh = settingsGrid(PANELscale, "GRIDh", &CDSigcs,
                         {{QStringLiteral("iscode"), QStringLiteral("Code"), Qt::AlignCenter},
                          {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                          {QStringLiteral("aanv"), QStringLiteral("Aanv.Eenh"), Qt::AlignCenter}},
                         1);
    v->addWidget(GRIDh, 1);
    auto *PANELbtn = named(new QWidget(PANELscale), "PANELbtn");
    auto *b = new QHBoxLayout(PANELbtn);
    b->setContentsMargins(0, 0, 0, 0);
    BTNinsert = iconButton(PANELbtn, "BTNinsert", QStringLiteral("add.svg"), QStringLiteral("Toevoegen"),
                           [this] { Toevoegen(); });
    BTNedit = iconButton(PANELbtn, "BTNedit", QStringLiteral("edit.svg"), QStringLiteral("Wijzigen"), [this] { Wijzigen(); });
    BTNdelete = iconButton(PANELbtn, "BTNdelete", QStringLiteral("delete.svg"), QStringLiteral("Verwijderen"),
                           [this] { Verwijderen(); });
    for (QPushButton *x : {BTNinsert, BTNedit, BTNdelete})
        b->addWidget(x);
    b->addStretch(1);
    v->addWidget(PANELbtn);
    auto *PANELsel = named(new QWidget(PANELscale), "PANELsel");
    auto *s = new QHBoxLayout(PANELsel);
    s->setContentsMargins(0, 0, 0, 0);
    s->addWidget(new QLabel(QStringLiteral("Selectie :"), PANELsel));
    EDsel = named(new QLineEdit(PANELsel), "EDsel");
    s->addWidget(EDsel, 1);
    BTNzoek = textButton(PANELsel, "BTNzoek", QStringLiteral("Zoeken / Vernieuwen (F5)"), [this] { Lezen(); });
    s->addWidget(BTNzoek);
    v->addWidget(PANELsel);
    // Moving to another row can change whether there is a row to edit or delete, so the button
    // states are worked out again.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZetKnoppen(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Runs last because it reads EDsel and sets the buttons, which must all exist by then.
    Lezen();
}

// Reads the codes whose description matches the search text, sorted by ISCODE, and goes back to
// the earlier row number. That is a position and not a code: after adding a code that sorts before
// row 5, row 5 holds what used to be row 4.
void TDOS9030Form::Lezen()
{
    // Taken before the read, which replaces the rows. 0 stands for a table that is not open yet
    // and becomes -1 in the placeRow call.
    const int position = CDSigcs.Active() ? CDSigcs.RecNo() : 0;
    // The pattern goes as one quoted value that the server binds; the field keeps the text.
    const QString pattern = MakeSearchPattern(EDsel->text(), false);
    if (readDossierTable(m_dm, CDSigcs, QStringLiteral("DOSISGC"), QStringLiteral("oms LIKE ") + QuotedSQL(pattern),
                         QStringLiteral("ISCODE")))
        placeRow(GRIDh, CDSigcs, position > 0 ? position : -1);
    // Outside the if, so that the buttons also follow the table after a failed read.
    ZetKnoppen();
}

void TDOS9030Form::ZetKnoppen()
{
    // Adding needs just an open table, even an empty one; changing and deleting need a current
    // row.
    BTNinsert->setEnabled(CDSigcs.Active());
    BTNedit->setEnabled(onRow(CDSigcs));
    BTNdelete->setEnabled(onRow(CDSigcs));
}

namespace {

void prepare(TEditParamsForm &d)
{
    // The group id "isgc" is the one under which the parameters are added and value() looks them
    // up; all three must stay the same.
    d.SetBounds(555, 120, 5);
    d.CreateGroup(QStringLiteral("isgc"), QString());
}

QString value(const TEditParamsForm &d, const char *name)
{
    return d.GetValue(QStringLiteral("isgc"), QLatin1String(name)).AsString();
}

} // namespace

void TDOS9030Form::Toevoegen()
{
    TEditParamsForm d(this, QStringLiteral("Goederencode Toevoegen"));
    prepare(d);
    d.AddStringParam(QStringLiteral("isgc"), QStringLiteral("gc"), QStringLiteral("Goederencode :"), 80, QString(), 8);
    d.AddStringParam(QStringLiteral("isgc"), QStringLiteral("oms"), QStringLiteral("Omschrijving :"), 400, QString(), 80);
    d.AddStringParam(QStringLiteral("isgc"), QStringLiteral("aanve"), QStringLiteral("Aanvullende Eenheid :"), 80,
                     QString(), 12);
    // The code is counted as typed, spaces included, while the description is trimmed first: a
    // code of 7 characters fails, and so does a description of blanks. The supplementary unit may
    // stay empty.
    d.OnCheckOkButton = [](TEditParamsForm *f) {
        return value(*f, "gc").length() == 8 && !value(*f, "oms").trimmed().isEmpty();
    };
    // Any result other than 1 leaves without calling the server.
    if (ksb::ui::Presenter::instance().exec(&d) != 1)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_ISGC_Toevoegen(value(d, "gc"), value(d, "oms"), value(d, "aanve"));
    // A null result counts as a failure as well; result.get() then hands a null pointer to the
    // message.
    if (result && result->IsSuccess)
        Lezen();
    else
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon Goederencode niet toevoegen!"), result.get(), this);
}

// Changes the description and the supplementary unit of the current row. The code itself is not
// offered for editing, since it is the key by which the server finds the record.
void TDOS9030Form::Wijzigen()
{
    if (!onRow(CDSigcs))
        return;
    TEditParamsForm d(this, QStringLiteral("Goederencode Wijzigen"));
    prepare(d);
    d.AddStringParam(QStringLiteral("isgc"), QStringLiteral("oms"), QStringLiteral("Omschrijving :"), 400,
                     CDSigcs.FieldByName(QStringLiteral("OMS")).AsString().trimmed(), 80);
    d.AddStringParam(QStringLiteral("isgc"), QStringLiteral("aanve"), QStringLiteral("Aanvullende Eenheid :"), 80,
                     CDSigcs.FieldByName(QStringLiteral("AANV")).AsString().trimmed(), 12);
    d.OnCheckOkButton = [](TEditParamsForm *f) { return !value(*f, "oms").trimmed().isEmpty(); };
    if (ksb::ui::Presenter::instance().exec(&d) != 1)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result =
        proxy.D_ISGC_Wijzigen(CDSigcs.FieldByName(QStringLiteral("ISCODE")).AsString(), value(d, "oms"), value(d, "aanve"));
    if (result && result->IsSuccess)
        Lezen();
    else
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon Goederencode niet wijzigen!"), result.get(), this);
}

void TDOS9030Form::Verwijderen()
{
    // The row is tested first, so no question appears when there is nothing to delete.
    if (!onRow(CDSigcs) || MsgWarning2(0, {}, QStringLiteral("Goederencode Verwijderen?"), this) != 1)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const auto result = proxy.D_ISGC_Verwijderen(CDSigcs.FieldByName(QStringLiteral("ISCODE")).AsString());
    if (result && result->IsSuccess)
        Lezen();
    else
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon Goederencode niet verwijderen!"), result.get(), this);
}

void TDOS9030Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

void TDOS9030Form::keyReleaseEvent(QKeyEvent *event)
{
    // Wraps each action started by a key, so that an exception is reported here and does not
    // escape through Qt's event handling.
    const auto run = [this](const std::function<void()> &f) { ksb::session::runReportingFailure(f, this); };
    // Insert and Delete in the search field edit its text.
    const bool typing = qobject_cast<QLineEdit *>(focusWidget()) != nullptr;
    // The keys act on release. Insert, Delete and F2 first test the matching button, so a key can
    // do no more than a click; F5 has no such test. The handled keys return without passing the
    // event to the base class, also when the button is disabled.
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Insert:
        if (!typing && BTNinsert->isEnabled())
            run([this] { Toevoegen(); });
        return;
    case Qt::Key_Delete:
        if (!typing && BTNdelete->isEnabled())
            run([this] { Verwijderen(); });
        return;
    case Qt::Key_F2:
        if (BTNedit->isEnabled())
            run([this] { Wijzigen(); });
        return;
    case Qt::Key_F5: run([this] { Lezen(); }); return;
    default: TScaledDialog::keyReleaseEvent(event);
    }
}
