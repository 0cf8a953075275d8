/*
 * Maintains the from and to ranges of one subtotal. SetSubtot must be called first: it stores the
 * dossier and subtotal numbers that reading, adding and changing use, and loads the list. After
 * each change LeesBereiken replaces the rows in CDSbalsd, and RowChanged derives the buttons and
 * menu entries from that table and the right to change. Mouse, menu and keyboard all end in the
 * same three range methods.
 */
#include "KSB9144.h"

#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::balance;

TKSB9144Form::TKSB9144Form(TDMForm *dm, QWidget *parent) : ScaledWindow(dm, parent)
{
    setObjectName(QStringLiteral("KSB9144Form"));
    setWindowTitle(QStringLiteral("Subtotaal"));
    QVBoxLayout *main = panelLayout();

    m_model = new DisplayModel(&CDSbalsd,
                               {{QStringLiteral("VAN"), QStringLiteral("Van"), Qt::AlignCenter, {}},
                                {QStringLiteral("TOT"), QStringLiteral("Tot"), Qt::AlignCenter, {}}},
                               this);
    GRIDh = grid("GRIDh", m_model);
    main->addWidget(GRIDh, 1);
    BTNtoevoegen = roundButton("BTNtoevoegen", "add.svg", QStringLiteral("Toevoegen"));
    BTNwijzigen = roundButton("BTNwijzigen", "edit.svg", QStringLiteral("Wijzigen"));
    BTNverwijderen = roundButton("BTNverwijderen", "delete.svg", QStringLiteral("Verwijderen"));
    // The tab control of this window has no name.
    main->addWidget(bottomTabs(nullptr, {{buttonPage({BTNtoevoegen, BTNwijzigen, BTNverwijderen}),
                                          QStringLiteral("Basisfuncties")}}));

    PopupMenu = new QMenu(this);
    // These keys are handled in keyReleaseEvent as well, so the two have to stay in step.
    pm_Toevoegen = menuEntry(PopupMenu, QStringLiteral("Toevoegen"), Qt::Key_Insert);
    pm_Wijzigen = menuEntry(PopupMenu, QStringLiteral("Wijzigen"), Qt::Key_F2);
    pm_Verwijderen = menuEntry(PopupMenu, QStringLiteral("Verwijderen"), Qt::Key_Delete);
    keysByWindow(PopupMenu);
    popupOnGrid(GRIDh, PopupMenu);

    onClick(this, BTNtoevoegen, pm_Toevoegen, [this] { ToevoegenBereik(); });
    onClick(this, BTNwijzigen, pm_Wijzigen, [this] { WijzigenBereik(); });
    onClick(this, BTNverwijderen, pm_Verwijderen, [this] { VerwijderenBereik(); });
    followGrid(GRIDh, CDSbalsd, [this] { RowChanged(); });

    sizeAndCentre(this, 300, 360);
    GRIDh->setColumnWidth(0, 110);
    GRIDh->setColumnWidth(1, 110);
    ksb::ui::installKeyUpPreview(this);
    // Nothing is read yet, because the subtotal is unknown here. The table is closed, so all three
    // actions start disabled until SetSubtot has run.
    RowChanged();
}

TKSB9144Form::~TKSB9144Form() = default;

// Both numbers are stored before LeesBereiken, which sends them with its request.
void TKSB9144Form::SetSubtot(int pDossier, int pSub, const QString &pOMS)
{
    Dossier = pDossier;
    Subtot = pSub;
    setWindowTitle(QStringLiteral("Subtotaal : ") + pOMS);
    LeesBereiken(-1);
}

// The right to change is part of "open", so without it nothing is enabled even when rows are
// shown. An open but empty list allows adding only.
void TKSB9144Form::RowChanged()
{
    const bool open = CDSbalsd.Active() && mayChange();
    const bool row = open && hasRow(CDSbalsd);
    enable({pm_Toevoegen}, {BTNtoevoegen}, open);
    enable({pm_Wijzigen, pm_Verwijderen}, {BTNwijzigen, BTNverwijderen}, row);
}

// The table is closed first, so without a data module, a connection or a usable result it stays
// closed and the old ranges disappear. RowChanged runs on each of these paths and then disables
// the actions.
void TKSB9144Form::LeesBereiken(int pRecNo)
{
    CDSbalsd.Close();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_BALSUBD_Get(Dossier, Subtot, result);
        // The rows are a plain pointer obtained from the result sets, so they are shown while the
        // sets are still in scope.
        if (const auto *rows = queryRows(sets.get(), result.get()))
            showRows(CDSbalsd, *rows, GRIDh, pRecNo);
    }
    RowChanged();
}

// The references give the starting texts and receive the new ones only after acceptance; a
// cancelled dialog leaves them as they were.
bool TKSB9144Form::RangeDialog(const QString &title, QString &van, QString &tot)
{
    TEditParamsForm dialog(this, title);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(250, 70, 10);
    dialog.CreateGroup(QStringLiteral("sub"), QString());
    dialog.AddStringParam(QStringLiteral("sub"), QStringLiteral("van"), QStringLiteral("Van :"), 100, van, 6);
    dialog.AddStringParam(QStringLiteral("sub"), QStringLiteral("tot"), QStringLiteral("Tot :"), 100, tot, 6);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return false;
    van = dialog.GetValue(QStringLiteral("sub"), QStringLiteral("van")).AsString();
    tot = dialog.GetValue(QStringLiteral("sub"), QStringLiteral("tot")).AsString();
    return true;
}

void TKSB9144Form::ToevoegenBereik()
{
    if (!CDSbalsd.Active() || !mayChange())
        return;
    QString van, tot;
    if (!RangeDialog(QStringLiteral("Toevoegen"), van, tot))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de Subtotaallijn niet toevoegen."),
               [&](TKSBServerMethodsClient &proxy) { return proxy.B_BALSUBD_Insert(Dossier, Subtot, van, tot); });
    // The new range's record number is not known here, so the list returns to the first row.
    LeesBereiken(-1);
}

void TKSB9144Form::WijzigenBereik()
{
    if (!hasRow(CDSbalsd) || !mayChange())
        return;
    // Position and NR are copied before the dialog opens. NR tells the ranges of one subtotal
    // apart in the update, while recNo only serves to return to the same place.
    const int recNo = CDSbalsd.RecNo();
    const int nr = CDSbalsd.FieldByName(QStringLiteral("NR")).AsInteger();
    QString van = CDSbalsd.FieldByName(QStringLiteral("VAN")).AsString();
    QString tot = CDSbalsd.FieldByName(QStringLiteral("TOT")).AsString();
    if (!RangeDialog(QStringLiteral("Wijzigen"), van, tot))
        return;
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de Subtotaallijn niet wijzigen."),
               [&](TKSBServerMethodsClient &proxy) { return proxy.B_BALSUBD_Update(Dossier, Subtot, nr, van, tot); });
    LeesBereiken(recNo);
}

// The question comes before anything is sent; any answer but yes leaves the range and the list
// alone. An exception from sendChange leaves this method before the list is read again.
void TKSB9144Form::VerwijderenBereik()
{
    if (!hasRow(CDSbalsd) || !mayChange())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker"), this) != mrYes)
        return;
    const int volgnr = CDSbalsd.FieldByName(QStringLiteral("VOLGNR")).AsInteger();
    const int nr = CDSbalsd.FieldByName(QStringLiteral("NR")).AsInteger();
    sendChange(m_dm, this, QStringLiteral("FOUT : Kon de Subtotaallijn niet verwijderen."),
               [&](TKSBServerMethodsClient &proxy) { return proxy.B_BALSUBD_Delete(Dossier, volgnr, nr); });
    LeesBereiken(-1);
}

void TKSB9144Form::keyReleaseEvent(QKeyEvent *event)
{
    // Delete needs no focus test here, because this window has no text field in which the key
    // could mean editing. F5 goes back to the first row.
    onKeys(this, event,
           {{Qt::Key_F5, [this] { LeesBereiken(-1); }},
            {Qt::Key_Insert, [this] { if (pm_Toevoegen->isEnabled()) ToevoegenBereik(); }},
            {Qt::Key_F2, [this] { if (pm_Wijzigen->isEnabled()) WijzigenBereik(); }},
            {Qt::Key_Delete, [this] { if (pm_Verwijderen->isEnabled()) VerwijderenBereik(); }}});
    QDialog::keyReleaseEvent(event);
}
