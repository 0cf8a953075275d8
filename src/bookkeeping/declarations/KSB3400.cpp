/*
 * Shows the Intrastat declarations in a grid and runs the actions on the selected one. LeesLijst
 * fills CDSintrh from the server, and a change of grid row moves the dataset to the same record,
 * so heeftRij, veld and bestand read the declaration the user sees selected. StelKnoppenIn derives
 * the buttons and the file panel from that record and the user's level. The action methods test
 * their button again before acting, and creating or deleting ends with a fresh read of the list.
 */
#include "KSB3400.h"
#include "KSB3400Texts.h"
#include "KSB3401.h"
#include "KSB3410.h"
#include "KSB3411.h"
#include "WindowKeys.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include "Format.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

using namespace ClientVar;
using ksb::memtable::FieldType;

// The order matters: the calculated fields, the grid, the file panel and the buttons must exist
// before LeesLijst at the end, because that call fills the one and sets the state of the others.
TKSB3400Form::TKSB3400Form(TDMForm *dm, QWidget *parent) : QWidget(parent, Qt::Window), m_dm(dm)
{
    // Qt needs this explicit call when resources are linked in from a static library; the icon
    // paths used below depend on these resources being registered.
    Q_INIT_RESOURCE(declarations);
    setObjectName(QStringLiteral("KSB3400Form"));
    setWindowTitle(QStringLiteral("Intrastat"));
    // Closing deletes the window, so it has to be created on the heap, and a pointer to it is
    // invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    const auto reporting = ksb::session::reportingFor(this);
    // The description, the status text and the hand-changed mark come from each row.
    CDSintrh.AddCalcField(QStringLiteral("cfOms"), FieldType::String, 100);
    CDSintrh.AddCalcField(QStringLiteral("cfStatus"), FieldType::String, 30);
    CDSintrh.AddCalcField(QStringLiteral("cfManmod"), FieldType::String, 6);
    // Runs per record and tolerates missing columns: an absent number counts as 0 and an absent
    // manmod as empty text. Without a status column a row therefore reads "Opgemaakt", and without
    // manmod it reads "(Neen)".
    CDSintrh.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        const auto number = [&t](const char *name) {
            const auto *f = t.FindField(QLatin1String(name));
            return f ? f->AsInteger() : 0;
        };
        const auto *manmod = t.FindField(QStringLiteral("manmod"));
        t.FieldByName(QStringLiteral("cfOms"))
            .SetAsString(ksb::declarations::IntrastatOmschrijving(number("jaar"), number("maand"), number("stelsel")));
        t.FieldByName(QStringLiteral("cfStatus")).SetAsString(ksb::declarations::IntrastatStatusTekst(number("status")));
        t.FieldByName(QStringLiteral("cfManmod"))
            .SetAsString(ksb::declarations::JaNeen(manmod ? manmod->AsString() : QString()));
    });
    const auto centre = Qt::AlignCenter;
    auto *model = new ksb::memtable::TableModel(
        &CDSintrh,
        {{QStringLiteral("cfStatus"), QStringLiteral("Status"), centre, {}},
         {QStringLiteral("cfOms"), QStringLiteral("Intrastat aangifte"), Qt::AlignLeft | Qt::AlignVCenter, {}},
         {QStringLiteral("BGebruiker"), QStringLiteral("Gebruiker"), centre, {}},
         {QStringLiteral("BDatum"), QStringLiteral("Datum"), centre, QStringLiteral("dd/mm/yyyy")},
         {QStringLiteral("cfManmod"), QStringLiteral("Manueel aangepast"), centre, {}}},
        this);
    GRID = new QTableView;
    GRID->setObjectName(QStringLiteral("GRID"));
    GRID->setModel(model);
    GRID->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRID->setSelectionMode(QAbstractItemView::SingleSelection);
    GRID->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleGrid(GRID);
    GRID->horizontalHeader()->setStretchLastSection(false);
    // Sections go by position in the column list given to the model: 1 is the description, which
    // takes the spare width. Reordering that list means changing this index and the widths below
    // too.
    GRID->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GRID->setColumnWidth(0, 160);
    GRID->setColumnWidth(2, 110);
    GRID->setColumnWidth(3, 110);
    GRID->setColumnWidth(4, 140);
    // Grid rows count from 0 and records from 1, so row 2 selects record 3. The bounds check
    // ignores a row the dataset does not have, and the buttons are set after the move because they
    // depend on the new record.
    connect(GRID->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSintrh.Active() && current.row() < CDSintrh.RecordCount())
            CDSintrh.SetRecNo(current.row() + 1);
        StelKnoppenIn();
    });
    // A double click follows the state of the edit button, so a user below the required level
    // cannot open the editor this way.
    connect(GRID, &QTableView::doubleClicked, this, reporting([this] {
                if (BTNaanpassen->isEnabled())
                    Aanpassen();
            }));

    // The file of a sent declaration.
    LBLbestand = new QLabel(QStringLiteral("Bestand :"));
    LBLbestand->setObjectName(QStringLiteral("LBLbestand"));
    LBLbestand->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BTNbestand = FlatIconButton("BTNbestand", ":/declarations/icons/file.svg", "Bestand openen");
    BTNklembord = FlatIconButton("BTNklembord", ":/declarations/icons/clipboard.svg", "Bestand openen");
    BTNmap = FlatIconButton("BTNmap", ":/declarations/icons/folder.svg", "Map openen");
    connect(BTNbestand, &QPushButton::clicked, this, reporting([this] { OpenBestand(false); }));
    connect(BTNklembord, &QPushButton::clicked, this, reporting([this] { OpenBestand(false); }));
    connect(BTNmap, &QPushButton::clicked, this, reporting([this] { OpenBestand(true); }));
    PANELbestand = new QWidget;
    PANELbestand->setObjectName(QStringLiteral("PANELbestand"));
    auto *file = new QHBoxLayout(PANELbestand);
    file->setContentsMargins(0, 0, 0, 0);
    file->addWidget(LBLbestand, 1);
    for (QPushButton *b : {BTNbestand, BTNklembord, BTNmap})
        file->addWidget(b);

    const auto button = [](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text));
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
        return b;
    };
    BTNopmaken = button("BTNopmaken", "Aangifte Opmaken");
    BTNverwijderen = button("BTNverwijderen", "Aangifte Verwijderen");
    BTNaanpassen = button("BTNaanpassen", "Aangifte Aanpassen");
    BTNzoek = button("BTNzoek", "Zoeken / Vernieuwen (F5)");
    BTNafdrukken = button("BTNafdrukken", "Intrastat Afdrukken");
    BTNxml = button("BTNxml", "Omzetten naar XML");
    connect(BTNopmaken, &QPushButton::clicked, this, reporting([this] { NieuweAangifte(); }));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting([this] { Verwijder(); }));
    connect(BTNaanpassen, &QPushButton::clicked, this, reporting([this] { Aanpassen(); }));
    connect(BTNzoek, &QPushButton::clicked, this, reporting([this] { LeesLijst(-1); }));
    connect(BTNafdrukken, &QPushButton::clicked, this, reporting([this] { Afdrukken(); }));
    connect(BTNxml, &QPushButton::clicked, this, reporting([this] { NaarXML(); }));
    const auto page = [](std::initializer_list<QPushButton *> buttons) {
        auto *w = new QWidget;
        auto *row = new QHBoxLayout(w);
        for (QPushButton *b : buttons)
            row->addWidget(b);
        row->addStretch();
        return w;
    };
    TCmain = new QTabWidget;
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TCmain->setTabPosition(QTabWidget::South);
    TCmain->addTab(page({BTNopmaken, BTNverwijderen, BTNaanpassen, BTNzoek}), QStringLiteral("Basisfuncties"));
    TCmain->addTab(page({BTNafdrukken, BTNxml}), QStringLiteral("Verwerking"));
    TCmain->setMaximumHeight(100);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(GRID, 1);
    outer->addWidget(PANELbestand);
    outer->addWidget(TCmain);
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    resize(ksb::ui::scaled(860, scale), ksb::ui::scaled(520, scale));
    TCmain->setCurrentIndex(0);
    LeesLijst(-1);
}

TKSB3400Form::~TKSB3400Form() = default;

// Qt sends this event again after the window was hidden, so the flag limits the centring to the
// first time and a position the user chose later is kept.
void TKSB3400Form::showEvent(QShowEvent *event)
{
    // Opens centred on the screen; no stored position.
    if (!m_centred) {
        m_centred = true;
        // Subtracting the window's own centre gives its top left corner. On a free area of 1920 by
        // 1080 from the origin the centre is 959, 539; a window of 860 by 520 has 429, 259, so it
        // moves to 530, 280.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

// The old rows go before the server is asked, so when there is no connection or no usable answer
// the list stays empty and the actions on a row are switched off.
void TKSB3400Form::LeesLijst(int pRecNo)
{
    CDSintrh.Close();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_INTRH_Select(result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("INTRH")) : nullptr;
        if (result && result->IsSuccess && rows)
            CDSintrh.AppendData(*rows);
    }
    if (CDSintrh.Active()) {
        CDSintrh.RestoreRecNo(pRecNo);
        if (CDSintrh.RecNo() > 0)
            GRID->selectRow(CDSintrh.RecNo() - 1);
    }
    // Called besides the selection handler, because that does not run when the list is empty or
    // when the current row stays the same.
    StelKnoppenIn();
}

bool TKSB3400Form::heeftRij() const
{
    return CDSintrh.Active() && !CDSintrh.IsEmpty() && CDSintrh.RecNo() > 0;
}

// Gives 0 when no row is selected. Since 0 is also a real status ("Opgemaakt"), callers that act
// on the value test heeftRij first.
int TKSB3400Form::veld(const char *name) const
{
    return heeftRij() ? CDSintrh.FieldByName(QLatin1String(name)).AsInteger() : 0;
}

// The column may be absent, and a path of blanks counts as no file.
QString TKSB3400Form::bestand() const
{
    const auto *f = heeftRij() ? CDSintrh.FindField(QStringLiteral("BBestand")) : nullptr;
    return f ? f->AsString().trimmed() : QString();
}

// Making a declaration needs the user level alone; the other four actions need a selected row too.
// The search button is not touched, so the list can be refreshed at any level. The file panel
// looks at the record and not at the level: a lower level still sees the file of a sent
// declaration.
void TKSB3400Form::StelKnoppenIn()
{
    const bool user = KSBLevel >= ulUser;
    BTNopmaken->setEnabled(user);
    for (QPushButton *b : {BTNaanpassen, BTNverwijderen, BTNxml, BTNafdrukken})
        b->setEnabled(user && heeftRij());
    const bool file = heeftRij() && veld("status") == 3 && !bestand().isEmpty();
    LBLbestand->setText(QStringLiteral("Bestand : ") + (file ? bestand() : QString()));
    PANELbestand->setVisible(file);
}

// The method is public, so it repeats the button's rule for callers that do not come through the
// button; the other actions do the same.
void TKSB3400Form::NieuweAangifte()
{
    if (!BTNopmaken->isEnabled())
        return;
    TKSB3401Form dialog(m_dm, this);
    const QDate today = QDate::currentDate();
    // The second argument is an index in the month list, not a month number: in March it is 2,
    // which selects "Maart".
    dialog.OpstartParam(today.year(), today.month() - 1);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    const int index = dialog.CBkw->currentIndex();
    // A combo box without a selection gives -1. The exception ends the action before anything is
    // sent to the server.
    if (index < 0 || index > 11)
        throw std::runtime_error("Ongeldige Maand");
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        // The index becomes a month number again, so 2 is sent as 3. "Definitief Geboekt" is
        // passed as 2 and "Alle Documenten" as 0. The last argument is true when the user went on
        // although the chosen flow still had unfinished documents.
        auto result = proxy->B_INTRH_Nieuw(dialog.EDjaar->value(), index + 1, dialog.Stelsel(),
                                           dialog.CBstatus->currentIndex() == 0 ? 2 : 0, dialog.CurrXErr() > 0);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Instrastat Toevoegen."), result.get(), this);
    }
    LeesLijst(-1);
}

void TKSB3400Form::Verwijder()
{
    if (!BTNverwijderen->isEnabled() || !heeftRij())
        return;
    if (MsgWarning2(9, {5}, QString(), this) != mrOk)
        return;
    // Kept before the reread closes the dataset, so the list returns to the same position. After
    // deleting record 3, the former record 4 normally stands there.
    const int at = CDSintrh.RecNo();
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        auto result = proxy->B_INTRH_Delete(veld("jaar"), veld("maand"), veld("stelsel"));
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Intrastat verwijderen."), result.get(), this);
    }
    LeesLijst(at);
}

void TKSB3400Form::Aanpassen()
{
    if (!BTNaanpassen->isEnabled() || !heeftRij())
        return;
    TKSB3410Form editor(m_dm, this);
    editor.OpstartParams(veld("jaar"), veld("maand"), veld("stelsel"), veld("status"));
    ksb::ui::Presenter::instance().exec(&editor);
    // The editor was modal; when it ends, this window is brought to the front again.
    activateWindow();
    raise();
}

void TKSB3400Form::NaarXML()
{
    if (!BTNxml->isEnabled() || !heeftRij())
        return;
    TKSB3411Form dialog(m_dm, this);
    dialog.OpstartParam(1, veld("jaar"), veld("maand"), veld("stelsel"));
    ksb::ui::Presenter::instance().exec(&dialog);
    activateWindow();
    raise();
}

// Asks for a title, a free text and a format, then hands a report request to the background jobs.
// The proposed title is the calculated description of the selected row.
void TKSB3400Form::Afdrukken()
{
    if (!BTNafdrukken->isEnabled() || !heeftRij())
        return;
    TEditParamsForm dialog(this, QStringLiteral("Intrastat Afdrukken"));
    dialog.SetBounds(400, 150, 5);
    const QString group = QStringLiteral("afdrukken");
    dialog.CreateGroup(group, QString());
    dialog.AddStringParam(group, QStringLiteral("titel"), QStringLiteral("Titel Document :"), 200,
                          CDSintrh.FieldByName(QStringLiteral("cfOms")).AsString(), 50);
    dialog.AddStringParam(group, QStringLiteral("toestand"), QStringLiteral("Toestand op :"), 200, QString(), 50);
    dialog.AddComboboxParam(group, QStringLiteral("type"), QStringLiteral("Formaat :"), 100, 0,
                            {QStringLiteral("PDF"), QStringLiteral("XML")});
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    auto pars = std::make_unique<TRPars>();
    pars->Initialiseren();
    pars->RNr = 3050;
    pars->RSoort = 3;
    pars->RType = dialog.GetValue(group, QStringLiteral("type")).AsInteger();
    pars->RNaam = dialog.GetValue(group, QStringLiteral("titel")).AsString().trimmed();
    pars->RToestand = dialog.GetValue(group, QStringLiteral("toestand")).AsString().trimmed();
    pars->RDatum = ksb::rtl::FormatDateTime(ksb::rtl::formatSettings().ShortDateFormat,
                                            ksb::rtl::dateToDateTime(QDate::currentDate()));
    pars->Par1S = FormatB;
    // The report takes the flow first, then year and month, unlike the server calls above, which
    // take year, month and flow.
    pars->Par1D = veld("stelsel");
    pars->Par2D = veld("jaar");
    pars->Par3D = veld("maand");
    try {
        // The unique_ptr keeps ownership and frees the parameters when this method returns; the
        // call receives a plain pointer. Without a job manager nothing is queued.
        if (m_dm && m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}

void TKSB3400Form::OpenBestand(bool folder)
{
    const QString path = bestand();
    if (path.isEmpty())
        return;
    // The path comes from the server: only a document in the program's own folders is
    // opened; anything else is shown and put on the clipboard.
    const QString target = folder ? QFileInfo(path).absolutePath() : path;
    // The order of the tests matters: ShellOpen runs only after the path was allowed. A refused
    // path, a failed open and a request for the folder all end in the copy and the message below.
    if (!folder && ShellOpenAllowed(target) && ShellOpen(target))
        return;
    CopyToClipboard(target);
    MsgInfo(0, {}, target, this);
}

void TKSB3400Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F5:
        // The handler is called by Qt and not through the wrapped button connections, so it wraps
        // the reread itself.
        ksb::session::runReportingFailure([this] { LeesLijst(-1); }, this);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
