#include "KSB9149.h"

#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Dossier.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIODevice>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::balance;

TKSB9149Form::TKSB9149Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9149Form"));
    setWindowTitle(QStringLiteral("Beheer Balansstructuren"));
    for (auto [name, type, size] : {std::tuple{"SOORT", ksb::memtable::FieldType::String, 1},
                                    std::tuple{"NR", ksb::memtable::FieldType::Integer, 0},
                                    std::tuple{"OMS", ksb::memtable::FieldType::String, 80},
                                    std::tuple{"ISLOCKED", ksb::memtable::FieldType::String, 1},
                                    std::tuple{"COMM", ksb::memtable::FieldType::String, 0},
                                    std::tuple{"BTYPE", ksb::memtable::FieldType::String, 1},
                                    std::tuple{"witruimte", ksb::memtable::FieldType::Integer, 0},
                                    std::tuple{"TITEL", ksb::memtable::FieldType::String, 80}})
        CDSsbalh.AddField(QLatin1String(name), type, size);
    auto *main = new QVBoxLayout(this);

    EDzoek = new QLineEdit;
    EDzoek->setObjectName(QStringLiteral("EDzoek"));
    BTNzoek = textButton("BTNzoek", QStringLiteral("Zoek"));
    CBavdossiers = new QComboBox;
    CBavdossiers->setObjectName(QStringLiteral("CBavdossiers"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Zoek Dossiers : ")));
    top->addWidget(EDzoek);
    top->addWidget(BTNzoek);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Kies Dossier : ")));
    top->addWidget(CBavdossiers, 1);
    main->addLayout(top);

    m_model = new DisplayModel(&CDSsbalh,
                               {{QStringLiteral("TITEL"), QStringLiteral("Titel"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("OMS"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("BTYPE"), QStringLiteral("Type balans"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                {QStringLiteral("SOORT"), QStringLiteral("Soort"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
                               this);
    m_model->setText(2, [](const ksb::memtable::TFDMemTable &t, int row) {
        return balanceTypeText(cell(t, row, QStringLiteral("BTYPE")).toString());
    });
    m_model->setText(3, [](const ksb::memtable::TFDMemTable &t, int row) {
        return structureKindText(cell(t, row, QStringLiteral("SOORT")).toString());
    });
    GRIDh = grid("GRIDh", m_model);
    main->addWidget(GRIDh, 1);
    auto *description = new QGroupBox(QStringLiteral("Beschrijving Structuur"));
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(60);
    (new QVBoxLayout(description))->addWidget(Memo1);
    main->addWidget(description);

    edsel = new QLineEdit(QStringLiteral("%"));
    edsel->setObjectName(QStringLiteral("edsel"));
    CBsort = new QComboBox;
    CBsort->setObjectName(QStringLiteral("CBsort"));
    CBtype = new QComboBox;
    CBtype->setObjectName(QStringLiteral("CBtype"));
    CBtype->addItems({QStringLiteral("Alle Balansen"), QStringLiteral("Boekhoudbalansen")});
    BTNsel = textButton("BTNsel", QStringLiteral("Zoek (F5)"));
    auto *selection = new QWidget;
    auto *sel = new QGridLayout(selection);
    sel->addWidget(new QLabel(QStringLiteral("Zoek :")), 0, 0);
    sel->addWidget(edsel, 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Sorteer op :")), 0, 2);
    sel->addWidget(CBsort, 0, 3);
    sel->addWidget(new QLabel(QStringLiteral("Type : ")), 1, 0);
    sel->addWidget(CBtype, 1, 1);
    sel->addWidget(BTNsel, 0, 4, 2, 1);
    BTNImport = textButton("BTNImport", QStringLiteral("Importeren"));
    auto *basic = new QWidget;
    auto *basicBar = new QHBoxLayout(basic);
    basicBar->addWidget(BTNImport);
    basicBar->addStretch();
    TABcontrol = new QTabWidget;
    TABcontrol->setObjectName(QStringLiteral("TABcontrol"));
    TABcontrol->setTabPosition(QTabWidget::South);
    TABcontrol->addTab(selection, QStringLiteral("Selecties"));
    TABcontrol->addTab(basic, QStringLiteral("Basisfuncties"));
    main->addWidget(TABcontrol);

    PopupMenu = new QMenu(this);
    pm_Import = PopupMenu->addAction(QStringLiteral("Importeren"));
    GRIDh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GRIDh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(GRIDh->viewport()->mapToGlobal(pos)); });

    const auto reporting = [this](std::function<void()> routine) {
        return [this, routine] { ksb::session::runReportingFailure(routine, this); };
    };
    connect(BTNzoek, &QPushButton::clicked, this, reporting([this] { ZoekDossiers(); }));
    connect(BTNsel, &QPushButton::clicked, this, reporting([this] { ZoekExterneStructuren(-1); }));
    connect(CBavdossiers, &QComboBox::currentIndexChanged, this, reporting([this] { ZoekExterneStructuren(-1); }));
    connect(BTNImport, &QPushButton::clicked, this, reporting([this] { ImporterenStructuur(); }));
    connect(pm_Import, &QAction::triggered, this, reporting([this] { ImporterenStructuur(); }));
    followGrid(GRIDh, CDSsbalh, [this] { Memo1->clear(); });

    sizeAndCentre(this, 760, 520);
    CBsort->addItems({QStringLiteral("Soort"), QStringLiteral("Omschrijving")});
    CBsort->setCurrentIndex(0);
    GRIDh->setColumnWidth(0, 220);
    GRIDh->setColumnWidth(2, 140);
    GRIDh->setColumnWidth(3, 160);
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    CBtype->addItem(QStringLiteral("Analytisch Balansen"));
    CBtype->setCurrentIndex(0);
    TABcontrol->setCurrentIndex(0);
    BTNImport->setEnabled(mayChange());
    pm_Import->setEnabled(mayChange());
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    ZoekDossiers();
}

TKSB9149Form::~TKSB9149Form() = default;

int TKSB9149Form::GekozenDossier() const
{
    const int i = CBavdossiers->currentIndex();
    return i >= 0 && i < SLavdossiers.size() ? SLavdossiers[i] : 0;
}

void TKSB9149Form::ZoekDossiers()
{
    EDzoek->setText(MakeSearchPattern(EDzoek->text(), false));
    try {
        if (!FillOtherDossiers(m_dm, EDzoek->text(), CBavdossiers, SLavdossiers))
            return;
        if (CBavdossiers->count() > 0)
            CBavdossiers->setCurrentIndex(0);
        else
            CDSsbalh.Close();
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij inlezen externe dossiers\r\r") + QString::fromUtf8(e.what()), this);
    }
}

void TKSB9149Form::ZoekExterneStructuren(int pRecNo)
{
    edsel->setText(MakeSearchPattern(edsel->text(), false));
    const int dossier = GekozenDossier();
    if (dossier != 0) {
        CDSsbalh.Close();
        Memo1->clear();
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            std::unique_ptr<QIODevice> stream;
            auto result = proxy->B_BALSH_Ext_Lijst(dossier, stream);
            if (result && result->IsSuccess) {
                try {
                    ksb::memtable::TFDMemTable loaded;
                    if (stream) {
                        stream->seek(0);
                        loaded.LoadFromStream(*stream);
                    }
                    CDSsbalh.Open();
                    if (loaded.Active())
                        CDSsbalh.AppendData(loaded);
                    CDSsbalh.First();
                    if (pRecNo > 0 && !CDSsbalh.SetRecNo(pRecNo))
                        CDSsbalh.First();
                    showCurrent(GRIDh, CDSsbalh);
                } catch (const std::exception &e) {
                    MsgError(0, {}, QString::fromUtf8(e.what()), this);
                }
            } else {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Structuren niet inlezen."), result.get(), this);
            }
        }
    }
    if (CDSsbalh.Active() && !CDSsbalh.IsEmpty())
        GRIDh->setFocus();
    else
        edsel->setFocus();
}

void TKSB9149Form::ImporterenStructuur()
{
    const int dossier = GekozenDossier();
    if (dossier == 0 || !mayChange())
        return;
    if (hasRow(CDSsbalh)) {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            auto result = proxy->B_BALSH_Ext_Import(dossier, CDSsbalh.FieldByName(QStringLiteral("SOORT")).AsString(),
                                                    CDSsbalh.FieldByName(QStringLiteral("NR")).AsInteger(), true);
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de structuur niet importeren."), result.get(), this);
        }
    }
    ZoekExterneStructuren(-1);
}

void TKSB9149Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_F5:
                ZoekExterneStructuren(-1);
                break;
            case Qt::Key_F3:
                TABcontrol->setCurrentIndex(0);
                edsel->setFocus();
                break;
            default:
                break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}
