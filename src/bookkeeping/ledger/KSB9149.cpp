/*
 * Lists the balance structures of another dossier and has the server copy one into the open
 * dossier. ZoekDossiers fills the dossier choice; a change of that choice runs
 * ZoekExterneStructuren, which fills CDSsbalh for the grid. ImporterenStructuur sends the key of
 * the current row and reads the list again. The choice box and SLavdossiers run in parallel, and
 * GekozenDossier turns the chosen position into an id.
 */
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
    // The columns are defined once here, so that a search can open the table and append the rows
    // of a reply, or leave it open without rows when the reply has none.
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

    m_model = structureModel(&CDSsbalh, QStringLiteral("Type balans"), QStringLiteral("Soort"), this);
    GRIDh = grid("GRIDh", m_model);
    main->addWidget(GRIDh, 1);
    // Sets Memo1, which the row handler given to followGrid below uses.
    main->addWidget(descriptionBox(QStringLiteral("Beschrijving Structuur"), 60, Memo1));

    QWidget *selection = structureSelection("edsel", QStringLiteral("%"), edsel, CBsort, CBtype, BTNsel);
    BTNImport = textButton("BTNImport", QStringLiteral("Importeren"));
    QWidget *basic = buttonPage({BTNImport});
    TABcontrol = bottomTabs("TABcontrol", {{selection, QStringLiteral("Selecties")}, {basic, QStringLiteral("Basisfuncties")}});
    main->addWidget(TABcontrol);

    PopupMenu = new QMenu(this);
    pm_Import = PopupMenu->addAction(QStringLiteral("Importeren"));
    popupOnGrid(GRIDh, PopupMenu);

    onClick(this, BTNzoek, nullptr, [this] { ZoekDossiers(); });
    onClick(this, BTNsel, nullptr, [this] { ZoekExterneStructuren(-1); });
    // A change of dossier reads its structures at once. The wrapper reports what the handler
    // throws, because an exception may not pass through Qt's signal delivery.
    connect(CBavdossiers, &QComboBox::currentIndexChanged, this,
        ksb::session::reportingFor(this)([this] { ZoekExterneStructuren(-1); }));
    // The button and the menu item run the same import; the searches above have no menu item and
    // pass nullptr.
    onClick(this, BTNImport, pm_Import, [this] { ImporterenStructuur(); });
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
    // The right to change is applied to both the button and the menu item, and ImporterenStructuur
    // tests it again.
    BTNImport->setEnabled(mayChange());
    pm_Import->setEnabled(mayChange());
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Runs last, because the dossier it chooses is followed by the handler connected above, which
    // needs the table, the grid and the memo.
    ZoekDossiers();
}

TKSB9149Form::~TKSB9149Form() = default;

// The position in the box is the position in SLavdossiers: with the ids 14, 20 and 35, position 2
// gives 35. The box has position -1 when nothing is chosen; that, or a position past the end of
// the list, gives 0, which the callers take as no dossier.
int TKSB9149Form::GekozenDossier() const
{
    const int i = CBavdossiers->currentIndex();
    return i >= 0 && i < SLavdossiers.size() ? SLavdossiers[i] : 0;
}

void TKSB9149Form::ZoekDossiers()
{
    // The field is rewritten with the pattern that is really used, so the user sees what was
    // searched for.
    EDzoek->setText(MakeSearchPattern(EDzoek->text(), false));
    try {
        // When filling fails, the method stops here and leaves the list of structures alone.
        if (!FillOtherDossiers(m_dm, EDzoek->text(), CBavdossiers, SLavdossiers))
            return;
        // Without a match the structures of the earlier dossier are closed, so that they don't
        // stay on screen without a dossier.
        if (CBavdossiers->count() > 0)
            CBavdossiers->setCurrentIndex(0);
        else
            CDSsbalh.Close();
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij inlezen externe dossiers\r\r") + QString::fromUtf8(e.what()), this);
    }
}

// Replaces the list by the structures of the chosen dossier; pRecNo is handed to placeCursor to
// set the row afterwards. Without a chosen dossier the current rows stay. The old rows are closed
// before the call, so a failed call leaves an empty list and not the rows of another dossier.
void TKSB9149Form::ZoekExterneStructuren(int pRecNo)
{
    edsel->setText(MakeSearchPattern(edsel->text(), false));
    const int dossier = GekozenDossier();
    if (dossier != 0) {
        CDSsbalh.Close();
        Memo1->clear();
        // Without a data module there is no proxy, and the list stays closed without a message.
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            std::unique_ptr<QIODevice> stream;
            auto result = proxy->B_BALSH_Ext_Lijst(dossier, stream);
            if (result && result->IsSuccess) {
                try {
                    // The reply is read into a table of its own and then appended, which keeps the
                    // columns the constructor defined for the grid. An error while reading is
                    // caught below and shown.
                    ksb::memtable::TFDMemTable loaded;
                    if (stream) {
                        stream->seek(0);
                        loaded.LoadFromStream(*stream);
                    }
                    CDSsbalh.Open();
                    if (loaded.Active())
                        CDSsbalh.AppendData(loaded);
                    placeCursor(CDSsbalh, GRIDh, pRecNo);
                } catch (const std::exception &e) {
                    MsgError(0, {}, QString::fromUtf8(e.what()), this);
                }
            } else {
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Structuren niet inlezen."), result.get(), this);
            }
        }
    }
    // Reached after success, failure and a missing dossier alike.
    focusList(CDSsbalh, GRIDh, edsel);
}

// Needs a chosen dossier, the right to change and a current row. The row's SOORT and NR, together
// with the dossier id, tell the server which structure to copy. They are read from CDSsbalh during
// the call, so the list may be read again only after sendChange returns.
void TKSB9149Form::ImporterenStructuur()
{
    const int dossier = GekozenDossier();
    if (dossier == 0 || !mayChange())
        return;
    if (hasRow(CDSsbalh)) {
        sendChange(m_dm, this, QStringLiteral("FOUT : Kon de structuur niet importeren."), [&](TKSBServerMethodsClient &proxy) {
            return proxy.B_BALSH_Ext_Import(dossier, CDSsbalh.FieldByName(QStringLiteral("SOORT")).AsString(),
                                            CDSsbalh.FieldByName(QStringLiteral("NR")).AsInteger(), true);
        });
    }
    // Also runs when there was no row to import, so the command then acts as a refresh.
    ZoekExterneStructuren(-1);
}

void TKSB9149Form::keyReleaseEvent(QKeyEvent *event)
{
    onKeys(this, event,
           {{Qt::Key_F5, [this] { ZoekExterneStructuren(-1); }}, {Qt::Key_F3, [this] { toSearch(TABcontrol, edsel); }}});
    // The base class gets the key as well, also after F5 or F3 was handled.
    QDialog::keyReleaseEvent(event);
}
