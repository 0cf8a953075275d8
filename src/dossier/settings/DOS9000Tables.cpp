// The pages of the dossier parameters window that change the server at once: the
// reference tables (salutations, extra fields, payment terms, address groups, upload
// categories), external access and the bookkeeping password.
#include "DOS9000.h"
#include "FontSize.h"
#include "DOS9060.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QVariantAnimation>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::dossiersettings;
using ksb::memtable::TableColumn;
using ksb::ui::Presenter;

namespace {

constexpr auto kCenter = Qt::AlignCenter;

QVBoxLayout *tablePage(QWidget *page, const QString &title)
{
    auto *v = new QVBoxLayout(page);
    auto *caption = new QLabel(title, page);
    QFont f = caption->font();
    f.setBold(true);
    f = ksb::ui::enlargedFont(f, 1.2);
    caption->setFont(f);
    v->addWidget(caption);
    return v;
}

// The access list shows levels by their names and the mandatary flag as "Ja" or "Neen".
class AccessNames : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (role != Qt::DisplayRole)
            return v;
        if (index.column() == 2 || index.column() == 3) {
            bool ok = false;
            const int level = v.toString().toInt(&ok);
            const QStringList names = TDOS9060Form::LevelNames();
            return ok && level >= 0 && level < names.size() ? names.at(level) : QString();
        }
        if (index.column() == 4)
            return v.toString().trimmed() == QLatin1String("J") ? QStringLiteral("Ja") : QStringLiteral("Neen");
        return v;
    }
};

bool confirmed(QWidget *owner, int caption = 9, const QList<int> &ids = {5}, const QString &text = {})
{
    return MsgQuestion(caption, ids, text, owner) == 6;
}

// A dialog of one text field in a group without title; the typed text on OK.
std::optional<QString> askText(QWidget *owner, const QString &title, const QString &group, const QString &field,
                               const QString &label, const QString &value, int length)
{
    TEditParamsForm d(owner, title);
    d.SetBounds(350, 150, 5);
    d.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    d.CreateGroup(group, QString());
    d.AddStringParam(group, field, label, 150, value, length);
    if (Presenter::instance().exec(&d) != QDialog::Accepted)
        return std::nullopt;
    return d.GetValue(group, field).AsString();
}

} // namespace

// ---- pages ----

QWidget *TDOS9000Form::AansprekingPage()
{
    auto *page = named(new QWidget, "TABaansprekingen");
    auto *v = tablePage(page, QStringLiteral("Aansprekingen"));
    v->addWidget(TableButtons(page, "BTNaans"));
    GRIDaans = settingsGrid(page, "GRIDaans", &m_dm->CDSaans,
                            {{QStringLiteral("NR"), QStringLiteral("Nr"), kCenter}, {QStringLiteral("OMS"), QStringLiteral("Omschrijving")}}, 1);
    v->addWidget(GRIDaans, 1);
    return page;
}

QWidget *TDOS9000Form::ExtraPage()
{
    auto *page = named(new QWidget, "TABextravelden");
    auto *v = tablePage(page, QStringLiteral("Extra velden"));
    auto *row = new QHBoxLayout;
    CBextra = named(new QComboBox(page), "CBextra");
    CBextra->addItems({QStringLiteral("Adressen"), QStringLiteral("Contacten")});
    CBextra->setCurrentIndex(0);
    row->addWidget(CBextra);
    row->addWidget(TableButtons(page, "BTNextra"), 1);
    v->addLayout(row);
    GRIDextra = settingsGrid(page, "GRIDextra", &CDSextra,
                             {{QStringLiteral("VOLGNR"), QStringLiteral("Nr"), kCenter}, {QStringLiteral("OMS1"), QStringLiteral("Veld")}}, 1);
    v->addWidget(GRIDextra, 1);
    connect(CBextra, &QComboBox::currentIndexChanged, this, [this] { LoadExtra(); });
    return page;
}

QWidget *TDOS9000Form::BetvwPage()
{
    auto *page = named(new QWidget, "TABbetvw");
    auto *v = tablePage(page, QStringLiteral("Betalingsvoorwaarden"));
    auto *row = new QHBoxLayout;
    EDbetvw = named(new QLineEdit(page), "EDbetvw");
    ksb::ui::keepEnter(EDbetvw);
    BTNzoek = textButton(page, "BTNzoek", QStringLiteral("Zoek (F5)"), [this] { ZoekBetvw(); });
    row->addWidget(new QLabel(QStringLiteral("Zoek :"), page));
    row->addWidget(EDbetvw, 1);
    row->addWidget(BTNzoek);
    row->addWidget(TableButtons(page, "BTNbetvw"));
    v->addLayout(row);
    connect(EDbetvw, &QLineEdit::returnPressed, this, [this] { ksb::session::runReportingFailure([this] { ZoekBetvw(); }, this); });
    GRIDbetvw = settingsGrid(page, "GRIDbetvw", &m_dm->CDSbv,
                             {{QStringLiteral("nr"), QStringLiteral("Nr"), kCenter},
                              {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                              {QStringLiteral("dagen"), QStringLiteral("Dagen"), kCenter},
                              {QStringLiteral("mf"), QStringLiteral("M/F"), kCenter}},
                             1);
    v->addWidget(GRIDbetvw, 1);
    return page;
}

QWidget *TDOS9000Form::GroepenPage()
{
    auto *page = named(new QWidget, "TABextraadressen");
    auto *v = tablePage(page, QStringLiteral("Adresgroepen"));
    v->addWidget(TableButtons(page, "BTNsa"));
    auto *row = new QHBoxLayout;
    GRIDsa = settingsGrid(page, "GRIDsa", &m_dm->CDSsa, {{QStringLiteral("oms"), QStringLiteral("Omschrijving")}}, 0);
    row->addWidget(GRIDsa, 1);
    auto *detail = new QWidget(page);
    auto *d = new QVBoxLayout(detail);
    RECTtitel = named(new QWidget(detail), "RECTtitel");
    RECTtitel->setAutoFillBackground(true);
    ColorAni = new QVariantAnimation(RECTtitel);
    ColorAni->setDuration(300);
    connect(ColorAni, &QVariantAnimation::valueChanged, RECTtitel, [this](const QVariant &value) {
        QPalette p = RECTtitel->palette();
        p.setColor(QPalette::Window, value.value<QColor>());
        RECTtitel->setPalette(p);
    });
    auto *t = new QHBoxLayout(RECTtitel);
    LBLTitel = named(new QLabel(RECTtitel), "LBLTitel");
    QFont f = LBLTitel->font();
    f.setBold(true);
    LBLTitel->setFont(f);
    t->addWidget(LBLTitel);
    d->addWidget(RECTtitel);
    auto *form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        LBLbijk[i] = new QLabel(detail);
        LBLbijk[i]->setObjectName(QStringLiteral("LBLbijk%1").arg(i + 1));
        form->addRow(QStringLiteral("Bijkomend veld %1 :").arg(i + 1), LBLbijk[i]);
    }
    LBLprofiel = named(new QLabel(detail), "LBLprofiel");
    form->addRow(QStringLiteral("Profiel bij toevoegen adres :"), LBLprofiel);
    d->addLayout(form);
    CHaans = named(new QCheckBox(QStringLiteral("Aansprekingen gebruiken"), detail), "CHaans");
    CHaans->setEnabled(false);
    d->addWidget(CHaans);
    d->addStretch(1);
    detail->setFixedWidth(300);
    row->addWidget(detail);
    v->addLayout(row, 1);
    connect(GRIDsa->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowGroupDetail(); });
    const bool dialog = ksb::session::addressGroupDialog().installed();
    for (const char *name : {"BTNsa_Insert", "BTNsa_edit"})
        if (auto *b = page->findChild<QPushButton *>(QLatin1String(name)))
            b->setEnabled(dialog);
    return page;
}

QWidget *TDOS9000Form::CategoriePage()
{
    auto *page = named(new QWidget, "TABcatDos");
    auto *v = tablePage(page, QStringLiteral("Uploadcategorieën Adressen"));
    v->addWidget(TableButtons(page, "BTNcat"));
    LBcat = named(new QListWidget(page), "LBcat");
    v->addWidget(LBcat, 1);
    return page;
}

QWidget *TDOS9000Form::ExternPage()
{
    auto *page = named(new QWidget, "TabExterneToegang");
    auto *v = tablePage(page, QStringLiteral("Externe Toegang"));
    v->addWidget(TableButtons(page, "BTNextacc"));
    BTNextacc_Insert = page->findChild<QPushButton *>(QStringLiteral("BTNextacc_Insert"));
    BTNextacc_edit = page->findChild<QPushButton *>(QStringLiteral("BTNextacc_edit"));
    BTNextacc_delete = page->findChild<QPushButton *>(QStringLiteral("BTNextacc_delete"));
    GRIDextacc = settingsGrid(page, "GRIDextacc", &CDSextacc,
                              {{QStringLiteral("CLID"), QStringLiteral("Klant.Id")},
                               {QStringLiteral("NAME"), QStringLiteral("Toegang verleend aan")},
                               {QStringLiteral("KSBLEVEL"), QStringLiteral("KSB toegang"), kCenter},
                               {QStringLiteral("COMLEVEL"), QStringLiteral("COM toegang"), kCenter},
                               {QStringLiteral("MANDATARIS"), QStringLiteral("Mandataris"), kCenter}},
                              1);
    auto *names = new AccessNames(GRIDextacc);
    QAbstractItemModel *source = GRIDextacc->model();
    names->setSourceModel(source);
    QItemSelectionModel *oldSelection = GRIDextacc->selectionModel();
    GRIDextacc->setModel(names);
    delete oldSelection;
    GRIDextacc->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(GRIDextacc->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &row) {
        if (row.isValid() && CDSextacc.Active() && row.row() + 1 != CDSextacc.RecNo())
            CDSextacc.SetRecNo(row.row() + 1);
    });
    v->addWidget(GRIDextacc, 1);
    return page;
}

QWidget *TDOS9000Form::BeveiligingPage()
{
    auto *page = named(new QWidget, "TABbeveiliging");
    auto *v = tablePage(page, QStringLiteral("Beveiliging"));
    const auto group = [&](const char *name, const QString &check, QCheckBox *&box, const char *boxName, QLineEdit *&oud,
                           const char *oudName, QLineEdit *&nieuw, const char *nieuwName, QLineEdit *&herh,
                           const char *herhName) {
        auto *g = named(new QGroupBox(page), name);
        auto *f = new QFormLayout(g);
        box = named(new QCheckBox(check, g), boxName);
        f->addRow(box);
        const auto pass = [g](const char *n) {
            auto *e = named(new QLineEdit(g), n);
            e->setEchoMode(QLineEdit::Password);
            return e;
        };
        oud = pass(oudName);
        nieuw = pass(nieuwName);
        herh = pass(herhName);
        f->addRow(QStringLiteral("Oud Paswoord :"), oud);
        f->addRow(QStringLiteral("Nieuw Paswoord :"), nieuw);
        f->addRow(QStringLiteral("Herhaal Paswoord :"), herh);
        v->addWidget(g);
        return g;
    };
    group("GBbeveiligenKSB", QStringLiteral("Passwoord gebruiken voor de Boekhouding"), CHbeveiligenKSB, "CHbeveiligenKSB",
          EDOudPassKSB, "EDOudPassKSB", EDnieuwpassKSB, "EDnieuwpassKSB", EDherhPassKSB, "EDherhPassKSB");
    QGroupBox *com = group("GBbeveiligenCOM", QStringLiteral("Passwoord gebruiken voor het Commercieel pakket"), CHbeveiligenCOM,
                           "CHbeveiligenCOM", EDOudPassCOM, "EDOudPassCOM", EDnieuwpassCOM, "EDnieuwpassCOM", EDherhPassCOM,
                           "EDherhPassCOM");
    com->setEnabled(false);
    v->addStretch(1);
    return page;
}

// ---- loading ----

void TDOS9000Form::LoadExtra()
{
    const QString kind = CBextra->currentIndex() == 1 ? QStringLiteral("C") : QStringLiteral("K");
    readDossierTable(m_dm, CDSextra, QStringLiteral("DOSADRBIJK"), QStringLiteral("KL='%1'").arg(kind), QStringLiteral("VOLGNR"));
    placeRow(GRIDextra, CDSextra, -1);
}

void TDOS9000Form::ZoekBetvw()
{
    auto &bv = m_dm->CDSbv;
    const int at = bv.Active() ? bv.RecNo() : -1;
    EDbetvw->setText(MakeSearchPattern(EDbetvw->text(), false));
    if (!m_dm->LoadDOSbv()) {
        MsgError(0, {}, QStringLiteral("Fout tijdens het inlezen van de betalingsvoorwaarden"), this);
        return;
    }
    // The pattern is a value compared with LIKE, never part of a filter's text.
    const QString pattern = EDbetvw->text().toUpper();
    bv.SetFilter([pattern](const ksb::memtable::TFDMemTable &t) {
        return ksb::memtable::LikeMatch(t.FieldByName(QStringLiteral("OMS")).AsString().toUpper(), pattern);
    });
    bv.SetFiltered(true);
    placeRow(GRIDbetvw, bv, at > 0 ? at : -1);
}

void TDOS9000Form::LoadCategories()
{
    m_dm->LoadDOSfcat();
    SLCat.clear();
    LBcat->clear();
    for (const auto &cat : m_dm->DOSFCATList) {
        SLCat.insert(LBcat->count(), cat->Volgnr);
        LBcat->addItem(cat->Oms);
    }
}

void TDOS9000Form::LoadExtAcc()
{
    CDSextacc.Close();
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> r;
        auto sets = proxy.S_GetExtAccList(r);
        auto *rows = r && r->IsSuccess && sets ? sets->GetDataSet(QStringLiteral("EXTACC")) : nullptr;
        if (!rows) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het verkrijgen van de lijst met externe gebruikers!"), r.get(), this);
            return;
        }
        CDSextacc.AppendData(std::move(*rows));
        placeRow(GRIDextacc, CDSextacc, -1);
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
}

void TDOS9000Form::ShowGroupDetail()
{
    LBLTitel->clear();
    for (QLabel *l : LBLbijk)
        l->clear();
    LBLprofiel->clear();
    CHaans->setChecked(false);
    const auto &sa = m_dm->CDSsa;
    if (!sa.Active() || sa.RecNo() <= 0 || sa.IsEmpty())
        return;
    const auto text = [&sa](const char *name) { return sa.FieldByName(QLatin1String(name)).AsString().trimmed(); };
    LBLTitel->setText(text("oms"));
    const char *const extra[] = {"bijkoms1", "bijkoms2", "bijkoms3", "bijkoms4", "bijkoms5"};
    for (int i = 0; i < 5; ++i)
        LBLbijk[i]->setText(text(extra[i]));
    LBLprofiel->setText(text("profnr"));
    CHaans->setChecked(text("aans") == QLatin1String("J"));
    // The title's fill moves from its colour to the group's; a new row starts from where
    // the fill stands.
    ColorAni->stop();
    ColorAni->setStartValue(RECTtitel->palette().color(QPalette::Window));
    ColorAni->setEndValue(QColor::fromRgb(QRgb(sa.FieldByName(QStringLiteral("SCOLOR")).AsInteger()) & 0xFFFFFFu));
    ColorAni->start();
}

// ---- the popup menu and the page buttons ----

void TDOS9000Form::Toevoegen()
{
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    switch (TBC->currentIndex()) {
    case pgAanspreking: {
        const auto text = askText(this, QStringLiteral("Aanspreking Toevoegen"), QStringLiteral("aanspreking"),
                                  QStringLiteral("aanspreking"), QStringLiteral("Aanspreking :"), QString(), 0);
        if (!text)
            return;
        const auto r = proxy.D_AANS_InsertUpdateDelete(QStringLiteral("I"), *text, -1);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het toevoegen van de aanspreking!"), r.get(), this);
        RefreshPage(pgAanspreking, false);
        return;
    }
    case pgExtra: {
        TEditParamsForm d(this, QStringLiteral("Extra Veld Toevoegen"));
        d.SetBounds(490, 150, 5);
        d.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
        d.CreateGroup(QStringLiteral("group"), QString());
        d.AddStringParam(QStringLiteral("group"), QStringLiteral("omschrijving"), QStringLiteral("Omschrijving :"), 300, QString(), 30);
        d.AddNumberParam(QStringLiteral("group"), QStringLiteral("lengte"), QStringLiteral("Lengte :"), 50, 1, 0, 255, 0, QString());
        const bool ok = Presenter::instance().exec(&d) == QDialog::Accepted;
        activateWindow();
        raise();
        if (!ok)
            return;
        const QString kind = CBextra->currentIndex() == 1 ? QStringLiteral("C") : QStringLiteral("K");
        try {
            const auto r = proxy.D_DOSADRBIJK_Insert(kind, d.GetValue({}, QStringLiteral("omschrijving")).AsString().trimmed(),
                                                     QString(), int(d.GetValue({}, QStringLiteral("lengte")).AsExtended()));
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het toevoegen van Extra Veld!"), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, ksb::session::failureText(e), this);
        }
        LoadExtra();
        return;
    }
    case pgBetvw: {
        TEditParamsForm d(this, QStringLiteral("Betalingsvoorwaarde Toevoegen"));
        d.SetBounds(500, 150, 5);
        d.ChangeStyleLookupGroup(QStringLiteral("groupboxstyle"));
        d.CreateGroup(QStringLiteral("details"), QStringLiteral("Details"));
        d.AddNumberParam(QStringLiteral("details"), QStringLiteral("dagen"), QStringLiteral("Aantal Dagen :"), 50, 0, 0, 365, 0, QString());
        d.AddComboboxParam(QStringLiteral("details"), QStringLiteral("startdatum"), QStringLiteral("Startdatum :"), 150, 0,
                           {QStringLiteral("Factuurdatum"), QStringLiteral("Eerste Dag v/d Maand")});
        d.CreateGroup(QStringLiteral("taal"), QStringLiteral("Omschrijving per taal"));
        for (int i = 1; i <= 10; ++i)
            d.AddStringParam(QStringLiteral("taal"), QStringLiteral("taal%1").arg(i), QStringLiteral("Taal %1 :").arg(i), 200, QString(), 30);
        const bool ok = Presenter::instance().exec(&d) == QDialog::Accepted;
        activateWindow();
        raise();
        if (!ok)
            return;
        auto bv = ksb::datasnap::makeRecord<TBV>();
        bv->NR = -1;
        bv->OMS = d.GetValue({}, QStringLiteral("taal1")).AsString();
        if (bv->OMS.isEmpty())
            bv->OMS = QStringLiteral("Betalingsvoorwaarde (nieuw)");
        QString *const others[] = {&bv->OMS2, &bv->OMS3, &bv->OMS4, &bv->OMS5, &bv->OMS6,
                                   &bv->OMS7, &bv->OMS8, &bv->OMS9, &bv->OMS10};
        for (int i = 0; i < 9; ++i)
            *others[i] = d.GetValue({}, QStringLiteral("taal%1").arg(i + 2)).AsString();
        bv->MF = d.GetValue({}, QStringLiteral("startdatum")).AsInteger() == 1 ? QStringLiteral("M") : QStringLiteral("F");
        bv->Dagen = int(d.GetValue({}, QStringLiteral("dagen")).AsExtended());
        try {
            const auto r = proxy.D_BV_InsertUpdate(QStringLiteral("I"), bv.get());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het toevoegen van nieuwe Betalingsvoorwaarde!"), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, ksb::session::failureText(e), this);
        }
        ZoekBetvw();
        return;
    }
    case pgGroepen: {
        if (!ksb::session::addressGroupDialog().installed())
            return;
        auto empty = ksb::datasnap::makeRecord<TSA>();
        const auto sa = ksb::session::addressGroupDialog().Edit(this, *empty);
        if (!sa)
            return;
        const auto r = proxy.D_DOSSA_InsertUpdate(QStringLiteral("I"), sa.get());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon groep niet toevoegen."), r.get(), this);
        RefreshPage(pgGroepen, false);
        return;
    }
    case pgCategorie: {
        const auto text = askText(this, QStringLiteral("Categorie Toevoegen"), QStringLiteral("cat"), QStringLiteral("cat"),
                                  QStringLiteral("Categorie : "), QString(), 80);
        if (!text)
            return;
        const auto r = proxy.D_ADRFCAT_Insert(*text);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het toevoegen van de categorie."), r.get(), this);
        LoadCategories();
        return;
    }
    case pgExtern:
        ExtAccDialog(false);
        return;
    default:
        return;
    }
}

void TDOS9000Form::Wijzigen()
{
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    switch (TBC->currentIndex()) {
    case pgAanspreking: {
        if (!onRow(m_dm->CDSaans))
            return;
        const int nr = m_dm->CDSaans.FieldByName(QStringLiteral("NR")).AsInteger();
        const auto text = askText(this, QStringLiteral("Aanspreking Wijzigen"), QStringLiteral("aanspreking"),
                                  QStringLiteral("aanspreking"), QStringLiteral("Aanspreking :"),
                                  m_dm->CDSaans.FieldByName(QStringLiteral("OMS")).AsString().trimmed(), 30);
        if (!text)
            return;
        const auto r = proxy.D_AANS_InsertUpdateDelete(QStringLiteral("U"), *text, nr);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het wijzigen van de aanspreking."), r.get(), this);
        RefreshPage(pgAanspreking, false);
        return;
    }
    case pgExtra: {
        if (!onRow(CDSextra))
            return;
        const int nr = CDSextra.FieldByName(QStringLiteral("VOLGNR")).AsInteger();
        TEditParamsForm d(this, QStringLiteral("Extra Veld Wijzigen"));
        d.SetBounds(490, 150, 5);
        d.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
        d.CreateGroup(QStringLiteral("group"), QString());
        d.AddStringParam(QStringLiteral("group"), QStringLiteral("omschrijving"), QStringLiteral("Omschrijving :"), 300,
                         CDSextra.FieldByName(QStringLiteral("OMS1")).AsString().trimmed(), 30);
        if (Presenter::instance().exec(&d) != QDialog::Accepted)
            return;
        const QString kind = CBextra->currentIndex() == 1 ? QStringLiteral("C") : QStringLiteral("K");
        try {
            const auto r = proxy.D_DOSADRBIJK_Update(kind, d.GetValue({}, QStringLiteral("omschrijving")).AsString().trimmed(), nr);
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het wijzigen van Extra Veld!"), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, ksb::session::failureText(e), this);
        }
        LoadExtra();
        return;
    }
    case pgBetvw: {
        if (!onRow(m_dm->CDSbv))
            return;
        auto bv = ksb::datasnap::makeRecord<TBV>();
        bv->ReadFromDS(m_dm->CDSbv);
        TEditParamsForm d(this, QStringLiteral("Betalingsvoorwaarde Wijzigen"));
        d.SetBounds(500, 150, 5);
        d.ChangeStyleLookupGroup(QStringLiteral("groupboxstyle"));
        d.CreateGroup(QStringLiteral("details"), QStringLiteral("Details"));
        d.AddNumberParam(QStringLiteral("details"), QStringLiteral("dagen"), QStringLiteral("Aantal Dagen :"), 50, bv->Dagen, 0,
                         365, 0, QString());
        d.AddComboboxParam(QStringLiteral("details"), QStringLiteral("startdatum"), QStringLiteral("Startdatum :"), 150,
                           bv->MF.trimmed() == QLatin1String("F") ? 0 : 1,
                           {QStringLiteral("Factuurdatum"), QStringLiteral("Einde Maand")});
        d.CreateGroup(QStringLiteral("taal"), QStringLiteral("Omschrijving per taal"));
        QString *const texts[] = {&bv->OMS,  &bv->OMS2, &bv->OMS3, &bv->OMS4, &bv->OMS5,
                                  &bv->OMS6, &bv->OMS7, &bv->OMS8, &bv->OMS9, &bv->OMS10};
        for (int i = 0; i < 10; ++i)
            d.AddStringParam(QStringLiteral("taal"), QStringLiteral("taal%1").arg(i + 1), QStringLiteral("Taal %1 :").arg(i + 1),
                             200, *texts[i], 0);
        const bool ok = Presenter::instance().exec(&d) == QDialog::Accepted;
        activateWindow();
        raise();
        if (!ok)
            return;
        for (int i = 0; i < 10; ++i)
            *texts[i] = d.GetValue({}, QStringLiteral("taal%1").arg(i + 1)).AsString();
        bv->MF = d.GetValue({}, QStringLiteral("startdatum")).AsInteger() == 0 ? QStringLiteral("F") : QStringLiteral("M");
        bv->Dagen = int(d.GetValue({}, QStringLiteral("dagen")).AsExtended());
        try {
            const auto r = proxy.D_BV_InsertUpdate(QStringLiteral("U"), bv.get());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het wijzigen van de Betalingsvoorwaarde!"), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, ksb::session::failureText(e), this);
        }
        ZoekBetvw();
        return;
    }
    case pgGroepen: {
        if (!onRow(m_dm->CDSsa) || !ksb::session::addressGroupDialog().installed())
            return;
        auto current = ksb::datasnap::makeRecord<TSA>();
        current->ReadFromDS(m_dm->CDSsa);
        const auto sa = ksb::session::addressGroupDialog().Edit(this, *current);
        if (!sa)
            return;
        const auto r = proxy.D_DOSSA_InsertUpdate(QStringLiteral("U"), sa.get());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : tijdens het wijzigen van Adresgroep"), r.get(), this);
        RefreshPage(pgGroepen, false);
        return;
    }
    case pgCategorie: {
        const int at = LBcat->currentRow();
        if (at < 0)
            return;
        const auto text = askText(this, QStringLiteral("Categorie Wijzigen"), QStringLiteral("cat"), QStringLiteral("cat"),
                                  QStringLiteral("Categorie : "), LBcat->item(at)->text().trimmed(), 80);
        if (!text)
            return;
        const auto r = proxy.D_ADRFCAT_Wijzig(SLCat.value(at), *text);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het wijzigen van de categorie."), r.get(), this);
        LoadCategories();
        return;
    }
    case pgExtern:
        ExtAccDialog(true);
        return;
    default:
        return;
    }
}

void TDOS9000Form::Verwijderen()
{
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    switch (TBC->currentIndex()) {
    case pgAanspreking: {
        if (!onRow(m_dm->CDSaans) || !confirmed(this))
            return;
        const auto r = proxy.D_AANS_InsertUpdateDelete(QStringLiteral("D"),
                                                       m_dm->CDSaans.FieldByName(QStringLiteral("OMS")).AsString().trimmed(),
                                                       m_dm->CDSaans.FieldByName(QStringLiteral("NR")).AsInteger());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het verwijderen van de aanspreking!"), r.get(), this);
        RefreshPage(pgAanspreking, false);
        return;
    }
    case pgExtra: {
        if (!onRow(CDSextra) || !confirmed(this))
            return;
        const QString kind = CBextra->currentIndex() == 1 ? QStringLiteral("C") : QStringLiteral("K");
        try {
            const auto r = proxy.D_DOSADRBIJK_Delete(kind, CDSextra.FieldByName(QStringLiteral("VOLGNR")).AsInteger());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het verwijderen van Extra Veld!"), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, ksb::session::failureText(e), this);
        }
        LoadExtra();
        return;
    }
    case pgBetvw: {
        if (!onRow(m_dm->CDSbv) || !confirmed(this))
            return;
        try {
            const auto r = proxy.D_BV_Delete(m_dm->CDSbv.FieldByName(QStringLiteral("nr")).AsInteger(),
                                             m_dm->CDSbv.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het verwijderen van de Betalingsvoorwaarde!"), r.get(), this);
        } catch (const std::exception &e) {
            MsgError(0, {}, ksb::session::failureText(e), this);
        }
        ZoekBetvw();
        return;
    }
    case pgGroepen: {
        if (!onRow(m_dm->CDSsa)
            || !confirmed(this, 5, {9}, QStringLiteral("Ben je zeker dat je deze groep wilt verwijderen?")))
            return;
        const auto r = proxy.D_DOSSA_Delete(m_dm->CDSsa.FieldByName(QStringLiteral("AFK")).AsString());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het verwijderen van groep."), r.get(), this);
        RefreshPage(pgGroepen, false);
        return;
    }
    case pgCategorie: {
        const int at = LBcat->currentRow();
        if (!confirmed(this))
            return;
        // The first category is the dossier's default one and stays.
        if (at > 0) {
            const auto r = proxy.D_ADRFCAT_Delete(SLCat.value(at));
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het verwijderen van de categorie."), r.get(), this);
        }
        LoadCategories();
        return;
    }
    case pgExtern: {
        if (!onRow(CDSextacc) || !confirmed(this))
            return;
        const auto r = proxy.S_DeleteExtAcc(CDSextacc.FieldByName(QStringLiteral("CLID")).AsInteger());
        if (r && r->IsSuccess)
            LoadExtAcc();
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het verwijderen van de externe toegang!"), r.get(), this);
        return;
    }
    default:
        return;
    }
}

void TDOS9000Form::ExtAccDialog(bool edit)
{
    if (edit && !onRow(CDSextacc))
        return;
    TDOS9060Form dialog(this);
    if (edit)
        dialog.Inlezen(CDSextacc);
    if (Presenter::instance().exec(&dialog) != 1)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    const int who = edit ? CDSextacc.FieldByName(QStringLiteral("CLID")).AsInteger() : dialog.EDklantID->text().toInt();
    const auto r = edit ? proxy.S_Beheer_Wijzigen(who, ClientVar::DossierID, dialog.CBksblvl->currentIndex(),
                                                  dialog.CBcomlvl->currentIndex(), dialog.CHmandataris->isChecked())
                        : proxy.S_Beheer_Toevoegen(who, ClientVar::DossierID, dialog.CBksblvl->currentIndex(),
                                                   dialog.CBcomlvl->currentIndex(), dialog.CHmandataris->isChecked());
    if (r && r->IsSuccess)
        LoadExtAcc();
    else
        MsgErrorEx(0, {},
                   edit ? QStringLiteral("FOUT : Tijdens het Wijzigen van de externe toegang!")
                        : QStringLiteral("FOUT : Tijdens het Toevoegen van de externe toegang!"),
                   r.get(), this);
}

void TDOS9000Form::ChangePassword()
{
    const bool on = CHbeveiligenKSB->isChecked();
    if (on && EDnieuwpassKSB->text() != EDherhPassKSB->text()) {
        MsgError(0, {}, QStringLiteral("De paswoorden komen niet overeen"), this);
        return;
    }
    if (on && EDnieuwpassKSB->text().isEmpty()) {
        MsgError(0, {}, QStringLiteral("Het nieuwe paswoord mag niet leeg zijn"), this);
        return;
    }
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        const QString klant = QString::number(ClientVar::KlantID);
        const auto r = proxy.S_Dossiers_ChangePW(QStringLiteral("KSB"), BooleanToJN(on), MD5Hex(klant, EDOudPassKSB->text()),
                                                 MD5Hex(klant, EDnieuwpassKSB->text()));
        if (!r || !r->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Tijdens het wijzigen van het paswoord!"), r.get(), this);
            return;
        }
        // The commercial module's flag stays as it was.
        const QString was = ClientVar::DossierPWReq.left(1).toUpper();
        const bool commercial = was == QLatin1String("C") || was == QLatin1String("J");
        ClientVar::DossierPWReq = on ? (commercial ? QStringLiteral("J") : QStringLiteral("B"))
                                     : (commercial ? QStringLiteral("C") : QStringLiteral("N"));
        for (QLineEdit *e : {EDOudPassKSB, EDnieuwpassKSB, EDherhPassKSB})
            e->clear();
        MsgSuccess(0, {}, QStringLiteral("Het paswoord is gewijzigd."), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::session::failureText(e), this);
    }
}
