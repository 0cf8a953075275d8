#include "IMP1000.h"

#include "IMP1001.h"
#include "IMP1002.h"
#include "IMP1010.h"
#include "ImportsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "UploadApiKey.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;

namespace {

QString statusText(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Nieuw Importbestand");
    case 1: return QStringLiteral("Bezig met verwerken...");
    case 2: return QStringLiteral("Succesvol verwerkt !");
    default: return {};
    }
}

QString iconOfFile(int status)
{
    switch (status) {
    case 0: return QStringLiteral("ok_red.svg");
    case 1: return QStringLiteral("ok_orange.svg");
    case 2: return QStringLiteral("ok_green.svg");
    default: return {};
    }
}

// A text value inside a condition of the table read: quotes doubled.
QString quoted(const QString &value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

TIMP1000Form::TIMP1000Form(TDMForm *dm, QWidget *owner)
    : ksb::ui::ScaledDialog(owner, "IMP1000Form", QStringLiteral("Importen documenten"), 900, 560, Qt::Window)
    , m_dm(dm)
{
    CDSh.AddCalcField(QStringLiteral("CFstatus"), FieldType::String, 40);
    CDSh.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        t.FieldByName(QStringLiteral("CFstatus")).SetAsString(statusText(t.FieldByName(QStringLiteral("status")).AsInteger()));
    });

    auto *v = new QVBoxLayout(PANELscale);
    auto *top = new QHBoxLayout;
    BTNuploadxml = ksb::imports::button(PANELscale, "BTNuploadxml", QStringLiteral("Uploaden XML-bestand  naar Quarnel Cloud"));
    top->addWidget(BTNuploadxml);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("Selectie : "), PANELscale));
    CBsel = new QComboBox(PANELscale);
    CBsel->setObjectName(QStringLiteral("CBsel"));
    CBsel->addItems({QStringLiteral("Alle bestanden"), QStringLiteral("Enkel de ´Nieuwe` bestanden"),
                     QStringLiteral("Enkel  ´Bezig met Verwerken` bestanden"),
                     QStringLiteral("Enkel de ´Succesvol Verwerkte` bestanden")});
    top->addWidget(CBsel);
    v->addLayout(top);

    const QList<TableColumn> columns{
        {QStringLiteral("status"), QStringLiteral("\u00a0"), Qt::AlignCenter},
        {QStringLiteral("datum"), QStringLiteral("Datum"), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dd/mm/yyyy hh:nn")},
        {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
        {QStringLiteral("CFstatus"), QStringLiteral("Status"), Qt::AlignCenter},
        {QStringLiteral("eigenaar"), QStringLiteral("Eigenaar"), Qt::AlignCenter}};
    GRIDh = ksb::imports::statusGrid(PANELscale, "GRIDh", &CDSh, columns, iconOfFile, 2);
    for (const auto &[column, width] : {std::pair{0, 30}, {1, 130}, {3, 170}, {4, 110}})
        GRIDh->setColumnWidth(column, width);
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateStates(); });
    v->addWidget(GRIDh, 1);

    TCfuncties = new QTabWidget(PANELscale);
    TCfuncties->setObjectName(QStringLiteral("TCfuncties"));
    TCfuncties->setTabPosition(QTabWidget::South);
    auto *basis = new QWidget(TCfuncties);
    auto *bh = new QHBoxLayout(basis);
    BTNopenen = ksb::imports::button(basis, "BTNopenen", QStringLiteral("Bestand Openen"));
    BTNVerwijderen = ksb::imports::button(basis, "BTNVerwijderen", QStringLiteral("Bestand Verwijderen"));
    bh->addWidget(BTNopenen);
    bh->addWidget(BTNVerwijderen);
    bh->addStretch(1);
    auto *extra = new QWidget(TCfuncties);
    auto *eh = new QHBoxLayout(extra);
    BTNImpExcell = ksb::imports::button(extra, "BTNImpExcell", QStringLiteral("Inlezen van Excel"));
    BTNdeletestatus2 = ksb::imports::button(extra, "BTNdeletestatus2", QStringLiteral("Verwijder alle ´Afgesloten` bestanden"));
    // Files from an FTP server are not offered: the button has no function.
    BTNftp = ksb::imports::button(extra, "BTNftp", QStringLiteral("Download Importbestand van FTP"));
    BTNftp->setEnabled(false);
    for (QPushButton *b : {BTNImpExcell, BTNdeletestatus2, BTNftp})
        eh->addWidget(b);
    eh->addStretch(1);
    TCfuncties->addTab(basis, QStringLiteral("Basisfuncties"));
    TCfuncties->addTab(extra, QStringLiteral("Extra functies"));
    TCfuncties->setCurrentIndex(0);
    v->addWidget(TCfuncties);

    PM = new QMenu(this);
    PM->setObjectName(QStringLiteral("PM"));
    pm_Openen = PM->addAction(QStringLiteral("Openen"));
    pm_Openen->setShortcut(QKeySequence(Qt::Key_F2));
    pm_Verwijderen = PM->addAction(QStringLiteral("Verwijderen"));
    pm_ToevoegenExcel = PM->addAction(QStringLiteral("Inlezen documenten van Excel"));
    pm_UploadXML = PM->addAction(QStringLiteral("XML bestand uploaden naar Quarnel"));

    const auto act = [this](std::function<void()> f) {
        return [this, f = std::move(f)] { ksb::session::runReportingFailure(f, this); };
    };
    const auto open = act([this] {
        if (pm_Openen->isEnabled())
            OpenFile();
    });
    connect(BTNopenen, &QPushButton::clicked, this, open);
    connect(pm_Openen, &QAction::triggered, this, open);
    connect(GRIDh, &QTableView::doubleClicked, this, open);
    const auto remove = act([this] {
        if (pm_Verwijderen->isEnabled())
            DeleteFile();
    });
    connect(BTNVerwijderen, &QPushButton::clicked, this, remove);
    connect(pm_Verwijderen, &QAction::triggered, this, remove);
    connect(BTNdeletestatus2, &QPushButton::clicked, this, act([this] { DeleteFinished(); }));
    connect(BTNImpExcell, &QPushButton::clicked, this, act([this] { ImportFromExcel(); }));
    connect(pm_ToevoegenExcel, &QAction::triggered, this, act([this] { ImportFromExcel(); }));
    connect(BTNuploadxml, &QPushButton::clicked, this, act([this] { UploadXML(); }));
    connect(pm_UploadXML, &QAction::triggered, this, act([this] { UploadXML(); }));
    connect(CBsel, &QComboBox::activated, this, act([this] { LeesLijst(-1); }));

    ksb::ui::installEnterAsTab(this);
    UpdateStates();
}

TIMP1000Form::~TIMP1000Form()
{
    // The grid's model observes the table: it goes first.
    delete GRIDh;
}

void TIMP1000Form::StelIn(const QString &pSoortDoc)
{
    CurrSoortDoc = pSoortDoc;
    if (CurrSoortDoc == QLatin1String("A"))
        setWindowTitle(QStringLiteral("Importeren Aankoopdocumenten"));
    else if (CurrSoortDoc == QLatin1String("V"))
        setWindowTitle(QStringLiteral("Importeren Verkoopdocumenten"));
    else if (CurrSoortDoc == QLatin1String("D"))
        setWindowTitle(QStringLiteral("Importeren Diverse Journaalposten"));
    else if (CurrSoortDoc == QLatin1String("F"))
        setWindowTitle(QStringLiteral("Importeren Financiële Uittreksels"));
    CBsel->setCurrentIndex(0);
    LeesLijst(-1);
}

void TIMP1000Form::LeesLijst(int pRecNo)
{
    CDSh.Close();
    QString where = QStringLiteral("soortdoc=") + quoted(CurrSoortDoc);
    const int sel = CBsel->currentIndex();
    if (sel >= 1 && sel <= 3)
        where += QStringLiteral(" and status=%1").arg(sel - 1);
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            std::unique_ptr<TResult> result;
            auto sets = proxy->D_Open_aTBL(QStringLiteral("KSBIMP"), QStringLiteral("*"), where,
                                           QStringLiteral("impnr DESC"), -1, -1, result);
            const int index = sets ? sets->Names().indexOf(QStringLiteral("TBL")) : -1;
            if (result && result->IsSuccess && index >= 0)
                CDSh.AppendData(std::move(*sets->TakeDataSet(index)));
        }
    } catch (const std::exception &e) {
        CDSh.Close();
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Openen documenten niet mogelijk"), ksb::session::failureText(e),
                   QString(), this);
    }
    if (CDSh.Active() && !CDSh.IsEmpty()) {
        if (pRecNo == -1 || !CDSh.SetRecNo(pRecNo))
            CDSh.First();
        GRIDh->setCurrentIndex(GRIDh->model()->index(CDSh.RecNo() - 1, 1));
    }
    UpdateStates();
}

void TIMP1000Form::UpdateStates()
{
    pm_ToevoegenExcel->setEnabled(false);
    pm_Openen->setEnabled(false);
    pm_Verwijderen->setEnabled(false);
    if (CDSh.Active()) {
        pm_ToevoegenExcel->setEnabled(true);
        const bool row = CDSh.RecNo() > 0;
        pm_Openen->setEnabled(row);
        pm_Verwijderen->setEnabled(row);
    }
    BTNImpExcell->setEnabled(pm_ToevoegenExcel->isEnabled());
    BTNopenen->setEnabled(pm_Openen->isEnabled());
    BTNVerwijderen->setEnabled(pm_Verwijderen->isEnabled());
}

QWidget *TIMP1000Form::OpenFile()
{
    if (!CDSh.Active() || CDSh.RecNo() <= 0)
        return nullptr;
    auto *review = new TIMP1010Form(m_dm, this);
    if (!review->OpenIMP(CDSh.FieldByName(QStringLiteral("soortdoc")).AsString(),
                         CDSh.FieldByName(QStringLiteral("oms")).AsString(),
                         CDSh.FieldByName(QStringLiteral("impnr")).AsInteger())) {
        delete review;
        return nullptr;
    }
    review->show();
    return review;
}

void TIMP1000Form::DeleteFile()
{
    if (!CDSh.Active() || CDSh.RecNo() <= 0)
        return;
    if (MsgQuestion(9, {5}, QString(), this) != mrYes)
        return;
    const int recNo = CDSh.RecNo();
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            const auto r = proxy->B_IMP_Delete(CurrSoortDoc, CDSh.FieldByName(QStringLiteral("impnr")).AsInteger());
            if (!r || !r->IsSuccess)
                MsgErrorEx(1, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk"), ksb::session::failureText(e), QString(),
                   this);
    }
    LeesLijst(recNo - 1);
}

void TIMP1000Form::DeleteFinished()
{
    if (MsgQuestion(9, {5}, QString(), this) != mrYes)
        return;
    const int recNo = CDSh.Active() ? CDSh.RecNo() : 0;
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            const auto r = proxy->B_IMP_DeleteAll(CurrSoortDoc, 2);
            if (!r || !r->IsSuccess)
                MsgErrorEx(1, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk"), ksb::session::failureText(e), QString(),
                   this);
    }
    LeesLijst(recNo - 1);
}

void TIMP1000Form::AfterModal()
{
    activateWindow();
    raise();
    LeesLijst(-1);
}

void TIMP1000Form::ImportFromExcel()
{
    {
        TIMP1001Form window(m_dm, this);
        window.StelIn(CurrSoortDoc);
        ksb::ui::Presenter::instance().exec(&window);
    }
    AfterModal();
}

void TIMP1000Form::UploadXML()
{
    ksb::session::TUploadApiKey key;
    try {
        if (m_dm)
            key = ksb::session::ReadUploadApiKey(m_dm->DSConnection());
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Bij inlezen API key") + QStringLiteral("\r\r") + ksb::session::failureText(e), this);
        key = {};
    }
    if (!key.AllowsUpload()) {
        MsgError(0, {}, QStringLiteral("Geen API key beschikbaar of geen rechten om documenten te uploaden"), this);
        return;
    }
    {
        TIMP1002Form window(m_dm, this);
        window.StelIn(CurrSoortDoc, key.Key);
        ksb::ui::Presenter::instance().exec(&window);
    }
    AfterModal();
}

void TIMP1000Form::keyPressEvent(QKeyEvent *event)
{
    const auto run = [this](const std::function<void()> &f) { ksb::session::runReportingFailure(f, this); };
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F5:
        run([this] { LeesLijst(-1); });
        return;
    case Qt::Key_F2:
        run([this] {
            if (pm_Openen->isEnabled())
                OpenFile();
        });
        return;
    case Qt::Key_Delete:
        run([this] {
            if (pm_Verwijderen->isEnabled())
                DeleteFile();
        });
        return;
    default:
        ksb::ui::ScaledDialog::keyPressEvent(event);
    }
}
