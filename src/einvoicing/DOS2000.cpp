/*
 * Builds and drives the dialog that lists documents per kind (A for purchases, V for sales), with
 * a preview, a mail page and an upload page on one stacked widget. A caller sets the kind and
 * journal through StelInFromKSB, which ends in ShowOverview and RefreshList. RefreshList queries
 * the server with the selection bar's filters and fills CDSp. A row change in the grid moves
 * CDSp's cursor, and DSRpDataChange then fills the info panel and decides which buttons the row
 * allows. Row actions take their key from CDSp, call the server through a short-lived proxy and
 * reload the list. Booking and mailing are handed to background jobs.
 */
#include "DOS2000.h"
#include "FontSize.h"
#include "DOS2000b.h"
#include "DOS2000c.h"
#include "EInvoicingKit.h"
#include "XMLmemo.h"

#include "AGSMThread.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "DosServerMethods.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "IniFile.h"
#include "SessionSettings.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTextStream>

using namespace ClientVar;
using ksb::einvoicing::button;
using ksb::einvoicing::iconButton;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;

namespace {

// The list's grid: the processed and mailed columns show an icon and no text.
class PeppolListModel : public ksb::memtable::TableModel {
public:
    using TableModel::TableModel;
    // Columns 0 and 7 are the positions of "processed" and "mailed" in the column list of
    // BuildOverview. Moving a column there means changing the numbers here as well.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int column = index.column();
        if (column != 0 && column != 7)
            return TableModel::data(index, role);
        // An empty display value suppresses the true/false text, so the cell holds just its icon.
        if (role == Qt::DisplayRole)
            return QVariant();
        if (role == Qt::DecorationRole) {
            // The flag is read through RawValueRole because this override blanks the display value
            // of these columns. Column 0 shows an icon for both states, column 7 shows one for
            // mailed documents and stays empty otherwise.
            const bool on = TableModel::data(index, RawValueRole).toBool();
            if (column == 0)
                return QIcon(on ? QStringLiteral(":/ksb/icons/ok_green.svg") : QStringLiteral(":/ksb/icons/Error_red.svg"));
            return on ? QVariant(QIcon(QStringLiteral(":/einvoicing/icons/mail.svg"))) : QVariant();
        }
        // Other roles, such as the alignment, still come from the base model.
        return TableModel::data(index, role);
    }
};

QLabel *label(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The first item is preselected. RefreshList works with item positions, so the order of the items
// passed in matters.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
}

TQVCalendar *calendar(QWidget *parent, const char *name)
{
    auto *c = new TQVCalendar(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A text as a JSON string literal.
QString jsonString(const QString &s)
{
    // A quote or backslash gets a backslash in front and other characters are copied as they are.
    // For example, the three characters a"b become "a\"b" with the surrounding quotes added.
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

// A proxy on the session's connection for one call, as the window's calls make it.
std::unique_ptr<TDOSServerMethodsClient> dosProxy(TDMForm *dm)
{
    // Callers use the proxy as a temporary that dies at the end of the statement, while they go on
    // using the result or data sets it returned.
    return std::make_unique<TDOSServerMethodsClient>(dm->DSConnection(), false);
}

} // namespace

// The order matters here: the calculated fields are added before the grid that shows them is
// built, and the pages exist before ReadSettings fills their fields. No list is fetched yet; that
// happens once ShowOverview or RefreshList runs.
TDOS2000Form::TDOS2000Form(TDMForm *dm, QWidget *owner)
    : QDialog(owner)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("DOS2000Form"));
    setWindowTitle(QStringLiteral("Beheer PEPPOL documenten en manueel opgeladen bestanden"));
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *root = new QVBoxLayout(PANELscale);
    root->setContentsMargins(0, 0, 0, 0);
    TCmain = new QStackedWidget(PANELscale);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    root->addWidget(TCmain);

    // The list with its computed columns: kind, origin, document number and status texts.
    CDSp.AddCalcField(QStringLiteral("CFsoortdoc"), FieldType::String, 10);
    CDSp.AddCalcField(QStringLiteral("CFapid"), FieldType::String, 80);
    CDSp.AddCalcField(QStringLiteral("CFdocnr"), FieldType::String, 40);
    CDSp.AddCalcField(QStringLiteral("CFstatus"), FieldType::String, 30);
    // Fills the four display columns for a range of rows. Source columns are fetched once as
    // arrays and then indexed by row, so the field lookups by name stay outside the loop.
    CDSp.SetOnCalcColumns([this](ksb::memtable::TCalcRows &rows) {
        auto &t = CDSp;
        const auto soortdoc = rows.texts(t.FieldByName(QStringLiteral("soortdoc")));
        const auto apId = rows.integers(t.FieldByName(QStringLiteral("ap_id")));
        const auto ksbDoc = rows.texts(t.FieldByName(QStringLiteral("ksb_doc")));
        const auto ublId = rows.texts(t.FieldByName(QStringLiteral("ubl_id")));
        const auto docType = rows.texts(t.FieldByName(QStringLiteral("doc_type")));
        const auto status = rows.texts(t.FieldByName(QStringLiteral("laststatuscode")));
        auto kind = rows.textWriter(t.FieldByName(QStringLiteral("CFsoortdoc")));
        auto origin = rows.textWriter(t.FieldByName(QStringLiteral("CFapid")));
        auto docnr = rows.textWriter(t.FieldByName(QStringLiteral("CFdocnr")));
        auto state = rows.textWriter(t.FieldByName(QStringLiteral("CFstatus")));
        // Decided once for the range: when the source program is COM and the kind is not A, the
        // number shown comes from ubl_id, otherwise from ksb_doc.
        const bool ublNumbers = SourceProgram == QLatin1String("COM") && Upload_SoortDoc != QLatin1String("A");
        for (size_t r = rows.begin(); r < rows.end(); ++r) {
            const QStringView k = soortdoc[r];
            kind.set(r, k == u"A" ? u"Aankoop" : k == u"V" ? u"Verkoop" : u"");
            // The values -1, 0 and 1 stand for manual upload, primary and backup access point.
            // RefreshList's origin filter uses the same numbers, so both must change together.
            // Another value leaves the text empty.
            const int ap = apId[r];
            origin.set(r, ap == -1  ? u"Manueel opgeladen"
                          : ap == 0 ? u"Primair PEPPOL Access punt"
                          : ap == 1 ? u"Backup PEPPOL Access punt"
                                    : u"");
            const QStringView nr = ublNumbers ? ublId[r] : ksbDoc[r];
            // The marker *SCAN* reads as "(geen)", an empty number as "n.b", and anything else is
            // shown unchanged.
            docnr.set(r, nr == u"*SCAN*" ? QStringView(u"(geen)") : nr.isEmpty() ? QStringView(u"n.b") : nr);
            // A PDF or a manually uploaded document has no Peppol status, so it gets "(n.v.t)" and
            // the status code is not looked at.
            if (docType[r] == u"PDF" || ap == -1) {
                state.set(r, u"(n.v.t)");
                continue;
            }
            // The code is trimmed before comparing, so a padded "AP " still gives "Geaccepteerd".
            // An unknown code gives an empty text. AP, RE and XX are also the codes that the
            // response buttons send.
            const QStringView code = status[r].trimmed();
            state.set(r, code == u"AB"   ? u"Ontvangen"
                         : code == u"IP" ? u"In behandeling"
                         : code == u"UQ" ? u"In beraad"
                         : code == u"CA" ? u"Geaccepteerd onder voorwaarden"
                         : code == u"AP" ? u"Geaccepteerd"
                         : code == u"PD" ? u"Betaald"
                         : code == u"RE" ? u"Geweigerd"
                         : code == u"XX" ? u"Reeds ontvangen"
                                         : u"");
        }
    });

    BuildOverview();
    BuildMailPage();
    BuildUploadPage();

    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(1280, UserSchaal), ksb::ui::scaled(760, UserSchaal));
    // The default size is set first, so a stored position can replace it. The key must equal the
    // one that done uses for saving.
    m_dm->LoadPosition(QStringLiteral("KSB0022"), this);
    ReadSettings();
    const QDate today = QDate::currentDate();
    EDtot->SetDate(ksb::rtl::dateToDateTime(today));
    // The default period reaches 31 days back and includes today: on 31 March of a non-leap year
    // it starts on 28 February.
    EDvan->SetDate(ksb::rtl::dateToDateTime(today.addDays(-31)));
    // CDSp holds no data yet, so this call puts labels and buttons in their "no row" state.
    DSRpDataChange();
}

// Child widgets are normally deleted by the QWidget base, which runs after the members of this
// class are gone. The grids therefore cannot be left to that automatic clean-up.
TDOS2000Form::~TDOS2000Form()
{
    // Comes before the deletes so that a running upload no longer needs the window or its widgets.
    WaitForUpload();
    // The grids' models observe the tables: they go first.
    delete GRIDm_p;
    delete GRIDatt;
}

// Creates the list, its button bar, the info panel, the preview and the selection bar, and
// connects the buttons at the end, when the widgets they use exist. Visibility of the row buttons
// is not settled here but in DSRpDataChange.
void TDOS2000Form::BuildOverview()
{
    TIoverview = new QWidget(TCmain);
    TIoverview->setObjectName(QStringLiteral("TIoverview"));
    TCmain->addWidget(TIoverview);
    auto *v = new QVBoxLayout(TIoverview);
    LBLtitle = label(TIoverview, "LBLtitle");
    QFont bold = LBLtitle->font();
    bold.setBold(true);
    bold = ksb::ui::enlargedFont(bold, 1.25);
    LBLtitle->setFont(bold);
    v->addWidget(LBLtitle);

    auto *splitter = new QSplitter(Qt::Horizontal, TIoverview);
    splitter->setObjectName(QStringLiteral("SPLITTER"));
    v->addWidget(splitter, 1);
    // A widget created with the splitter as its parent becomes a pane of it, so this is pane 0.
    auto *left = new QWidget(splitter);
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment centre = Qt::AlignCenter;
    // The order fixes the column numbers used by PeppolListModel, by the width list below and by
    // RefreshList, which selects column 1. The CF names are the calculated fields added in the
    // constructor.
    const QList<TableColumn> columns{
        {QStringLiteral("processed"), QStringLiteral("\u00a0"), centre},
        {QStringLiteral("CFsoortdoc"), QStringLiteral("Soort"), centre},
        {QStringLiteral("CFdocnr"), QStringLiteral("Doc.nr"), centre},
        {QStringLiteral("ts"), QStringLiteral("Datum "), centre, QStringLiteral("dd/mm/yyyy hh:nn")},
        {QStringLiteral("doc_type"), QStringLiteral("Type ")},
        {QStringLiteral("CFapid"), QStringLiteral("Uploadwijze"), centre},
        {QStringLiteral("CFstatus"), QStringLiteral("Peppol Status"), centre},
        {QStringLiteral("mailed"), QStringLiteral("Mail"), centre}};
    GRIDm_p = ksb::einvoicing::grid(left, "GRIDm_p", &CDSp, columns);
    // Replaces the grid's model with the one that draws icons. This has to precede the connection
    // below, because setModel gives the view a new selection model and a connection to the old one
    // would miss the row changes.
    GRIDm_p->setModel(new PeppolListModel(&CDSp, columns, GRIDm_p));
    // Keeps the table cursor on the grid's current row. Grid rows count from 0 and RecNo from 1,
    // so grid row 4 is record 5. The cursor is left alone when it is already there, and an invalid
    // index, as with an emptied list, just refreshes the panel and buttons.
    connect(GRIDm_p->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSp.Active() && current.row() + 1 != CDSp.RecNo())
            CDSp.SetRecNo(current.row() + 1);
        DSRpDataChange();
    });
    StyleDataGrid(GRIDm_p, 5);
    for (const auto &[column, width] : {std::pair{0, 32}, {1, 80}, {3, 120}, {4, 60}, {5, 200}, {6, 130}, {7, 40}})
        GRIDm_p->setColumnWidth(column, width);
    lv->addWidget(GRIDm_p, 1);
    // The indicator is a child of the grid and in no layout, so it floats over the rows;
    // ProcessDocuments positions it each time it is shown.
    AniIndicator = new QProgressBar(GRIDm_p);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    // Equal minimum and maximum make Qt show a busy animation instead of a percentage.
    AniIndicator->setRange(0, 0);
    AniIndicator->setFixedSize(160, 14);
    AniIndicator->hide();

    auto *bar = new QHBoxLayout;
    BTNm_upload = iconButton(left, "BTNm_upload", "tool-upload.svg", QStringLiteral("Nieuwe documenten uploaden"));
    BTNm_info = iconButton(left, "BTNm_info", "Info.svg", QStringLiteral("Toon bijkomende informatie"));
    BTNm_process = iconButton(left, "BTNm_process", "tool-check.svg", QStringLiteral("Documenten verwerken in de boekhouding"));
    BTNm_mail = iconButton(left, "BTNm_mail", "doc-sent.svg", QStringLiteral("Documenten (in bulk) verzenden via e-mail"));
    BTNm_params = iconButton(left, "BTNm_params", "Settings.svg", QStringLiteral("Instellen Boekjaar en Dagboek"));
    BTNm_toonxml = iconButton(left, "BTNm_toonxml", "tool-xml.svg", QStringLiteral("Toon XML bestand"));
    for (auto *b : {BTNm_upload, BTNm_info, BTNm_process, BTNm_mail, BTNm_params, BTNm_toonxml})
        bar->addWidget(b);
    bar->addStretch(1);
    BTNm_imr_accept = button(left, "BTNm_imr_accept", QStringLiteral("Accepteren"));
    BTNm_imr_accept->setIcon(QIcon(QStringLiteral(":/einvoicing/icons/ok.svg")));
    BTNm_imr_reject = button(left, "BTNm_imr_reject", QStringLiteral("Weigeren"));
    BTNm_imr_reject->setIcon(QIcon(QStringLiteral(":/einvoicing/icons/cancel2_red.svg")));
    BTNm_imr_dubbel = button(left, "BTNm_imr_dubbel", QStringLiteral("Reeds ontvangen"));
    BTNm_imr_dubbel->setIcon(QIcon(QStringLiteral(":/einvoicing/icons/file-copy.svg")));
    BTNm_reset = iconButton(left, "BTNm_reset", "reset.svg", QStringLiteral("Reset dit document"));
    BTNm_delete = iconButton(left, "BTNm_delete", "delete.svg", QStringLiteral("Geslecteerd document verwijderen"));
    LBLcount = label(left, "LBLcount");
    for (QWidget *w : std::initializer_list<QWidget *>{BTNm_imr_accept, BTNm_imr_reject, BTNm_imr_dubbel, BTNm_reset,
                                                       BTNm_delete, LBLcount})
        bar->addWidget(w);
    lv->addLayout(bar);

    PANELinfo = new QGroupBox(left);
    PANELinfo->setObjectName(QStringLiteral("PANELinfo"));
    auto *info = new QGridLayout(PANELinfo);
    LBLapdocid = label(PANELinfo, "LBLapdocid");
    LBLksbdoc = label(PANELinfo, "LBLksbdoc");
    LBLmail = label(PANELinfo, "LBLmail");
    for (QLabel *l : {LBLapdocid, LBLksbdoc, LBLmail})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    MEMOmessages = new QPlainTextEdit(PANELinfo);
    MEMOmessages->setObjectName(QStringLiteral("MEMOmessages"));
    MEMOmessages->setReadOnly(true);
    MEMOmessages->setMaximumHeight(90);
    info->addWidget(new QLabel(QStringLiteral("Peppol Document id : "), PANELinfo), 0, 0);
    info->addWidget(LBLapdocid, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Document boekhouding : "), PANELinfo), 1, 0);
    info->addWidget(LBLksbdoc, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Verstuurd via e-mail : "), PANELinfo), 2, 0);
    info->addWidget(LBLmail, 2, 1);
    info->addWidget(new QLabel(QStringLiteral("Foutmeldingen :"), PANELinfo), 3, 0, Qt::AlignTop);
    info->addWidget(MEMOmessages, 3, 1);
    info->setColumnStretch(1, 1);
    // Hidden until the info button toggles it. Its labels are filled on every row change all the
    // same, so it is up to date when it opens.
    PANELinfo->hide();
    lv->addWidget(PANELinfo);

    BuildPreview(splitter);
    // Stretch factors and sizes address the panes by position, so these lines follow the creation
    // of both panes.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({760, 500});

    // The selection bar.
    auto *sel = new QGroupBox(QStringLiteral("Selecties"), TIoverview);
    sel->setObjectName(QStringLiteral("GBselecties"));
    auto *sg = new QGridLayout(sel);
    // Index 0 means no filter. The other captions are sent to the server literally as doc_type, so
    // they are data as well as text and must not be reworded on their own.
    CBtype = combo(sel, "CBtype", {QStringLiteral("(Allemaal)"), QStringLiteral("UBL/XML"), QStringLiteral("PDF")});
    // The position determines the ap_id that is sent (index minus 2), so new or reordered entries
    // change the meaning of the filter.
    CBorigin = combo(sel, "CBorigin",
                     {QStringLiteral("(Allemaal)"), QStringLiteral("Manueel opgeladen"),
                      QStringLiteral("Primaire PEPPOL Access punt"), QStringLiteral("Backup PEPPOL Access punt")});
    // The index itself is sent as OrderBy.
    CBsort = combo(sel, "CBsort", {QStringLiteral("Datum upload"), QStringLiteral("Datum upload (omgekeerd)")});
    EDvan = calendar(sel, "EDvan");
    EDtot = calendar(sel, "EDtot");
    BTNperiode = button(sel, "BTNperiode", QStringLiteral("Selecteer Periode"));
    EDdocnr = new QLineEdit(sel);
    EDdocnr->setObjectName(QStringLiteral("EDdocnr"));
    EDapdocid = new QLineEdit(sel);
    EDapdocid->setObjectName(QStringLiteral("EDapdocid"));
    BTNm_zoek = button(sel, "BTNm_zoek", QStringLiteral("Zoek (F5)"));
    BTNm_zoek->setIcon(QIcon(QStringLiteral(":/einvoicing/icons/search.svg")));
    int column = 0;
    // Places a caption and its field side by side. The column is captured by reference, so
    // assigning to it between calls moves the next pair: with column 2 the caption lands in 2 and
    // the field in 3.
    const auto put = [&](const QString &caption, QWidget *w, int row) {
        sg->addWidget(new QLabel(caption, sel), row, column);
        sg->addWidget(w, row, column + 1);
    };
    put(QStringLiteral("Type : "), CBtype, 0);
    put(QStringLiteral("Oorsprong : "), CBorigin, 1);
    column = 2;
    put(QStringLiteral("Gesorteerd op : "), CBsort, 0);
    put(QStringLiteral("Van : "), EDvan, 1);
    column = 4;
    put(QStringLiteral("Tot : "), EDtot, 1);
    sg->addWidget(BTNperiode, 0, 5);
    column = 6;
    put(QStringLiteral("Document nr : "), EDdocnr, 0);
    put(QStringLiteral("PEPPOL document id : "), EDapdocid, 1);
    sg->addWidget(BTNm_zoek, 0, 8, 2, 1);
    sg->setColumnStretch(7, 1);
    v->addWidget(sel);

    // Gives each button the same failure handling by running its action inside
    // runReportingFailure. The action is captured by value, since the argument is gone by the time
    // the button is clicked.
    const auto wire = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    wire(BTNm_zoek, [this] { RefreshList(-1); });
    // Toggles the panel; ShowOverview hides it again.
    wire(BTNm_info, [this] { PANELinfo->setVisible(!PANELinfo->isVisible()); });
    wire(BTNm_process, [this] { ProcessDocuments(); });
    wire(BTNm_mail, [this] { OpenMailPage(); });
    wire(BTNm_params, [this] { SetBookingTarget(); });
    wire(BTNm_toonxml, [this] { ShowXml(); });
    wire(BTNm_imr_accept, [this] { SendResponse(QStringLiteral("AP"), QString(), QString()); });
    wire(BTNm_imr_dubbel, [this] { SendResponse(QStringLiteral("XX"), QString(), QString()); });
    // A refusal needs a reason, so the dialog comes first and cancelling it sends nothing. The two
    // other responses go out with empty reason texts.
    wire(BTNm_imr_reject, [this] {
        TDOS2000cForm dialog(this);
        if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
            return;
        SendResponse(QStringLiteral("RE"), dialog.SelStatusReasoncode, dialog.SelStatusReason);
    });
    wire(BTNm_reset, [this] { ResetDocument(); });
    wire(BTNm_delete, [this] { DeleteDocument(); });
    wire(BTNm_upload, [this] { OpenUploadPage(); });
    // Cancelling the period choice keeps the old dates. A chosen period just fills the two fields;
    // the list follows at the next search.
    wire(BTNperiode, [this] {
        auto chosen = m_dm->KiesPeriode(this);
        activateWindow();
        raise();
        if (!chosen)
            return;
        EDvan->SetDate(chosen->VanDatum);
        EDtot->SetDate(chosen->TotDatum);
    });
}

// Creates the page whose fields SendMail reads. Recipient and number of documents per mail are
// kept between sessions by ReadSettings and WriteSettings; dates, selection and subject are set
// again by OpenMailPage.
void TDOS2000Form::BuildMailPage()
{
    TImail = new QWidget(TCmain);
    TImail->setObjectName(QStringLiteral("TImail"));
    TCmain->addWidget(TImail);
    auto *outer = new QVBoxLayout(TImail);
    auto *group = new QGroupBox(QStringLiteral("Documenten versturen via e-mail"), TImail);
    group->setObjectName(QStringLiteral("GBmail"));
    outer->addWidget(group);
    outer->addStretch(1);
    auto *g = new QGridLayout(group);
    EDmail_van = calendar(group, "EDmail_van");
    EDmail_tot = calendar(group, "EDmail_tot");
    auto *period = new QHBoxLayout;
    // The date fields have no width of their own in a row that stretches.
    EDmail_van->setMinimumWidth(160);
    EDmail_tot->setMinimumWidth(160);
    period->addWidget(EDmail_van);
    period->addWidget(new QLabel(QStringLiteral("Tot : "), group));
    period->addWidget(EDmail_tot);
    period->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Van : "), group), 0, 0);
    g->addLayout(period, 0, 1);
    auto *choice = new QGroupBox(QStringLiteral("Selectie"), group);
    auto *cv = new QVBoxLayout(choice);
    RBmail_notsent = new QRadioButton(QStringLiteral("Enkel deze die nog niet verstuurd werden via e-mail"), choice);
    RBmail_notsent->setObjectName(QStringLiteral("RBmail_notsent"));
    RBmail_all = new QRadioButton(QStringLiteral("Alle documenten"), choice);
    RBmail_all->setObjectName(QStringLiteral("RBmail_all"));
    cv->addWidget(RBmail_notsent);
    cv->addWidget(RBmail_all);
    RBmail_notsent->setChecked(true);
    g->addWidget(choice, 1, 1);
    EDmail_aan = new QLineEdit(group);
    EDmail_aan->setObjectName(QStringLiteral("EDmail_aan"));
    EDmail_onderwerp = new QLineEdit(group);
    EDmail_onderwerp->setObjectName(QStringLiteral("EDmail_onderwerp"));
    MEMOmail_bericht = new QPlainTextEdit(group);
    MEMOmail_bericht->setObjectName(QStringLiteral("MEMOmail_bericht"));
    NUMmail_aantal = new QSpinBox(group);
    NUMmail_aantal->setObjectName(QStringLiteral("NUMmail_aantal"));
    NUMmail_aantal->setRange(0, 9999);
    // This value stands when the user has no settings file yet. A file with an unreadable number
    // gives 20 instead, see ReadSettings.
    NUMmail_aantal->setValue(1);
    g->addWidget(new QLabel(QStringLiteral("Aan : "), group), 2, 0);
    g->addWidget(EDmail_aan, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Onderwerp : "), group), 3, 0);
    g->addWidget(EDmail_onderwerp, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Bericht : "), group), 4, 0, Qt::AlignTop);
    g->addWidget(MEMOmail_bericht, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("# Documenten per mail : "), group), 5, 0);
    auto *count = new QHBoxLayout;
    count->addWidget(NUMmail_aantal);
    count->addStretch(1);
    g->addLayout(count, 5, 1);
    auto *note = new QLabel(
        QStringLiteral("De documenten worden verstuurd op de achtergrond en kan enige tijd in beslag nemen..."), group);
    note->setWordWrap(true);
    g->addWidget(note, 6, 1);
    auto *buttons = new QHBoxLayout;
    BTNmail_send = button(group, "BTNmail_send", QStringLiteral("Verstuur"));
    BTNmail_annuleren = button(group, "BTNmail_annuleren", QStringLiteral("Annuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNmail_send);
    buttons->addWidget(BTNmail_annuleren);
    g->addLayout(buttons, 7, 1);
    g->setColumnStretch(1, 1);
    connect(BTNmail_annuleren, &QPushButton::clicked, this, [this] { TCmain->setCurrentWidget(TIoverview); });
    // The page closes as soon as the job has been handed over; it does not wait for the mails to
    // go out.
    connect(BTNmail_send, &QPushButton::clicked, this, [this] {
        ksb::session::runReportingFailure([this] { SendMail(); }, this);
        TCmain->setCurrentWidget(TIoverview);
    });
}

QString TDOS2000Form::SystemAdminLogin()
{
    return ksb::session::systemAdminLogin();
}

// One file per dossier and user: dossier 12 and login USER1 give 12_USER1_DOS2000.Par. ParFolder
// is joined without a separator, so it has to end in one.
QString TDOS2000Form::SettingsFileName()
{
    return ParFolder + QString::number(DossierID) + u'_' + UserLoginName + QStringLiteral("_DOS2000.Par");
}

// Reads the recipient from line one and the number of documents per mail from line two, the order
// in which WriteSettings writes them.
void TDOS2000Form::ReadSettings()
{
    QFile file(SettingsFileName());
    if (!file.exists())
        return;
    // A file that cannot be read leaves the page as designed.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    EDmail_aan->setText(in.readLine());
    bool ok = false;
    const int count = in.readLine().trimmed().toInt(&ok);
    // A missing or non-numeric second line gives 20. The spin box limits a number outside its
    // range of 0 to 9999, so 12000 becomes 9999.
    NUMmail_aantal->setValue(ok ? count : 20);
}

void TDOS2000Form::WriteSettings() const
{
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed write
    // leaves the earlier settings intact. A file that cannot be opened is skipped silently, and
    // closing the window goes on.
    QSaveFile file(SettingsFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << EDmail_aan->text() << '\n' << NUMmail_aantal->text() << '\n';
    // The stream buffers its text; without the flush, commit could store a file that lacks it.
    out.flush();
    file.commit();
}

// Builds the params text for SetBookingTarget: 2025, A and AK1 give { "bjnr" : 2025, "soortdoc" :
// "A", "dagb" : "AK1" }. The three values go into one arg call, which replaces the markers in a
// single pass, so a %1 inside a journal code is not taken for a marker. That overload takes
// strings, hence the conversion of the number.
QString TDOS2000Form::BookingTargetJson(int pBjnr, const QString &pSoortDoc, const QString &pDagb)
{
    return QStringLiteral("{ \"bjnr\" : %1, \"soortdoc\" : %2, \"dagb\" : %3 }")
        .arg(QString::number(pBjnr), jsonString(pSoortDoc), jsonString(pDagb));
}

// Entry point for a caller that supplies book year, document kind and journal. The Upload_ values
// and SourceProgram must be set before ShowOverview at the end, because the query, the title and
// the calculated columns read them. Kind and journal are trimmed here, so later comparisons can
// use them directly.
void TDOS2000Form::StelInFromKSB(int pBjnr, const QString &pBjOms, const QString &pSoortDoc, const QString &pDagb)
{
    TCmain->setCurrentWidget(TIoverview);
    SourceProgram = QStringLiteral("KSB");
    BTNm_upload->show();
    Upload_Bjnr = pBjnr;
    Upload_BjOms = pBjOms;
    Upload_Dagb = pDagb.trimmed();
    Upload_SoortDoc = pSoortDoc.trimmed();
    const bool purchase = Upload_SoortDoc == QLatin1String("A");
    BTNm_imr_accept->setVisible(purchase);
    BTNm_imr_reject->setVisible(purchase);
    // The journal's parameters, when the cache holds exactly one row of this kind and code.
    ResetUploadOptions();
    // Starting from empty parameters means that no match, or more than one, leaves the default
    // upload options in force.
    Upload_DagbParams.clear();
    auto &journals = m_dm->CDSdagb;
    if (journals.Active()) {
        int matches = 0;
        QString params;
        for (journals.First(); !journals.Eof(); journals.Next()) {
            if (journals.FieldByName(QStringLiteral("soortdoc")).AsString().trimmed() == Upload_SoortDoc
                && journals.FieldByName(QStringLiteral("dagb")).AsString().trimmed() == Upload_Dagb) {
                // Counts matches instead of stopping at the first, so a duplicate is noticed. The
                // text kept is that of the last match, but it is used when the count is exactly 1.
                ++matches;
                if (const auto *f = journals.FindField(QStringLiteral("params")))
                    params = f->AsString();
            }
        }
        if (matches == 1) {
            Upload_DagbParams = params;
            ParseUploadParams(params);
        }
    }
    ShowOverview();
}

// Shows the title that fits the kind and source program, then loads the list. Kind A is tested
// first, so purchases get their own title whatever the source program is.
void TDOS2000Form::ShowOverview()
{
    if (Upload_SoortDoc == QLatin1String("A"))
        LBLtitle->setText(QStringLiteral(
            "Overzicht ontvangen PEPPOL aankoopfacturen en manueel opgeladen aankoopfacturen"));
    else if (SourceProgram == QLatin1String("COM"))
        LBLtitle->setText(QStringLiteral("Overzicht verstuurde PEPPOL verkoopfacturen"));
    else
        LBLtitle->setText(QStringLiteral(
            "Overzicht verstuurde PEPPOL verkoopfacturen en manueel opgeladen verkoopfacturen"));
    TCmain->setCurrentWidget(TIoverview);
    PANELinfo->hide();
    RefreshList(-1);
}

// Reloads the list with the current filters. Pass -1 when no particular row matters, or the
// earlier record number to return to it. The number is a position, not a key, so another document
// may be there after the reload.
void TDOS2000Form::RefreshList(int pRecNo)
{
    AniIndicator->hide();
    // The normalised pattern is written back into the fields, so the user sees what is actually
    // searched for.
    EDdocnr->setText(MakeSearchPattern(EDdocnr->text(), false));
    EDapdocid->setText(MakeSearchPattern(EDapdocid->text(), false));
    TDOSpeppolsel sel;
    sel.SelNr = 0;
    sel.OrderBy = CBsort->currentIndex();
    sel.soortdoc = Upload_SoortDoc;
    sel.doc_type = CBtype->currentIndex() == 0 ? QString() : CBtype->currentText();
    sel.docnr = EDdocnr->text();
    sel.ap_documentid = EDapdocid->text();
    // Index 0 (all) gives -2, which is no ap_id value; 1 gives -1 for manual, 2 gives 0 for
    // primary and 3 gives 1 for backup.
    sel.ap_id = CBorigin->currentIndex() - 2;
    sel.vandatum = EDvan->Date();
    sel.totdatum = EDtot->Date();
    // Count and rows are cleared before the call, so a failed query leaves an empty list, not old
    // rows under new filters.
    LBLcount->clear();
    CDSp.Close();
    std::unique_ptr<TResult> result;
    auto sets = dosProxy(m_dm)->D_PEPPOL_GetH(&sel, result);
    // The index is -1 both when no data came back and when the reply lacks a PEPPOL set; either
    // case ends in the error message.
    const int index = sets ? sets->Names().indexOf(QStringLiteral("PEPPOL")) : -1;
    if (result && result->IsSuccess && index >= 0) {
        CDSp.AppendData(std::move(*sets->TakeDataSet(index)));
        LBLcount->setText(QStringLiteral("(%1)").arg(CDSp.RecordCount()));
        if (pRecNo != -1 && !CDSp.IsEmpty()) {
            // A position past the end falls back to the first row: after deleting row 5 of 5, 4
            // rows remain and record 1 is selected.
            if (pRecNo >= 1 && pRecNo <= CDSp.RecordCount())
                CDSp.SetRecNo(pRecNo);
            else
                CDSp.First();
        }
        // Brings the grid to the table's cursor, again converting from counting by 1 to counting
        // by 0.
        if (!CDSp.IsEmpty())
            GRIDm_p->setCurrentIndex(GRIDm_p->model()->index(CDSp.RecNo() - 1, 1));
    } else {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij ophalen Uploaddocumenten"), result.get(), this);
    }
    // Called explicitly because an empty or failed result selects no row, and the panel and
    // buttons must then still be brought up to date.
    DSRpDataChange();
}

// Reads the three-part key with which the row actions address a document on the server. Without a
// current row it returns false and leaves the arguments untouched, so callers have to test the
// result first.
bool TDOS2000Form::CurrentKey(QString &soortdoc, int &period, int &volgnr) const
{
    if (!CDSp.Active() || CDSp.IsEmpty() || CDSp.RecNo() <= 0)
        return false;
    soortdoc = CDSp.FieldByName(QStringLiteral("soortdoc")).AsString();
    period = CDSp.FieldByName(QStringLiteral("Period")).AsInteger();
    volgnr = CDSp.FieldByName(QStringLiteral("Volgnr")).AsInteger();
    return true;
}

// Brings the preview, info panel and buttons in line with the current row. Everything is first
// cleared and disabled, then each rule below enables what it allows, so leaving early on an empty
// list cannot keep a button from the previous row.
void TDOS2000Form::DSRpDataChange()
{
    PreviewRowChanged();
    LBLapdocid->clear();
    LBLksbdoc->clear();
    LBLmail->clear();
    MEMOmessages->clear();
    BTNm_upload->setEnabled(false);
    for (QPushButton *b : {BTNm_delete, BTNm_toonxml, BTNm_imr_accept, BTNm_imr_reject, BTNm_imr_dubbel, BTNm_reset,
                           BTNm_params}) {
        b->setEnabled(false);
        b->hide();
    }
    BTNm_info->setEnabled(false);
    BTNm_process->setEnabled(false);
    // Uploading does not depend on a row: an open but empty list is enough, with login level 1 or
    // higher.
    if (CDSp.Active())
        BTNm_upload->setEnabled(LoginKSBLevel >= 1);
    if (!CDSp.Active() || CDSp.IsEmpty() || CDSp.RecNo() <= 0)
        return;
    const auto field = [this](const char *name) -> const ksb::memtable::TField & {
        return CDSp.FieldByName(QLatin1String(name));
    };
    // A ksb_bjnr of -1 means there is no booking to show. Otherwise the parts are joined, for
    // example 2025-A-AK1-12, and the document number and date follow when that number is not
    // blank.
    if (field("ksb_bjnr").AsInteger() != -1) {
        QString text = QStringList{field("ksb_bjnr").AsString(), field("ksb_soortdoc").AsString(),
                                   field("ksb_dagb").AsString(), field("ksb_volgnr").AsString()}
                           .join(u'-');
        const QString doc = field("ksb_doc").AsString();
        if (!doc.trimmed().isEmpty())
            text += QStringLiteral(" - ") + doc + QStringLiteral(" op ") + ksb::rtl::ShortDateText(field("ksb_datum").AsFloat());
        LBLksbdoc->setText(text);
    }
    if (field("mailed").AsBoolean())
        LBLmail->setText(QStringLiteral("Verstuurd via e-mail op ")
                         + ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), field("mail_ts").AsFloat())
                         + QStringLiteral(" naar ") + field("mail_to").AsString());
    else
        LBLmail->setText(QStringLiteral("(niet verstuurd via e-mail)"));
    LBLapdocid->setText(field("ap_documentid").AsString());
    QString messages = field("process_messages").AsString();
    const int xerr = field("xerr").AsInteger(), xwarn = field("xwarn").AsInteger();
    // The counts go on a line of their own above the stored messages: 2 errors and 1 warning give
    // "2 Fout(en), 1 Waarschuwing(en)".
    if (xerr + xwarn > 0)
        messages.prepend(QStringLiteral("%1 Fout(en), %2 Waarschuwing(en)\n").arg(xerr).arg(xwarn));
    MEMOmessages->setPlainText(messages);

    BTNm_info->setEnabled(true);
    BTNm_process->setEnabled(LoginKSBLevel >= 3);
    const QString admin = SystemAdminLogin();
    // The test for an empty administrator name matters: without it, an empty login name would
    // compare equal to it and count as administrator.
    const bool sysAdmin = !admin.isEmpty() && UserLoginName.compare(admin, Qt::CaseInsensitive) == 0;
    if (LoginKSBLevel >= 3 || sysAdmin) {
        BTNm_reset->show();
        BTNm_reset->setEnabled(true);
    }
    const QString kind = field("soortdoc").AsString().trimmed();
    // The booking target can be changed for purchase documents that are not yet processed.
    if (!field("processed").AsBoolean() && kind == QLatin1String("A")) {
        BTNm_params->show();
        BTNm_params->setEnabled(true);
    }
    if (field("doc_type").AsString().trimmed() == QLatin1String("UBL/XML")) {
        BTNm_toonxml->show();
        BTNm_toonxml->setEnabled(true);
    }
    // A response needs a received purchase document that came through an access point and has a
    // ubl_id, so manual uploads and sales do not get these buttons.
    if (kind == QLatin1String("A") && field("ap_id").AsInteger() != -1 && !field("ubl_id").AsString().trimmed().isEmpty())
        for (QPushButton *b : {BTNm_imr_accept, BTNm_imr_reject, BTNm_imr_dubbel}) {
            b->show();
            b->setEnabled(true);
        }
    // One of three conditions is enough for deleting: the user is the system administrator, the
    // document is marked invoiced, or it was uploaded manually.
    if (sysAdmin || field("invoiced").AsBoolean() || field("ap_id").AsInteger() == -1) {
        BTNm_delete->show();
        BTNm_delete->setEnabled(true);
    }
}

// Asks for confirmation and hands the booking to a background job. The window stays usable
// meanwhile, with the busy indicator over the grid until OnProcessFinished hides it.
void TDOS2000Form::ProcessDocuments()
{
    if (MsgQuestion(0, {},
                    QStringLiteral("Weet u zeker dat u alle geselecteerde documenten wenst te boeken in de Boekhouding?"),
                    this)
        != mrYes)
        return;
    if (!m_dm->BGJobs)
        return;
    // Centred at the moment of showing, since no layout keeps it in place: a grid 800 wide and the
    // indicator of 160 give x = 320.
    AniIndicator->move((GRIDm_p->width() - AniIndicator->width()) / 2, (GRIDm_p->height() - AniIndicator->height()) / 2);
    AniIndicator->show();
    TRPars pars;
    pars.RNr = 1003;
    pars.MSoort = 1;
    pars.Par1S = Upload_SoortDoc;
    // The job may end after the window closed: the callback then no longer reaches it.
    const int id = m_dm->BGJobs->AddBGMethod2(&pars, [self = QPointer<TDOS2000Form>(this)](const TAchtergrondItem &) {
        if (self)
            self->OnProcessFinished();
    });
    // With -1 as id the indicator is hidden here, so that it does not keep running without a job
    // behind it.
    if (id == -1)
        AniIndicator->hide();
}

// Reached from the job's callback and not from a button, so it brings its own failure handling for
// the reload.
void TDOS2000Form::OnProcessFinished()
{
    AniIndicator->hide();
    ksb::session::runReportingFailure([this] { RefreshList(-1); }, this);
}

// The key is read before the question, so without a current row the user is not asked anything.
void TDOS2000Form::ResetDocument()
{
    TDOSpeppol doc;
    if (!CurrentKey(doc.soortdoc, doc.Period, doc.Volgnr))
        return;
    if (MsgQuestion(0, {0}, QStringLiteral("Weet u zeker dat u dit document wil resetten?"), this) != mrYes)
        return;
    // Remembered before the reload, because RefreshList closes the table and the cursor is lost.
    const int row = CDSp.RecNo();
    const auto result = dosProxy(m_dm)->D_PEPPOL_IUD(QStringLiteral("RESET"), &doc);
    if (result && result->IsSuccess)
        RefreshList(row);
    else
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij reset document"), result.get(), this);
}

// Follows the same steps as ResetDocument with action code D. The list is reloaded on success; on
// failure it stays as it was, with its current row.
void TDOS2000Form::DeleteDocument()
{
    TDOSpeppol doc;
    if (!CurrentKey(doc.soortdoc, doc.Period, doc.Volgnr))
        return;
    if (MsgQuestion(9, {5}, QString(), this) != mrYes)
        return;
    const int row = CDSp.RecNo();
    const auto result = dosProxy(m_dm)->D_PEPPOL_IUD(QStringLiteral("D"), &doc);
    if (result && result->IsSuccess)
        RefreshList(row);
    else
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij verwijderen document"), result.get(), this);
}

// Lets the user choose another book year and journal for the current document and stores that
// choice in its params. Cancelling the dialog changes nothing.
void TDOS2000Form::SetBookingTarget()
{
    QString kind;
    int period = 0, volgnr = 0;
    if (!CurrentKey(kind, period, volgnr))
        return;
    TDOS2000bForm dialog(m_dm, this);
    dialog.StelIn(kind);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    TDOSpeppol doc;
    // The record is first filled from the current row, so that params is the one value replaced
    // before the update is sent.
    doc.ReadFromDS(CDSp, false);
    doc.params = BookingTargetJson(dialog.SelBjnr, dialog.SelSoortDoc, dialog.SelDagb);
    const int row = CDSp.RecNo();
    const auto result = dosProxy(m_dm)->D_PEPPOL_IUD(QStringLiteral("UP"), &doc);
    if (result && result->IsSuccess)
        RefreshList(row);
    else
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij instellen parameters"), result.get(), this);
}

// Sends a status code for the current document, with a reason when it is refused. Unlike reset and
// delete, the list is reloaded after a failure too, once the message has been shown, so it
// reflects what the server holds.
void TDOS2000Form::SendResponse(const QString &pStatusCode, const QString &pReasonCode, const QString &pReason)
{
    QString kind;
    int period = 0, volgnr = 0;
    if (!CurrentKey(kind, period, volgnr))
        return;
    const int row = CDSp.RecNo();
    const auto result = dosProxy(m_dm)->D_PEPPOL_IMR_Send(kind, period, volgnr, pStatusCode, pReasonCode, pReason);
    if (!result || !result->IsSuccess)
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij versturen IMR Bericht"), result.get(), this);
    RefreshList(row);
}

void TDOS2000Form::ShowXml()
{
    QString kind;
    int period = 0, volgnr = 0;
    if (!CurrentKey(kind, period, volgnr))
        return;
    TXMLMemoForm view(this);
    const auto result = dosProxy(m_dm)->D_PEPPOL_GetContent(kind, period, volgnr);
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT: bij openen UBL/XML bestand"), result.get(), this);
        return;
    }
    // The content arrives in Par1 as base64 of UTF-8 text. Base64 is plain ASCII, so the
    // conversion through Latin-1 loses nothing; decoding as UTF-8 afterwards keeps accented
    // letters right.
    view.StelIn(QString::fromUtf8(QByteArray::fromBase64(result->Par1.toLatin1())));
    ksb::ui::Presenter::instance().exec(&view);
    activateWindow();
    raise();
}

// Takes over the period of the overview and presets selection and subject for the kind. Recipient,
// message and number per mail keep what was entered before.
void TDOS2000Form::OpenMailPage()
{
    EDmail_van->SetDate(EDvan->Date());
    EDmail_tot->SetDate(EDtot->Date());
    RBmail_notsent->setChecked(true);
    // The kind is fixed when the page opens, and SendMail uses this copy.
    m_mailSoortdoc = Upload_SoortDoc;
    EDmail_onderwerp->setText(Upload_SoortDoc == QLatin1String("A") ? QStringLiteral("Aankoopdocumenten")
                              : Upload_SoortDoc == QLatin1String("V") ? QStringLiteral("Verkoopdocumenten")
                                                                        : QString());
    TCmain->setCurrentWidget(TImail);
}

// Collects the page's fields into a job description and queues it; without a job manager nothing
// happens.
void TDOS2000Form::SendMail()
{
    if (!m_dm->BGJobs)
        return;
    TDOSpeppolmailPars pars;
    pars.RNr = 2000;
    pars.RType = 0;
    pars.MSoort = 1;
    pars.RModule = QStringLiteral("DOS");
    pars.RToestand.clear();
    pars.RNaam = QStringLiteral("Versturen PEPPOL documenten via e-mail");
    pars.Soortdoc = m_mailSoortdoc;
    pars.vandatum = EDmail_van->Date();
    pars.totdatum = EDmail_tot->Date();
    pars.OnlyNotMailed = RBmail_notsent->isChecked();
    pars.Aan = EDmail_aan->text();
    pars.Onderwerp = EDmail_onderwerp->text();
    pars.Bericht = MEMOmail_bericht->toPlainText();
    pars.AantalPerBericht = NUMmail_aantal->value();
    // No callback is passed, so the end of this job does not reload the list; the mail column
    // follows at the next refresh.
    m_dm->BGJobs->AddBGMethod2(&pars, {});
}

// Opens the upload page once there is a target to book to. Both conditions are checked before
// reporting, so a user who lacks book year and journal sees both messages at once.
void TDOS2000Form::OpenUploadPage()
{
    QStringList errors;
    if (Upload_Bjnr == -1)
        errors << QStringLiteral("FOUT : Geen Scan/Upload boekjaar ingesteld in de boekhouding");
    if (Upload_Dagb.isEmpty())
        errors << QStringLiteral("FOUT : Geen Scan/Upload dagboek gevonden in de boekhouding");
    if (!errors.isEmpty()) {
        MsgError(1, {}, errors.join(u'\n'), this);
        return;
    }
    BTNupload_stap4a->setText(QStringLiteral("Stap 1 : Selecteer bestanden voor uploaden naar ") + Upload_BjOms
                              + (Upload_SoortDoc == QLatin1String("A") ? QStringLiteral(", Aankoopdocumenten ")
                                                                       : QStringLiteral(", Verkoopdocumenten "))
                              + QStringLiteral("in dagboek ") + Upload_Dagb);
    TCmain->setCurrentWidget(TIupload);
}

// Accepting, rejecting and Escape come through here, which makes it the place to store settings
// and position while the widgets still hold their values.
void TDOS2000Form::done(int result)
{
    // A running upload reports to this window: it ends first.
    WaitForUpload();
    WriteSettings();
    m_dm->SavePosition(QStringLiteral("KSB0022"), this);
    QDialog::done(result);
}

// The scale is applied again after each resize, to the panel that holds all pages and not to the
// dialog itself.
void TDOS2000Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}

void TDOS2000Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // F5 does not pass through a button, so it needs the same failure wrapper that the buttons
        // get. The event stops here and is not handed to QDialog.
        ksb::session::runReportingFailure([this] { RefreshList(-1); }, this);
        return;
    }
    QDialog::keyPressEvent(event); // Escape closes
}
