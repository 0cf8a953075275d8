/*
 * Shows and edits the lines of one balance structure, identified by CurrSoort and CurrNR.
 * Opstarten sets that key and has to run before the window is shown; LeesRegels then fills
 * CDSsbald, works out the next line number and lets RowChanged set the buttons. The editing
 * routines open a dialog, send one request and read the lines again at a chosen position. Export
 * writes the table to a file, and import sends a file's lines to the server under the current key.
 * Importing into an internal structure also depends on a login name, which is read once from a
 * settings file.
 */
#include "KSB9141.h"
#include "KSB9142.h"
#include "KSB9144.h"

#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "IniFile.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QFileInfo>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using namespace ksb::balance;

namespace ksb::balance {

namespace {
// Holds three states: no value means not looked up yet, an empty string means looked up without
// finding a name, and other text is the name. The function-local static is created at first use
// and shared by the reader and the setter below.
std::optional<QString> &importLogin()
{
    static std::optional<QString> login;
    return login;
}
} // namespace

// Looks the name up at the first call and keeps it for the rest of the process, so a later edit of
// the settings file has no effect until a restart. ClientVar::ParFolder must be set before that
// first call, or the empty result is what stays.
QString internalImportLogin()
{
    // Has to be a reference: a copy would leave the static without a value and the file would be
    // read at every call.
    auto &login = importLogin();
    if (!login) {
        // Set before the file is looked for, so a missing folder or file is remembered too.
        login = QString();
        const QString path = ClientVar::ParFolder + QStringLiteral("Balans.ini");
        // Without the test on the folder, the path would be a bare file name and be looked up in
        // the working directory.
        if (!ClientVar::ParFolder.isEmpty() && QFileInfo::exists(path))
            login = ksb::rtl::IniFile(path, false).ReadString(QStringLiteral("Structuren"), QStringLiteral("ImportIntern"),
                                                              QString());
    }
    return *login;
}

// Replaces the remembered value. Passing an empty string does not bring back the "not looked up"
// state; it stands for "no name", and the file is not read.
void setInternalImportLoginForTests(const QString &login)
{
    importLogin() = login;
}

} // namespace ksb::balance

TKSB9141Form::TKSB9141Form(TDMForm *dm, QWidget *parent) : ScaledWindow(dm, parent)
{
    setObjectName(QStringLiteral("KSB9141Form"));
    setWindowTitle(QStringLiteral("Definiëren Balansstructuur"));
    QVBoxLayout *main = panelLayout();

    LBLbalans = new QLabel;
    LBLbalans->setObjectName(QStringLiteral("LBLbalans"));
    QFont bold = LBLbalans->font();
    bold.setBold(true);
    LBLbalans->setFont(bold);
    main->addWidget(LBLbalans);

    // The positions in this list are the column numbers used by setText and setColumnWidth below,
    // so moving a column means changing those too.
    m_model = new DisplayModel(&CDSsbald,
                               {{QStringLiteral("lynnr"), QStringLiteral("Lijn"), Qt::AlignRight | Qt::AlignVCenter, {}},
                                {QStringLiteral("actie"), QStringLiteral("Actie"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("niv"), QStringLiteral("Niveau"), Qt::AlignCenter, {}},
                                {QStringLiteral("paroms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
                               this);
    // The action number is an index into actionTexts. An empty or out-of-range number gives an
    // empty cell instead of reading past the list.
    m_model->setText(1, [](const ksb::memtable::TFDMemTable &t, int row) {
        const QVariant v = cell(t, row, QStringLiteral("actie"));
        return !v.isNull() && v.toInt() >= 0 && v.toInt() < actionTexts().size() ? actionTexts()[v.toInt()] : QString();
    });
    // The level is shown for actions 0 to 2 only. A line with action 3 and level 1 has an empty
    // cell here, while the table keeps the 1.
    m_model->setText(2, [](const ksb::memtable::TFDMemTable &t, int row) {
        const QVariant action = cell(t, row, QStringLiteral("actie"));
        if (action.isNull() || action.toInt() < 0 || action.toInt() > 2)
            return QString();
        return cell(t, row, QStringLiteral("niv")).toString();
    });
    GRIDh = grid("GRIDh", m_model);
    main->addWidget(GRIDh, 1);

    BTNtoevoegen = roundButton("BTNtoevoegen", "add.svg", QStringLiteral("Toevoegen"));
    BTNwijzigen = roundButton("BTNwijzigen", "edit.svg", QStringLiteral("Wijzigen"));
    BTNverwijderen = roundButton("BTNverwijderen", "delete.svg", QStringLiteral("Verwijderen"));
    auto *icons = new QHBoxLayout;
    icons->addStretch();
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        icons->addWidget(b);
    main->addLayout(icons);

    BTNomzetten = textButton("BTNomzetten", QStringLiteral("Totalen omzetten naar Subtotaal"));
    BTNWijzigenSub = textButton("BTNWijzigenSub", QStringLiteral("Subtotaal Wijzigen"));
    BTNimport = textButton("BTNimport", QStringLiteral("Importeren"));
    BTNexport = textButton("BTNexport", QStringLiteral("Exporteren"));
    TABcontrol = bottomTabs("TABcontrol", {{buttonPage({BTNomzetten, BTNWijzigenSub}), QStringLiteral("Extra Functies")},
                                           {buttonPage({BTNimport, BTNexport}), QStringLiteral("Import/Export")}});
    main->addWidget(TABcontrol);

    // The pairs must share one type, so only routines without arguments can be listed.
    for (auto [button, routine] : {std::pair{BTNtoevoegen, &TKSB9141Form::ToevoegenRegel},
                                   std::pair{BTNwijzigen, &TKSB9141Form::WijzigenRegel},
                                   std::pair{BTNverwijderen, &TKSB9141Form::VerwijderenRegel},
                                   std::pair{BTNomzetten, &TKSB9141Form::TotalenNaarSubtotaal},
                                   std::pair{BTNWijzigenSub, &TKSB9141Form::OpenSubtotaal},
                                   std::pair{BTNexport, &TKSB9141Form::ExporterenRegels},
                                   std::pair{BTNimport, &TKSB9141Form::ImporterenRegels}})
        onClick(this, button, nullptr, [this, routine = routine] { (this->*routine)(); });
    followGrid(GRIDh, CDSsbald, [this] { RowChanged(); });

    sizeAndCentre(this, 640, 560);
    GRIDh->setColumnWidth(0, 60);
    GRIDh->setColumnWidth(1, 210);
    GRIDh->setColumnWidth(2, 60);
    GRIDh->horizontalHeader()->setStretchLastSection(true);
    TABcontrol->setCurrentIndex(0);
    ksb::ui::installKeyUpPreview(this);
    // The table is closed until Opstarten runs, so this leaves all the buttons off.
    RowChanged();
}

TKSB9141Form::~TKSB9141Form() = default;

// The key must be stored before LeesRegels, which builds its request from it.
void TKSB9141Form::Opstarten(const QString &pSoort, const QString &pOms, int pNR)
{
    CurrSoort = pSoort;
    CurrNR = pNR;
    LeesRegels(-1);
    LBLbalans->setText(pOms);
    setWindowTitle(QStringLiteral("Definiëren Balansstructuur"));
}

// Switches everything off first, then adds by right and by action. With the right to change, a
// line with action 2 can open its subtotal but not be converted, and one with action 0 or 1 the
// reverse. Without that right, opening a subtotal and exporting remain. The kind of structure is
// not looked at here: adding, changing and deleting turn "I" away in their own routines.
void TKSB9141Form::RowChanged()
{
    for (QPushButton *b : {BTNtoevoegen, BTNverwijderen, BTNwijzigen, BTNWijzigenSub, BTNomzetten, BTNimport, BTNexport})
        b->setEnabled(false);
    if (!CDSsbald.Active())
        return;
    const bool change = mayChange();
    BTNtoevoegen->setEnabled(change);
    if (!hasRow(CDSsbald))
        return;
    const int action = CDSsbald.FieldByName(QStringLiteral("actie")).AsInteger();
    BTNWijzigenSub->setEnabled(action == 2);
    BTNomzetten->setEnabled(change && (action == 0 || action == 1));
    for (QPushButton *b : {BTNverwijderen, BTNwijzigen, BTNimport})
        b->setEnabled(change);
    BTNexport->setEnabled(true);
}

// Reads all lines again and puts the cursor at pPos: 9999 means the last line, zero or less the
// first, and anything else a record number. When there is no connection or the read fails, the
// table stays closed and the buttons stay off.
void TKSB9141Form::LeesRegels(int pPos)
{
    CDSsbald.Close();
    RowChanged();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_BALSD_GET(CurrSoort, CurrNR, result);
    // A plain pointer obtained from sets, so sets has to live until AppendData has taken the rows.
    const ksb::memtable::TFDMemTable *rows = queryRows(sets.get(), result.get());
    if (!rows) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de regels niet inlezen"), result.get(), this);
        return;
    }
    CDSsbald.AppendData(*rows);
    // The number proposed for a new line is taken from the current record, so the cursor has to be
    // on the last one first. An empty structure gives 1 * 100 = 100.
    CDSsbald.Last();
    // The proposal for a new line: the hundred after the last line (230 gives 300, 300 400).
    VlgndNR = (hasRow(CDSsbald) ? CDSsbald.FieldByName(QStringLiteral("lynnr")).AsInteger() / 100 + 1 : 1) * 100;
    if (pPos == 9999)
        CDSsbald.Last();
    else if (pPos <= 0 || !CDSsbald.SetRecNo(pPos))
        CDSsbald.First();
    showCurrent(GRIDh, CDSsbald);
    RowChanged();
}

// Sends the dialog's fields as a new or a changed line; both requests take the same arguments in
// the same order. The outcome is not passed back, and the callers read the lines again either way.
void TKSB9141Form::SendLine(TKSB9142Form &dialog, bool insert)
{
    // Both stay 0 unless the action is 2 and a subtotal was chosen, so a line changed to another
    // action loses its link to a subtotal.
    int dossier = 0, subtot = 0;
    if (dialog.Actie() == 2)
        if (const auto chosen = dialog.GekozenSubtotaal()) {
            dossier = chosen->Dossier;
            subtot = chosen->Volgnr;
        }
    sendChange(m_dm, this,
               insert ? QStringLiteral("FOUT : Kon de regel niet toevoegen.") : QStringLiteral("FOUT : Kon de regel niet wijzigen"),
               [&](TKSBServerMethodsClient &proxy) {
                   const int lynnr = dialog.EDlyn->text().toInt();
                   const int niv = int(std::lround(double(dialog.EDniv->value())));
                   return insert ? proxy.B_BALSD_Insert(CurrSoort, CurrNR, lynnr, dialog.Actie(), dialog.RegelTekst(),
                                                        dialog.edvan->text(), dialog.edtot->text(), dossier, subtot, niv,
                                                        dialog.CBhistoriek->currentIndex())
                                 : proxy.B_BALSD_Update(CurrSoort, CurrNR, lynnr, dialog.Actie(), dialog.RegelTekst(),
                                                        dialog.edvan->text(), dialog.edtot->text(), dossier, subtot, niv,
                                                        dialog.CBhistoriek->currentIndex());
               });
}

// Proposes the number LeesRegels worked out, which the user may overwrite. Afterwards the cursor
// goes to the last line, whatever number was typed.
void TKSB9141Form::ToevoegenRegel()
{
    if (CurrSoort == QLatin1String("I") || !CDSsbald.Active() || !mayChange())
        return;
    TKSB9142Form dialog(m_dm, this);
    dialog.EDlyn->setText(QString::number(VlgndNR));
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    SendLine(dialog, true);
    LeesRegels(9999);
}

// The record number is taken before the dialog, so the cursor can return to the same position
// after the lines are read again.
void TKSB9141Form::WijzigenRegel()
{
    if (CurrSoort == QLatin1String("I") || !hasRow(CDSsbald) || !mayChange())
        return;
    const int recNo = CDSsbald.RecNo();
    TKSB9142Form dialog(m_dm, this);
    // A line the dialog cannot load is not opened for editing.
    if (!dialog.LoadFormDS(CDSsbald))
        return;
    // The line number is the only thing in the update request that tells which line is meant; with
    // another number, the request would address another line.
    dialog.EDlyn->setEnabled(false);
    // The result is kept first, so the window comes back to the front after a cancel as well as
    // after OK.
    const int shown = ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
    if (shown != QDialog::Accepted)
        return;
    SendLine(dialog, false);
    LeesRegels(recNo);
}

void TKSB9141Form::VerwijderenRegel()
{
    if (!hasRow(CDSsbald) || !mayChange())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker"), this) != mrYes)
        return;
    if (CurrSoort == QLatin1String("I"))
        return;
    // Taken before the delete so the cursor can move to the line above: deleting record 5 returns
    // to 4, and deleting record 1 gives 0, which LeesRegels treats as the first line.
    const int recNo = CDSsbald.RecNo();
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de regel niet verwijderen."), [this](TKSBServerMethodsClient &proxy) {
        return proxy.B_BALSD_Delete(CurrSoort, CurrNR, CDSsbald.FieldByName(QStringLiteral("lynnr")).AsInteger());
    });
    LeesRegels(recNo - 1);
}

void TKSB9141Form::TotalenNaarSubtotaal()
{
    if (!hasRow(CDSsbald) || !mayChange())
        return;
    // The explicit return type keeps this a reference to the table's own field; without it the
    // lambda would return a copy.
    const auto field = [this](const char *name) -> ksb::memtable::TField & {
        return CDSsbald.FieldByName(QLatin1String(name));
    };
    const int recNo = CDSsbald.RecNo();
    const int action = field("actie").AsInteger();
    TEditParamsForm dialog(this, QStringLiteral("Totalen omzetten naar een subtotaal"));
    const QString g = QStringLiteral("range");
    dialog.CreateGroup(g, QString());
    dialog.AddNumberParam(g, QStringLiteral("lynnr"), QStringLiteral("Nieuw lynnr"), 100, field("lynnr").AsInteger() + 100,
                          0, 0, 0, QString());
    dialog.AddStringParam(g, QStringLiteral("oms"), QStringLiteral("Omschrijving"), 300, field("paroms").AsString(), 80);
    // An empty or non-numeric bound is proposed as 0, because toInt gives 0 for such text.
    dialog.AddNumberParam(g, QStringLiteral("Van"), QStringLiteral("Van lynnr"), 100,
                          field("van").AsString().trimmed().toInt(), 0, 0, 0, QString());
    dialog.AddNumberParam(g, QStringLiteral("Tot"), QStringLiteral("Tot lynnr"), 100,
                          field("tot").AsString().trimmed().toInt(), 0, 0, 0, QString());
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    // The dialog returns numbers as floating point, so they are rounded to the nearest whole
    // instead of cut off. The names must match those given to AddNumberParam, capitals included.
    const auto whole = [&dialog, &g](const char *name) {
        return int(std::lround(dialog.GetValue(g, QLatin1String(name)).AsExtended()));
    };
    if (!sendChange(m_dm, this, QStringLiteral("FOUT : Kon het totaal niet omzetten."), [&](TKSBServerMethodsClient &proxy) {
            return proxy.B_BALSD_OmzettenNaarSubtot2(CurrSoort, dialog.GetValue(g, QStringLiteral("oms")).AsString(),
                                                     CurrNR, whole("Van"), whole("Tot"), whole("lynnr"), action);
        }))
        return;
    // The conversion has gone through by now, so an exception here concerns only the reading and
    // is shown on its own.
    try {
        LeesRegels(recNo);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}

// Needs no right to change. The dossier and the subtotal number together identify the subtotal and
// must be set before exec. RowChanged offers this for action 2 only, the one action for which
// SendLine fills that pair.
void TKSB9141Form::OpenSubtotaal()
{
    if (!hasRow(CDSsbald))
        return;
    TKSB9144Form ranges(m_dm, this);
    ranges.SetSubtot(CDSsbald.FieldByName(QStringLiteral("dossier")).AsInteger(),
                     CDSsbald.FieldByName(QStringLiteral("subtot")).AsInteger(),
                     CDSsbald.FieldByName(QStringLiteral("paroms")).AsString());
    ksb::ui::Presenter::instance().exec(&ranges);
    activateWindow();
    raise();
}

void TKSB9141Form::ExporterenRegels()
{
    if (!CDSsbald.Active())
        return;
    QString name = ksb::ui::Presenter::instance().saveFileName(this, QString(), QStringLiteral("XML bestanden (*.xml)"));
    if (name.isEmpty())
        return;
    // The test ignores case: "balans.XML" stays as it is, while "balans.txt" becomes
    // "balans.txt.xml".
    if (!name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        name += QStringLiteral(".xml");
    CDSsbald.SaveToFile(name, ksb::memtable::TFDStorageFormat::sfXML);
}

// Reads a file into a separate table, turns its records into TBALSd objects and sends them in one
// request. The table on screen is not touched until the server has accepted them.
void TKSB9141Form::ImporterenRegels()
{
    if (!CDSsbald.Active() || !mayChange())
        return;
    const QString allowed = internalImportLogin();
    // An internal structure takes an import only from the login named in the settings. The test
    // for an empty setting is needed because an empty login name would otherwise equal it.
    if (CurrSoort == QLatin1String("I") && (allowed.isEmpty() || ClientVar::UserLoginName.trimmed() != allowed))
        return;
    const QString name = ksb::ui::Presenter::instance().openFileName(this, QString(), QString());
    if (name.isEmpty())
        return;
    ksb::memtable::TFDMemTable scratch;
    // Stands outside the try below, so an exception from it leaves the routine before anything has
    // been sent.
    scratch.LoadFromFile(name);
    ksb::datasnap::TObjectList<TBALSd> list;
    const auto field = [&scratch](const char *column) -> ksb::memtable::TField & {
        return scratch.FieldByName(QLatin1String(column));
    };
    for (scratch.First(); !scratch.Eof(); scratch.Next()) {
        auto line = std::make_unique<TBALSd>();
        // Kind and number come from the open structure and not from the file, so lines exported
        // from one structure can be loaded into another.
        line->Soort = CurrSoort;
        line->Nr = CurrNR;
        line->Lynnr = field("lynnr").AsInteger();
        line->Actie = field("actie").AsInteger();
        line->paroms = field("paroms").AsString();
        line->van = field("van").AsString();
        line->tot = field("tot").AsString();
        line->niv = field("niv").AsInteger();
        line->dossier = field("dossier").AsInteger();
        line->subtot = field("subtot").AsInteger();
        line->ht = field("ht").AsInteger();
        // The list takes over the object; line is empty after the move and must not be used again.
        list.Add(std::move(line));
    }
    scratch.Close();
    const QString failed = QStringLiteral("FOUT : Kan Structuur niet doorsturen naar de Server");
    // A refusal and an exception both end the routine without reading again, so the lines shown
    // before the import stay on screen.
    try {
        if (!sendChange(m_dm, this, failed,
                        [&](TKSBServerMethodsClient &proxy) { return proxy.B_BALSD_Import(CurrSoort, CurrNR, &list); }))
            return;
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, failed, QString::fromUtf8(e.what()), QString(), this);
        return;
    }
    LeesRegels(-1);
}

// Follows the buttons as RowChanged left them. Delete needs no focus test here, since the window
// itself has no text field in which the key would edit.
void TKSB9141Form::keyReleaseEvent(QKeyEvent *event)
{
    onKeys(this, event,
           {{Qt::Key_F5, [this] { LeesRegels(-1); }},
            {Qt::Key_Insert, [this] { if (BTNtoevoegen->isEnabled()) ToevoegenRegel(); }},
            {Qt::Key_F2, [this] { if (BTNwijzigen->isEnabled()) WijzigenRegel(); }},
            {Qt::Key_Delete, [this] { if (BTNverwijderen->isEnabled()) VerwijderenRegel(); }}});
    QDialog::keyReleaseEvent(event);
}
