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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::balance;

TKSB9144Form::TKSB9144Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9144Form"));
    setWindowTitle(QStringLiteral("Subtotaal"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *main = new QVBoxLayout(PANELscale);

    m_model = new DisplayModel(&CDSbalsd,
                               {{QStringLiteral("VAN"), QStringLiteral("Van"), Qt::AlignCenter, {}},
                                {QStringLiteral("TOT"), QStringLiteral("Tot"), Qt::AlignCenter, {}}},
                               this);
    GRIDh = grid("GRIDh", m_model);
    main->addWidget(GRIDh, 1);
    BTNtoevoegen = roundButton("BTNtoevoegen", "add.svg", QStringLiteral("Toevoegen"));
    BTNwijzigen = roundButton("BTNwijzigen", "edit.svg", QStringLiteral("Wijzigen"));
    BTNverwijderen = roundButton("BTNverwijderen", "delete.svg", QStringLiteral("Verwijderen"));
    auto *tabs = new QTabWidget;
    tabs->setTabPosition(QTabWidget::South);
    auto *page = new QWidget;
    auto *bar = new QHBoxLayout(page);
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        bar->addWidget(b);
    bar->addStretch();
    tabs->addTab(page, QStringLiteral("Basisfuncties"));
    main->addWidget(tabs);

    PopupMenu = new QMenu(this);
    pm_Toevoegen = PopupMenu->addAction(QStringLiteral("Toevoegen"));
    pm_Toevoegen->setShortcut(Qt::Key_Insert);
    pm_Wijzigen = PopupMenu->addAction(QStringLiteral("Wijzigen"));
    pm_Wijzigen->setShortcut(Qt::Key_F2);
    pm_Verwijderen = PopupMenu->addAction(QStringLiteral("Verwijderen"));
    pm_Verwijderen->setShortcut(Qt::Key_Delete);
    for (QAction *a : PopupMenu->actions())
        a->setShortcutContext(Qt::WidgetShortcut); // the keys are handled by the window
    GRIDh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GRIDh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(GRIDh->viewport()->mapToGlobal(pos)); });

    const auto reporting = [this](void (TKSB9144Form::*routine)()) {
        return [this, routine] { ksb::session::runReportingFailure([this, routine] { (this->*routine)(); }, this); };
    };
    connect(BTNtoevoegen, &QPushButton::clicked, this, reporting(&TKSB9144Form::ToevoegenBereik));
    connect(pm_Toevoegen, &QAction::triggered, this, reporting(&TKSB9144Form::ToevoegenBereik));
    connect(BTNwijzigen, &QPushButton::clicked, this, reporting(&TKSB9144Form::WijzigenBereik));
    connect(pm_Wijzigen, &QAction::triggered, this, reporting(&TKSB9144Form::WijzigenBereik));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting(&TKSB9144Form::VerwijderenBereik));
    connect(pm_Verwijderen, &QAction::triggered, this, reporting(&TKSB9144Form::VerwijderenBereik));
    followGrid(GRIDh, CDSbalsd, [this] { RowChanged(); });

    sizeAndCentre(this, 300, 360);
    GRIDh->setColumnWidth(0, 110);
    GRIDh->setColumnWidth(1, 110);
    ksb::ui::installKeyUpPreview(this);
    RowChanged();
}

TKSB9144Form::~TKSB9144Form() = default;

void TKSB9144Form::SetSubtot(int pDossier, int pSub, const QString &pOMS)
{
    Dossier = pDossier;
    Subtot = pSub;
    setWindowTitle(QStringLiteral("Subtotaal : ") + pOMS);
    LeesBereiken(-1);
}

void TKSB9144Form::RowChanged()
{
    const bool open = CDSbalsd.Active() && mayChange();
    const bool row = open && hasRow(CDSbalsd);
    BTNtoevoegen->setEnabled(open);
    pm_Toevoegen->setEnabled(open);
    for (QPushButton *b : {BTNwijzigen, BTNverwijderen})
        b->setEnabled(row);
    pm_Wijzigen->setEnabled(row);
    pm_Verwijderen->setEnabled(row);
}

void TKSB9144Form::LeesBereiken(int pRecNo)
{
    CDSbalsd.Close();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_BALSUBD_Get(Dossier, Subtot, result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSbalsd.AppendData(*rows);
            CDSbalsd.First();
            if (pRecNo > 0 && !CDSbalsd.SetRecNo(pRecNo))
                CDSbalsd.First();
            showCurrent(GRIDh, CDSbalsd);
        }
    }
    RowChanged();
}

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
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        auto result = proxy->B_BALSUBD_Insert(Dossier, Subtot, van, tot);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Subtotaallijn niet toevoegen."), result.get(), this);
    }
    LeesBereiken(-1);
}

void TKSB9144Form::WijzigenBereik()
{
    if (!hasRow(CDSbalsd) || !mayChange())
        return;
    const int recNo = CDSbalsd.RecNo();
    const int nr = CDSbalsd.FieldByName(QStringLiteral("NR")).AsInteger();
    QString van = CDSbalsd.FieldByName(QStringLiteral("VAN")).AsString();
    QString tot = CDSbalsd.FieldByName(QStringLiteral("TOT")).AsString();
    if (!RangeDialog(QStringLiteral("Wijzigen"), van, tot))
        return;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        auto result = proxy->B_BALSUBD_Update(Dossier, Subtot, nr, van, tot);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Subtotaallijn niet wijzigen."), result.get(), this);
    }
    LeesBereiken(recNo);
}

void TKSB9144Form::VerwijderenBereik()
{
    if (!hasRow(CDSbalsd) || !mayChange())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker"), this) != mrYes)
        return;
    const int volgnr = CDSbalsd.FieldByName(QStringLiteral("VOLGNR")).AsInteger();
    const int nr = CDSbalsd.FieldByName(QStringLiteral("NR")).AsInteger();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        auto result = proxy->B_BALSUBD_Delete(Dossier, volgnr, nr);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Subtotaallijn niet verwijderen."), result.get(), this);
    }
    LeesBereiken(-1);
}

void TKSB9144Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_F5:
                LeesBereiken(-1);
                break;
            case Qt::Key_Insert:
                if (pm_Toevoegen->isEnabled())
                    ToevoegenBereik();
                break;
            case Qt::Key_F2:
                if (pm_Wijzigen->isEnabled())
                    WijzigenBereik();
                break;
            case Qt::Key_Delete:
                if (pm_Verwijderen->isEnabled())
                    VerwijderenBereik();
                break;
            default:
                break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}

void TKSB9144Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}
