/*
 * Lists the VAT-box mappings of one booking proposal in a grid and passes each add, change or
 * delete to the server. OpenRoosters must run first: it stores the document kind, the invoice or
 * credit letter and the proposal code, which Lezen and Toevoegen then send as the key. The three
 * write methods follow one pattern: remember the record number, ask the user, call the server,
 * report a refusal, and let Lezen fetch the list again. The table is never edited locally, so the
 * grid shows what the server last returned.
 */
#include "KSB9102.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::settings;
using ksb::memtable::FieldType;

TKSB9102Form::TKSB9102Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9102Form"));
    setWindowTitle(QStringLiteral("Beheer Gelijkstelling BTW-Roosters"));
    CDSh.AddCalcField(QStringLiteral("CFomkeren"), FieldType::String, 3);
    // Only "J", after trimming, reads as "Ja"; an empty value or any other letter gives "Nee".
    // Both texts fit the field's three characters.
    CDSh.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFomkeren"))
            .SetAsString(t.FieldByName(QStringLiteral("TOMKEREN")).AsString().trimmed() == QLatin1String("J")
                             ? QStringLiteral("Ja")
                             : QStringLiteral("Nee"));
    });
    auto *v = new QVBoxLayout(this);
    LBLsoortdoc = named<QLabel>(this, "LBLsoortdoc");
    LBLsoortdoc->setText(QStringLiteral("(Soort Document)"));
    v->addWidget(LBLsoortdoc);
    GRIDh = grid(this, "GRIDh", &CDSh,
                 {{QStringLiteral("VAN"), QStringLiteral("Van Rooster"), Qt::AlignCenter},
                  {QStringLiteral("NAAR"), QStringLiteral("Naar Rooster"), Qt::AlignCenter},
                  {QStringLiteral("CFomkeren"), QStringLiteral("Teken omkeren"), Qt::AlignCenter}});
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    BTNtoevoegen = button(this, "BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = button(this, "BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = button(this, "BTNverwijderen", QStringLiteral("Verwijderen"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        buttons->addWidget(b);
    listCommand(GRIDh, BTNtoevoegen, "PMtoevoegen", QStringLiteral("Toevoegen"), Qt::Key_Insert, [this] { Toevoegen(); });
    listCommand(GRIDh, BTNwijzigen, "PMwijzigen", QStringLiteral("Wijzigen"), Qt::Key_F2, [this] { Wijzigen(); });
    listCommand(GRIDh, BTNverwijderen, "PMverwijderen", QStringLiteral("Verwijderen"), Qt::Key_Delete,
                [this] { Verwijderen(); });
    buttons->addStretch(1);
    v->addLayout(buttons);
    // The selection model belongs to the model that grid() put on the view. Setting another model
    // on GRIDh later would create a new selection model, and ZetKnoppen would no longer follow the
    // current row until connected again.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TKSB9102Form::ZetKnoppen);
    resize(ksb::ui::scaled(480, ClientVar::UserSchaal), ksb::ui::scaled(360, ClientVar::UserSchaal));
    // No proposal is open yet, so the buttons start in the state for a closed table.
    ZetKnoppen();
}

// Takes the key of the proposal and shows its rows. The three members are trimmed and set before
// Lezen, because that method reads them instead of taking parameters. In the heading, a kind other
// than "A" counts as a sale and a letter other than "F" as a credit note: "A" with "C" gives
// Aankoop and Creditnota. An exception on the way ends in a message, with the dialog still open.
void TKSB9102Form::OpenRoosters(const QString &pSoortDoc, const QString &pFc, const QString &pBvrst, const QString &pOms)
{
    try {
        CurrSoortDoc = pSoortDoc.trimmed();
        CurrFc = pFc.trimmed();
        CurrBvrst = pBvrst.trimmed();
        QString heading = CurrSoortDoc == QLatin1String("A") ? QStringLiteral("Aankoop ") : QStringLiteral("Verkoop");
        heading += CurrFc == QLatin1String("F") ? QStringLiteral("- Factuur") : QStringLiteral("- Creditnota");
        LBLsoortdoc->setText(heading + QStringLiteral("- ") + pOms.trimmed());
        Lezen(-1);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("Openen BTW roosters mislukt !"), ksb::session::failureText(e), QString(), this);
    }
}

// Closes the table first, so rows of an earlier proposal can't remain when the call fails. Rows
// are appended only when the server reports success and the set "QRY" is present; otherwise the
// table stays closed and ZetKnoppen, which runs in both cases, turns the commands off. pPosition
// goes to placeCursor: -1 after opening, the earlier record number after a write.
void TKSB9102Form::Lezen(int pPosition)
{
    CDSh.Close();
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_PAR_Bvrst2_Get(CurrSoortDoc, CurrFc, CurrBvrst, result);
        const auto *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            placeCursor(GRIDh, CDSh, pPosition);
            // Column 2 is the sign column in the list given to grid(); inserting a column before
            // it shifts this index.
            GRIDh->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        }
    }
    ZetKnoppen();
}

// Adding needs only an open table, so it stays possible on an empty list; changing and deleting
// need a current row, whose record number starts at 1.
void TKSB9102Form::ZetKnoppen()
{
    BTNtoevoegen->setEnabled(CDSh.Active());
    const bool onRow = CDSh.Active() && CDSh.RecNo() > 0;
    BTNwijzigen->setEnabled(onRow);
    BTNverwijderen->setEnabled(onRow);
    // The grid's own actions follow the same rule as the buttons. They are told apart by object
    // name, so "PMtoevoegen" must stay equal to the name given to listCommand in the constructor.
    for (QAction *a : GRIDh->actions())
        a->setEnabled(a->objectName() == QLatin1String("PMtoevoegen") ? CDSh.Active() : onRow);
}

// The three references go both ways: they supply the starting values and receive the answers. They
// are written only after the dialog returns 1, so a cancel leaves the caller's values as they
// were.
bool TKSB9102Form::AskBoxes(const QString &caption, QString &van, QString &naar, bool &omkeren)
{
    TEditParamsForm dialog(this, caption);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(500, 150, 5);
    dialog.CreateGroup(QStringLiteral("rooster"), QString());
    dialog.AddStringParam(QStringLiteral("rooster"), QStringLiteral("van"), QStringLiteral("Van BTW-rooster :"), 300, van, 5);
    dialog.AddStringParam(QStringLiteral("rooster"), QStringLiteral("naar"), QStringLiteral("Naar BTW-rooster :"), 300, naar,
                          5);
    dialog.AddCheckBoxParam(QStringLiteral("rooster"), QStringLiteral("omkeren"), QStringLiteral("Teken Omkeren"), 300,
                            omkeren);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    van = dialog.GetValue(QStringLiteral("rooster"), QStringLiteral("van")).AsString();
    naar = dialog.GetValue(QStringLiteral("rooster"), QStringLiteral("naar")).AsString();
    omkeren = dialog.GetValue(QStringLiteral("rooster"), QStringLiteral("omkeren")).AsBoolean();
    return true;
}

void TKSB9102Form::Toevoegen()
{
    if (!CDSh.Active())
        return;
    // Taken before the write because Lezen closes the table and the current row is lost with it.
    const int position = CDSh.RecNo();
    QString van, naar;
    bool omkeren = false;
    if (!AskBoxes(QStringLiteral("Toevoegen BTW-rooster"), van, naar, omkeren))
        return;
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_PAR_Bvrst2_Insert(CurrSoortDoc, CurrFc, CurrBvrst, van, naar, BooleanToJN(omkeren));
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Kon het BTW-rooster niet toevoegen"), result.get(), this);
    }
    Lezen(position);
}

void TKSB9102Form::Wijzigen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    const int position = CDSh.RecNo();
    // Reads the row that is current at the moment of the call. The update below uses it again
    // after the dialog, so the table must not be closed or moved before that call.
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    QString van = text("VAN").trimmed(), naar = text("NAAR").trimmed();
    bool omkeren = JNToBoolean(text("TOMKEREN"));
    if (!AskBoxes(QStringLiteral("Wijzigen BTW-rooster"), van, naar, omkeren))
        return;
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        // The row is addressed by its own stored key fields plus VOLGNR; only the two boxes and
        // the sign carry new values.
        const auto result = proxy->B_PAR_Bvrst2_Update(text("SOORTDOC"), text("FC"), text("BVRST"),
                                                       CDSh.FieldByName(QStringLiteral("VOLGNR")).AsInteger(), van, naar,
                                                       BooleanToJN(omkeren));
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Kon het BTW-rooster niet wijzigen"), result.get(), this);
    }
    Lezen(position);
}

void TKSB9102Form::Verwijderen()
{
    if (!CDSh.Active() || CDSh.RecNo() < 1)
        return;
    const int position = CDSh.RecNo();
    // Answer 6 is the one that goes on to the delete; any other returns without a server call or a
    // new read.
    if (MsgQuestion(0, {}, QStringLiteral("Dit BTW-rooster verwijderen ?"), this) != 6)
        return;
    const auto text = [this](const char *f) { return CDSh.FieldByName(QLatin1String(f)).AsString(); };
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_PAR_Bvrst2_Delete(text("SOORTDOC"), text("FC"), text("BVRST"),
                                                       CDSh.FieldByName(QStringLiteral("VOLGNR")).AsInteger());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("Kon het BTW-rooster niet verwijderen"), result.get(), this);
    }
    Lezen(position);
}
