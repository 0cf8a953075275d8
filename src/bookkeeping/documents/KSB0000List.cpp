// The document list of the journals browser: the list table with its calculated
// columns, the grid with its icons, alignment, row heights and column layout per kind and
// mode, and the counts on the tree and the five status panels.
#include "KSB0000.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "TableModel.h"

#include <QEvent>

#include <array>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;

void initDocumentIcons();

namespace {

const QRgb kRed = 0xFFFF0000;
const QRgb kSeaGreen = 0xFF2E8B57;

QIcon namedIcon(const char *name)
{
    static QHash<QString, QIcon> cache;
    const QString key = QLatin1String(name);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(QStringLiteral(":/ksb/icons/") + key));
    return *it;
}

// The grid's model: the bitmap columns show their icon and no text, every cell is
// top-aligned.
class DocumentListModel : public ksb::memtable::TableModel {
public:
    using TableModel::TableModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int col = index.column();
        const bool bitmap = col <= 2 || col == 14;
        if (bitmap && role == Qt::DisplayRole)
            return QVariant();
        if (bitmap && role == Qt::DecorationRole)
            return iconOf(col, TableModel::data(index, RawValueRole));
        if (col == 11 && role == Qt::DisplayRole) // comment lines are kept with carriage returns
            return TableModel::data(index, role).toString().replace(u'\r', u'\n');
        if (role == Qt::TextAlignmentRole) {
            const QVariant a = TableModel::data(index, role);
            const int h = a.isValid() ? a.toInt() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
            return QVariant::fromValue(int(h | Qt::AlignTop));
        }
        return TableModel::data(index, role);
    }

private:
    static QVariant iconOf(int col, const QVariant &v)
    {
        switch (col) {
        case 0:
            switch (v.toInt()) {
            case 0: return namedIcon("ok_red.svg");
            case 1: return namedIcon("ok_orange.svg");
            case 2: return namedIcon("ok_green.svg");
            default: return QVariant();
            }
        case 1: return v.toInt() == 1 ? QVariant(namedIcon("Lock_red.svg")) : QVariant();
        case 2:
            return v.toInt() == -1 ? QVariant(namedIcon("Lock_red.svg"))
                   : v.toInt() == 1 ? QVariant(namedIcon("stamp_green.svg"))
                                    : QVariant();
        case 14: return v.toString() == QLatin1String("J") ? QVariant(namedIcon("stamp_green.svg")) : QVariant();
        default: return QVariant();
        }
    }
};

QList<TableColumn> gridColumns(const QString &muntFormat)
{
    const QString nbsp = QString(QChar(0x00A0));
    const auto c = [](const char *f, const QString &h, Qt::Alignment a, const QString &fmt = QString()) {
        return TableColumn{QLatin1String(f), h, a, fmt};
    };
    const Qt::Alignment centre = Qt::AlignHCenter, left = Qt::AlignLeft, right = Qt::AlignRight;
    const QString amount = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    return {c("status", nbsp, centre),
            c("lockstatus", nbsp, centre),
            c("accstatus", nbsp, centre),
            c("CFdagb", QStringLiteral("Dagboek"), left),
            c("CFdoc", QStringLiteral("Doc.nr"), left),
            c("bdatum", QStringLiteral("Boek.datum"), centre, QStringLiteral("dd/mm/yyyy")),
            c("bs", QStringLiteral("Beginsaldo"), right, muntFormat),
            c("es", QStringLiteral("Eindsaldo"), right, muntFormat),
            c("CFvdatum", QStringLiteral("Vervaldag"), centre),
            c("brs", QStringLiteral("Rek.nr"), centre),
            c("CFnaamOfOms", QStringLiteral("Naam/omschrijving"), left),
            c("CFcomm", QStringLiteral("Naam/omschrijving/commentaar"), left),
            c("dbbasis", QStringLiteral("Debet"), right, amount),
            c("crbasis", QStringLiteral("Credit"), right, amount),
            c("klafp", nbsp, centre),
            c("CFcodanr", QStringLiteral("Coda.nr"), centre)};
}

QString statusStyle(QRgb colour)
{
    return QStringLiteral("color: #%1; font-weight: bold;").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

void TKSB0000Form::SetupListTable()
{
    initDocumentIcons();
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"bjnr", FieldType::Integer, 0},     {"soortdoc", FieldType::String, 1},
                  {"dagb", FieldType::String, 6},      {"volgnr", FieldType::Integer, 0},
                  {"doc", FieldType::String, 8},       {"revisie", FieldType::String, 1},
                  {"bdatum", FieldType::Date, 0},      {"fdatum", FieldType::Date, 0},
                  {"vdatum", FieldType::Date, 0},      {"ldatum", FieldType::Date, 0},
                  {"fc", FieldType::String, 1},        {"klnr", FieldType::String, 10},
                  {"ref", FieldType::String, 30},      {"gm", FieldType::String, 20},
                  {"munt", FieldType::String, 3},      {"koers", FieldType::Float, 0},
                  {"totaal", FieldType::Currency, 0},     {"btw", FieldType::Currency, 0},
                  {"bs", FieldType::Currency, 0},         {"es", FieldType::Currency, 0},
                  {"status", FieldType::Integer, 0},   {"lockstatus", FieldType::Integer, 0},
                  {"accstatus", FieldType::Integer, 0}, {"comm", FieldType::String, 0},
                  {"naam1", FieldType::String, 40},    {"gem", FieldType::String, 30},
                  {"btwnr", FieldType::String, 20},    {"lynnr", FieldType::Integer, 0},
                  {"lynnr2", FieldType::Integer, 0},   {"oms", FieldType::String, 40},
                  {"kode", FieldType::String, 1},      {"dbbasis", FieldType::Currency, 0},
                  {"crbasis", FieldType::Currency, 0},    {"brs", FieldType::String, 6},
                  {"klafp", FieldType::String, 1},     {"comm_d", FieldType::String, 0},
                  {"klafpcode", FieldType::String, 35}, {"brsafp", FieldType::String, 1},
                  {"brsafpcode", FieldType::String, 35}, {"codanr", FieldType::Integer, 0}};
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type, f.size);
    for (const auto &[name, size] : {std::pair{"CFdagb", 7}, {"CFdoc", 11}, {"CFfdatum", 10}, {"CFvdatum", 10},
                                     {"CFafp", 1}, {"CFcomm", 1000}, {"CFnaamOfOms", 40}, {"CFcodanr", 20}})
        CDSh.AddCalcField(QLatin1String(name), FieldType::String, size);
    CDSh.SetOnCalcFields([this](ksb::memtable::TFDMemTable &t) { CalcFields(t); });

    m_model = new DocumentListModel(&CDSh, gridColumns(QStringLiteral("#,##0.00")));
    GRIDh->setModel(m_model);
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDh->setWordWrap(true);
    GRIDh->verticalHeader()->hide();
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSh.Active() && CDSh.RecNo() != current.row() + 1)
            CDSh.SetRecNo(current.row() + 1);
        UpdateCommandStates();
    });
}

TKSB0000Form::CalcFieldRefs::CalcFieldRefs(ksb::memtable::TFDMemTable &t)
{
    {
        const auto f = [&t](const char *name) { return &t.FieldByName(QLatin1String(name)); };
        soortdoc = f("soortdoc"), doc = f("doc"), revisie = f("revisie"), dagb = f("dagb"), vdatum = f("vdatum");
        codanr = f("codanr"), kode = f("kode"), naam1 = f("naam1"), oms = f("oms"), klafp = f("klafp");
        brsafp = f("brsafp"), fc = f("fc"), comm = f("comm"), comm_d = f("comm_d"), ref = f("ref"), munt = f("munt");
        totaal = f("totaal"), koers = f("koers");
        CFdoc = f("CFdoc"), CFdagb = f("CFdagb"), CFvdatum = f("CFvdatum"), CFcodanr = f("CFcodanr");
        CFnaamOfOms = f("CFnaamOfOms"), CFafp = f("CFafp"), CFcomm = f("CFcomm");
    }
}

TKSB0000Form::~TKSB0000Form()
{
    // The model reads the table: let it go first.
    GRIDh->setModel(nullptr);
    delete m_model;
}

namespace {

// Puts a cell's text in a reused string: no allocation once the string has grown.
void setText(QString &to, QStringView text)
{
    to.resize(0);
    to += text;
}

} // namespace

void TKSB0000Form::CalcFields(ksb::memtable::TFDMemTable &t)
{
    if (!m_calc)
        m_calc = std::make_unique<CalcFieldRefs>(t);
    CalcFieldRefs &r = *m_calc;
    // The cells are read as views into the table and the composed texts are built in one
    // reused buffer: the columns copy what they get.
    QString &text = r.text;
    const QStringView soortdoc = r.soortdoc->AsStringView();
    const QStringView doc = r.doc->AsStringView();
    const QStringView revisie = r.revisie->AsStringView();
    text.resize(0);
    text += soortdoc;
    text += u'-';
    text += r.dagb->AsStringView();
    r.CFdagb->SetAsString(text);
    const double vdatum = r.vdatum->AsDateTime();
    r.CFvdatum->SetAsString(vdatum == 0 ? QString() : ksb::rtl::ShortDateText(vdatum));
    const int codanr = r.codanr->AsInteger();
    if (codanr == -1) {
        r.CFcodanr->SetAsString(QStringLiteral("(Geen)"));
    } else {
        text.resize(0);
        text += QLatin1String("Nr. ");
        text += QString::number(codanr);
        r.CFcodanr->SetAsString(text);
    }
    const QStringView kode = r.kode->AsStringView();
    const bool relationRow = kode != QLatin1String("R");
    r.CFnaamOfOms->SetAsString(relationRow ? r.naam1->AsString() : r.oms->AsString());
    const bool av = soortdoc == QLatin1String("A") || soortdoc == QLatin1String("V");
    text.resize(0);
    if (av) {
        r.CFafp->SetAsString(r.klafp->AsString());
        text += r.fc->AsStringView().trimmed();
        text += u'-';
        if (doc == QLatin1String("*SCAN*")) {
            text += QLatin1String("(geen)");
        } else {
            text += doc.trimmed();
            text += revisie;
        }
    } else {
        text += doc;
        text += revisie;
        r.CFafp->SetAsString(relationRow ? r.klafp->AsString() : r.brsafp->AsString());
    }
    r.CFdoc->SetAsString(text);
    QString comm;
    try {
        ksb::documents::TCommentInput &in = r.comment;
        setText(in.soortdoc, soortdoc);
        in.overview = CurrViewLevel == TViewLevel::vlOverview;
        // Only what the comment shows is read: the header or the line comment, and the
        // reference and amount for purchases and sales.
        setText(in.comm, in.overview ? r.comm->AsStringView() : QStringView());
        setText(in.comm_d, in.overview ? QStringView() : r.comm_d->AsStringView());
        setText(in.kode, kode);
        setText(in.ref, av ? r.ref->AsStringView() : QStringView());
        setText(in.munt, av ? r.munt->AsStringView() : QStringView());
        in.totaal = av ? r.totaal->AsFloat() : 0;
        in.koers = av ? r.koers->AsFloat() : 0;
        in.defaultMunt = DefaultMunt;
        in.formatKoers = FormatKoers.isEmpty() ? QStringLiteral("0.000000") : FormatKoers;
        comm = ksb::documents::CommentText(in, nullptr);
    } catch (const std::exception &) {
        comm.clear();
    }
    r.CFcomm->SetAsString(comm);
}

void TKSB0000Form::ApplyRowHeights()
{
    // A row is as high as its comment has lines.
    ILHeights.clear();
    if (!CDSh.Active())
        return;
    const ksb::memtable::TField &comm = CDSh.FieldByName(QStringLiteral("CFcomm"));
    QHeaderView *rows = GRIDh->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(GridRowHeight);
    const int n = CDSh.RecordCount();
    ILHeights.reserve(n);
    CDSh.DisableControls();
    for (CDSh.First(); !CDSh.Eof(); CDSh.Next()) {
        const int lines = int(comm.AsString().count(u'\r')) + 1;
        ILHeights << lines;
    }
    CDSh.EnableControls();
    for (int i = 0; i < ILHeights.size(); ++i)
        if (ILHeights[i] > 1)
            rows->resizeSection(i, ILHeights[i] * GridRowHeight);
}

void TKSB0000Form::UpdateStatusCounts()
{
    const auto sumOf = [](ksb::memtable::TFDMemTable &t, const TKSBDagboekTVI &item, int status) {
        int sum = 0;
        if (!t.Active())
            return 0;
        for (t.First(); !t.Eof(); t.Next()) {
            if (status >= 0 && t.FieldByName(QStringLiteral("status")).AsInteger() != status)
                continue;
            if (!item.SoortDoc.isEmpty() && t.FieldByName(QStringLiteral("soortdoc")).AsString() != item.SoortDoc)
                continue;
            if (!item.Dagb.isEmpty() && t.FieldByName(QStringLiteral("dagb")).AsString().trimmed() != item.Dagb)
                continue;
            sum += t.FieldByName(QStringLiteral("aantal")).AsInteger();
        }
        return sum;
    };
    for (QTreeWidgetItemIterator it(TVdagboeken); *it; ++it) {
        auto *item = dynamic_cast<TKSBDagboekTVI *>(*it);
        if (!item)
            continue;
        item->Aantal0 = sumOf(CDScount, *item, 0);
        item->Aantal1 = sumOf(CDScount, *item, 1);
        item->Aantal2 = sumOf(CDScount, *item, 2);
        item->AantalSCAN = item->Level == 1 ? sumOf(CDScountscan, *item, -1) : 0;
        // Tells the view that the item's text (description and open count) changed.
        item->setData(0, Qt::UserRole + 1, item->Aantal0 + item->Aantal1);
    }
    if (const TKSBDagboekTVI *item = SelectedItem()) {
        const int total = item->Aantal0 + item->Aantal1 + item->Aantal2;
        const auto show = [total](QLabel *l, int n, bool redWhenNotZero) {
            l->setText(QString::number(n) + u'/' + QString::number(total));
            const bool red = redWhenNotZero ? n != 0 : n != total;
            l->setStyleSheet(statusStyle(red ? kRed : kSeaGreen));
        };
        show(LBLstatus0, item->Aantal0, true);
        show(LBLstatus1, item->Aantal1, true);
        show(LBLstatus2, item->Aantal2, false);
        LBLstatusScan->setText(QString::number(item->AantalSCAN));
        LBLstatusScan->setStyleSheet(statusStyle(item->AantalSCAN != 0 ? kRed : kSeaGreen));
    }
    QPushButton *peppol = command(QStringLiteral("BTN2dospeppol"));
    if (!CDSpeppolcount.Active() || CDSpeppolcount.IsEmpty()) {
        LBLstatuspeppol->setText(QStringLiteral("0/0"));
        LBLstatuspeppol->setStyleSheet(statusStyle(kSeaGreen));
        peppol->setIcon(QIcon(QStringLiteral(":/ksb/icons/globalnetwork.svg")));
    } else {
        peppol->setIcon(QIcon(QStringLiteral(":/ksb/icons/globalnetwork_red.svg")));
        const auto countOf = [this](const char *kind) {
            return CDSpeppolcount.Locate(QStringLiteral("soortdoc"), QLatin1String(kind))
                       ? CDSpeppolcount.FieldByName(QStringLiteral("aantal")).AsString()
                       : QStringLiteral("0");
        };
        LBLstatuspeppol->setText(countOf("A") + u'/' + countOf("V"));
        LBLstatuspeppol->setStyleSheet(statusStyle(kRed));
    }
}

void TKSB0000Form::LayoutGridColumns()
{
    QList<TableColumn> columns = gridColumns(SelDMuntFormat.isEmpty() ? QStringLiteral("#,##0.00") : SelDMuntFormat);
    m_model->setColumns(columns);
    // Widths of columns 6 to 15 per case; 0 hides a column, -1 stretches it. A width of 1
    // keeps the column out of sight as well.
    using Row = std::array<int, 10>;
    Row widths = {0, 0, 90, 80, 300, -1, 90, 90, 0, 1};
    if (CurrViewLevel == TViewLevel::vlOverview && !SelSoortdoc.isEmpty()) {
        if (SelSoortdoc == QLatin1String("A") || SelSoortdoc == QLatin1String("V"))
            widths = {0, 0, 90, 0, 300, -1, 90, 90, 32, 1};
        else if (SelSoortdoc == QLatin1String("F"))
            widths = {100, 100, 0, 0, 0, -1, 0, 0, 0, 100};
        else if (SelSoortdoc == QLatin1String("D"))
            widths = {0, 0, 0, 0, 0, -1, 0, 0, 0, 1};
    }
    QHeaderView *header = GRIDh->horizontalHeader();
    const int fixed[] = {32, 32, 32, 80, 80, 90};
    for (int c = 0; c < 16; ++c) {
        const int w = c < 6 ? fixed[c] : widths[size_t(c - 6)];
        GRIDh->setColumnHidden(c, w == 0 || w == 1);
        if (w > 1) {
            header->setSectionResizeMode(c, QHeaderView::Interactive);
            header->resizeSection(c, w);
        }
    }
    header->setStretchLastSection(false);
    header->setSectionResizeMode(11, QHeaderView::Stretch);
}

QWidget *TKSB0000Form::BuildStatusPanels()
{
    auto *panels = new QWidget;
    panels->setObjectName(QStringLiteral("PANELstatus"));
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *panel, *value, *caption, *hint;
    } defs[] = {
        {"PANELstatuspeppol", "LBLstatuspeppol", "PEPPOL documenten (A/V)",
         "Aantal niet verwerkte documenten in de PEPPOL wachtlijst (Aankoop/Verkoop)"},
        {"PANELstatusScan", "LBLstatusScan", "Documenten zonder Doc.nr", "Aantal documenten zonder definitief documentnummer"},
        {"PANELstatus0", "LBLstatus0", "Nieuwe Documenten", "Aantal nieuwe documenten"},
        {"PANELstatus1", "LBLstatus1", "Voorlopig geboekte Documenten", "Aantal voorlopig geboekte documenten"},
        {"PANELstatus2", "LBLstatus2", "Definitief Geboekte Documenten", "Aantal definitief geboekte documenten"},
    };
    QLabel **values[] = {&LBLstatuspeppol, &LBLstatusScan, &LBLstatus0, &LBLstatus1, &LBLstatus2};
    int i = 0;
    for (const auto &d : defs) {
        auto *frame = new QFrame(panels);
        frame->setObjectName(QLatin1String(d.panel));
        frame->setFrameShape(QFrame::StyledPanel);
        auto *box = new QHBoxLayout(frame);
        auto *caption = new QLabel(QString::fromUtf8(d.caption), frame);
        auto *value = new QLabel(QStringLiteral("0/0"), frame);
        value->setObjectName(QLatin1String(d.value));
        for (QWidget *w : {static_cast<QWidget *>(frame), static_cast<QWidget *>(caption), static_cast<QWidget *>(value)}) {
            w->setToolTip(QString::fromUtf8(d.hint));
            w->setProperty("statusPanel", QLatin1String(d.panel));
            w->installEventFilter(this);
        }
        if (i == 0) {
            auto *peppol = new QPushButton(frame);
            peppol->setObjectName(QStringLiteral("BTN2dospeppol"));
            peppol->setIcon(QIcon(QStringLiteral(":/ksb/icons/globalnetwork.svg")));
            peppol->setIconSize(QSize(20, 20));
            peppol->setFlat(true);
            Commands.insert(QStringLiteral("BTN2dospeppol"), peppol);
            box->addWidget(peppol);
        }
        box->addWidget(caption);
        box->addStretch(1);
        box->addWidget(value);
        *values[i++] = value;
        row->addWidget(frame, 1);
    }
    return panels;
}

void TKSB0000Form::StatusPanelDoubleClicked(const QString &panel)
{
    ResetDocSelection();
    if (panel == QLatin1String("PANELstatus0") || panel == QLatin1String("PANELstatuspeppol"))
        RBstatus_0->setChecked(true);
    else if (panel == QLatin1String("PANELstatus1"))
        RBstatus_1->setChecked(true);
    else if (panel == QLatin1String("PANELstatus2"))
        RBstatus_2->setChecked(true);
    else if (panel == QLatin1String("PANELstatusScan"))
        RBscan2->setChecked(true);
    ReadDocuments(-1, false);
}

bool TKSB0000Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->property("statusPanel").isValid()) {
        const QString panel = watched->property("statusPanel").toString();
        ksb::session::runReportingFailure([this, panel] { StatusPanelDoubleClicked(panel); }, this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
