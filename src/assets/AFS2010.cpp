#include "AFS2010.h"
#include "AssetFields.h"
#include "AssetsKit.h"

#include "AFS500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;

namespace {

QString assetText(const TFDMemTable &t, const char *field)
{
    return t.FieldByName(QLatin1String(field)).AsString();
}

double assetNumber(const TFDMemTable &t, const char *field)
{
    const auto &f = t.FieldByName(QLatin1String(field));
    return f.IsNull() ? 0 : f.AsFloat();
}

QLabel *heading(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("LBLomsinv"));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton *dialogButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

// The bottom of both dialogs: the check's lines, "Controleer (F9)", "Ok" and "Annuleren".
QPlainTextEdit *checkPane(QDialog *d, QVBoxLayout *v, QPushButton *&check, QPushButton *&ok, QPushButton *&cancel)
{
    auto *memo = new QPlainTextEdit(d);
    memo->setObjectName(QStringLiteral("MEMOctrl"));
    memo->setReadOnly(true);
    memo->setMaximumHeight(80);
    v->addWidget(memo);
    auto *h = new QHBoxLayout;
    check = dialogButton(d, "BTNcheck", QStringLiteral("Controleer (F9)"));
    ok = dialogButton(d, "BTNok", QStringLiteral("Ok"));
    cancel = dialogButton(d, "BTNcancel", QStringLiteral("Annuleren"));
    h->addWidget(check);
    h->addStretch(1);
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return memo;
}

// The stored state when the box was left as it opened, else "J" or "N".
QString depreciationState(const QCheckBox *box, const QString &stored, bool touched)
{
    if (!touched && stored == QLatin1String("X"))
        return stored;
    return BooleanToJN(box->isChecked());
}

} // namespace

TAFS2010Form::TAFS2010Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS2010Form"));
    setWindowTitle(QStringLiteral("Investering Wijzigen"));
    CurrAFSh = ksb::datasnap::makeRecord<TAFSh>();
    auto *v = new QVBoxLayout(this);
    LBLomsinv = heading(this);
    v->addWidget(LBLomsinv);
    TC = new QTabWidget(this);
    TC->setObjectName(QStringLiteral("TC"));
    TC->setTabPosition(QTabWidget::South);
    TIbasis = new QWidget;
    TIbasis->setObjectName(QStringLiteral("TIbasis"));
    auto *form = new QFormLayout(TIbasis);
    CBniv1 = new QComboBox(TIbasis);
    CBniv1->setObjectName(QStringLiteral("CBniv1"));
    CBniv2 = new QComboBox(TIbasis);
    CBniv2->setObjectName(QStringLiteral("CBniv2"));
    EDoms = new QLineEdit(TIbasis);
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDoms->setMaxLength(80);
    MEMOcomm = new QPlainTextEdit(TIbasis);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    EDdatumaank = new TQVCalendar(TIbasis);
    EDdatumaank->setObjectName(QStringLiteral("EDdatumaank"));
    EDbedrag = ksb::assets::amountEdit(TIbasis, "EDbedrag", DefaultDec);
    CHBopafschrijven = new QCheckBox(QStringLiteral("Op deze Investering zal afgeschreven worden"), TIbasis);
    CHBopafschrijven->setObjectName(QStringLiteral("CHBopafschrijven"));
    CHBopafschrijven->setChecked(true);
    form->addRow(QStringLiteral("Hoofdgroep"), CBniv1);
    form->addRow(QStringLiteral("Subgroep : "), CBniv2);
    form->addRow(QStringLiteral("Omschrijving : "), EDoms);
    form->addRow(QStringLiteral("Informatie : "), MEMOcomm);
    form->addRow(QStringLiteral("Datum Aankoop : "), EDdatumaank);
    auto *amount = new QHBoxLayout;
    amount->addWidget(EDbedrag);
    amount->addWidget(new QLabel(DefaultMuntSymbool));
    amount->addStretch(1);
    form->addRow(QStringLiteral("Bedrag investering : "), amount);
    form->addRow(CHBopafschrijven);
    TC->addTab(TIbasis, QStringLiteral("Basisgegevens"));
    TIafs = new QWidget;
    TIafs->setObjectName(QStringLiteral("TIafs"));
    F = new ksb::assets::AssetFields(
        TIafs,
        {"CornerButton3", "CornerButton4", "CornerButton5", QStringLiteral("Kan de Einddatum niet berekenen"),
         QStringLiteral("Kan het aantal maanden niet berekenen"), QStringLiteral("Kan datum niet berekenen"),
         QStringLiteral("<- Bedrag per jaar")},
        [this] { return EDdatumaank->Date(); }, [this] { return EDbedrag->FloatValue(); }, [] {});
    TC->addTab(TIafs, QStringLiteral("Gegevens Afschrijvingen"));
    v->addWidget(TC, 1);
    MEMOctrl = checkPane(this, v, BTNcheck, BTNok, BTNcancel);

    connect(CBniv1, &QComboBox::currentIndexChanged, this, [this] { CBniv1Change(); });
    connect(CBniv2, &QComboBox::currentIndexChanged, this, [this] { CBniv2Change(); });
    connect(CHBopafschrijven, &QCheckBox::toggled, this, [this] {
        m_stateTouched = true;
        ZetZichtbaarheid();
    });
    connect(F->CBmethode, &QComboBox::currentIndexChanged, this, [this] { ZetZichtbaarheid(); });
    connect(BTNcheck, &QPushButton::clicked, this, [this] { Controleer(); });
    connect(BTNok, &QPushButton::clicked, this, [this] {
        Bewaar();
        accept();
    });

    m_filling = true;
    ksb::assets::fillMainGroups(m_dm, CBniv1, SLniv1, false);
    CBniv1->setCurrentIndex(-1);
    m_filling = false;
    ZetZichtbaarheid();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(640, UserSchaal), ksb::ui::scaled(655, UserSchaal));
}

TAFS2010Form::~TAFS2010Form() = default;

void TAFS2010Form::CBniv1Change()
{
    if (m_filling)
        return;
    const int i = CBniv1->currentIndex();
    SelNiv1 = i >= 0 && i < SLniv1.size() ? SLniv1.at(i) : QString();
    m_filling = true;
    ksb::assets::fillSubGroups(m_dm, CBniv2, SLniv2, SelNiv1, false);
    CBniv2->setCurrentIndex(SLniv2.isEmpty() ? -1 : 0);
    m_filling = false;
    CBniv2Change();
}

void TAFS2010Form::CBniv2Change()
{
    if (m_filling)
        return;
    const int i = CBniv2->currentIndex();
    SelNiv2 = i >= 0 && i < SLniv2.size() ? SLniv2.at(i) : QString();
    if (CHBopafschrijven->isChecked())
        ZetGroepGegevens();
}

void TAFS2010Form::ZetGroepGegevens()
{
    if (!SelNiv1.isEmpty() && !SelNiv2.isEmpty() &&
        m_dm->Open_aTBL(QStringLiteral("AFSgroepen"), QStringLiteral("*"),
                        QStringLiteral("niv1=") + QuotedSQL(SelNiv1) + QStringLiteral(" and niv2=") + QuotedSQL(SelNiv2), QString(),
                        -1, -1) &&
        m_dm->aTBL.RecordCount() == 1) {
        m_dm->aTBL.First();
        const auto accounts = F->accounts();
        const char *fields[] = {"brs_inv", "brs_afs", "brs_kos", "brs_meer", "brs_min"};
        for (int i = 0; i < 5; ++i)
            accounts[i]->setText(m_dm->aTBL.FieldByName(QLatin1String(fields[i])).AsString().trimmed());
        F->setMethode(m_dm->aTBL.FieldByName(QStringLiteral("methode")).AsInteger());
    }
    m_dm->aTBL.Close();
    Controleer();
}

void TAFS2010Form::ZetZichtbaarheid()
{
    TC->setTabVisible(TC->indexOf(TIafs), CHBopafschrijven->isChecked());
    F->ZetZichtbaarheid();
}

void TAFS2010Form::StelIn(TFDMemTable &pCDS)
{
    try {
        LBLomsinv->setText(assetText(pCDS, "oms").trimmed());
        CurrBjnr = int(assetNumber(pCDS, "bjnr"));
        CurrVolgnr = int(assetNumber(pCDS, "volgnr"));
        CurrSoortInv = int(assetNumber(pCDS, "soortinv"));
        const QString niv1 = assetText(pCDS, "niv1").trimmed();
        CBniv1->setCurrentIndex(niv1.isEmpty() ? 0 : SLniv1.indexOf(niv1));
        CBniv1Change();
        const QString niv2 = assetText(pCDS, "niv2").trimmed();
        if (!niv2.isEmpty() && SLniv2.indexOf(niv2) != CBniv2->currentIndex()) {
            CBniv2->setCurrentIndex(SLniv2.indexOf(niv2));
        }
        EDoms->setText(assetText(pCDS, "oms").trimmed());
        MEMOcomm->setPlainText(assetText(pCDS, "comm"));
        EDdatumaank->SetDate(assetNumber(pCDS, "datumaank"));
        EDbedrag->SetFloatValue(assetNumber(pCDS, "bedrag"));
        m_opafschrijven = assetText(pCDS, "opafschrijven").trimmed();
        {
            const QSignalBlocker block(CHBopafschrijven);
            CHBopafschrijven->setChecked(JNToBoolean(m_opafschrijven));
        }
        m_stateTouched = false;
        const int methode = int(assetNumber(pCDS, "methode"));
        F->setMethode(methode);
        F->EDbedrag2->SetFloatValue(assetNumber(pCDS, "bedrag"));
        F->EDrestwaarde->SetFloatValue(assetNumber(pCDS, "restwaarde"));
        F->EDdatumstart->SetDate(assetNumber(pCDS, "datumstart"));
        if (methode == 1 || methode == 3)
            F->SBmaand_aantalmaanden->setValue(int(assetNumber(pCDS, "duurtijd")));
        else
            F->EDdag_datumeinde->SetDate(assetNumber(pCDS, "datumeinde"));
        const auto accounts = F->accounts();
        const char *fields[] = {"brs_inv", "brs_afs", "brs_kos", "brs_meer", "brs_min"};
        for (int i = 0; i < 5; ++i)
            accounts[i]->setText(assetText(pCDS, fields[i]).trimmed());
        F->CHBinvaftrek1->setChecked(JNToBoolean(assetText(pCDS, "isinvaftrek1")));
        F->EDinvaftrek1->SetFloatValue(assetNumber(pCDS, "invaftrek1"));
        F->CHBinvaftrek2->setChecked(JNToBoolean(assetText(pCDS, "isinvaftrek2")));
        F->EDinvaftrek2->SetFloatValue(assetNumber(pCDS, "invaftrek2"));
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : Niet alle velden werden correct ingevuld"), this);
    }
    ZetZichtbaarheid();
    TC->setCurrentWidget(TIbasis);
    Controleer();
}

bool TAFS2010Form::Controleer()
{
    QStringList lines;
    LocalErr = 0;
    const auto fail = [&](const char *line) {
        lines << QString::fromUtf8(line);
        ++LocalErr;
    };
    if (SelNiv1.trimmed().isEmpty())
        fail("FOUT : Geen HoofdGroep geselecteerd");
    if (SelNiv2.trimmed().isEmpty())
        fail("FOUT : Geen SubGroep geselecteerd");
    if (EDoms->text().trimmed().isEmpty())
        fail("FOUT : Geen Omschrijving ingegeven");
    if (EDbedrag->FloatValue() == 0)
        fail("FOUT : Geen Aankoopbedrag ingegeven");
    LocalErr += F->ControleerRekeningen(m_dm, lines);
    MEMOctrl->setPlainText(lines.join(u'\n'));
    return LocalErr == 0;
}

void TAFS2010Form::Bewaar()
{
    try {
        TAFSh &a = *CurrAFSh;
        a.Bjnr = CurrBjnr;
        a.Volgnr = CurrVolgnr;
        a.Niv1 = SelNiv1;
        a.Niv2 = SelNiv2;
        a.Oms = EDoms->text();
        a.DatumAank = EDdatumaank->Date();
        a.Bedrag = EDbedrag->FloatValue();
        a.OpAfschrijven = depreciationState(CHBopafschrijven, m_opafschrijven, m_stateTouched);
        a.SoortInv = CurrSoortInv;
        a.Comm = MEMOcomm->toPlainText();
        a.Methode = F->CBmethode->currentIndex();
        a.RestWaarde = F->EDrestwaarde->FloatValue();
        a.Brs_Inv = F->EDbrs_inv->text();
        a.Brs_Afs = F->EDbrs_afs->text();
        a.Brs_Kos = F->EDbrs_kos->text();
        a.Brs_Meer = F->EDbrs_meer->text();
        a.Brs_Min = F->EDbrs_min->text();
        a.DatumStart = F->EDdatumstart->Date();
        const bool perMonth = a.Methode == 1 || a.Methode == 3;
        a.DatumEinde = perMonth ? 0 : F->EDdag_datumeinde->Date();
        a.Duurtijd = perMonth ? F->SBmaand_aantalmaanden->value() : 0;
        a.IsInvAftrek1 = BooleanToJN(F->CHBinvaftrek1->isChecked());
        a.IsInvAftrek2 = BooleanToJN(F->CHBinvaftrek2->isChecked());
        a.InvAftrek1 = F->EDinvaftrek1->FloatValue();
        a.InvAftrek2 = F->EDinvaftrek2->FloatValue();
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij conversie naar AFSh Object"), this);
    }
}

void TAFS2010Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_F9) {
        Controleer();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// ---- the restricted edit ----

TAFS2011Form::TAFS2011Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS2011Form"));
    setWindowTitle(QStringLiteral("Investering Wijzigen"));
    CurrAFSh = ksb::datasnap::makeRecord<TAFSh>();
    auto *v = new QVBoxLayout(this);
    LBLomsinv = heading(this);
    v->addWidget(LBLomsinv);
    auto *form = new QFormLayout;
    CHBopafschrijven = new QCheckBox(QStringLiteral("Op deze Investering zal afgeschreven worden"), this);
    CHBopafschrijven->setObjectName(QStringLiteral("CHBopafschrijven"));
    EDdatumaank = new TQVCalendar(this);
    EDdatumaank->setObjectName(QStringLiteral("EDdatumaank"));
    EDoms = new QLineEdit(this);
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDoms->setMaxLength(80);
    MEMOcomm = new QPlainTextEdit(this);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    form->addRow(CHBopafschrijven);
    form->addRow(QStringLiteral("Datum Aankoop : "), EDdatumaank);
    form->addRow(QStringLiteral("Omschrijving : "), EDoms);
    form->addRow(QStringLiteral("Informatie : "), MEMOcomm);
    v->addLayout(form);
    auto *grb = new QGroupBox(QStringLiteral("Investeringsaftrek"), this);
    grb->setObjectName(QStringLiteral("GRBinv"));
    auto *g = new QFormLayout(grb);
    const auto row = [grb, g](QCheckBox *&box, TTMSFNCEdit *&edit, QLabel *&unit, const char *b, const char *e, const char *u,
                              const QString &caption) {
        box = new QCheckBox(caption, grb);
        box->setObjectName(QLatin1String(b));
        edit = ksb::assets::amountEdit(grb, e, 2);
        unit = new QLabel(QStringLiteral("%"), grb);
        unit->setObjectName(QLatin1String(u));
        auto *h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(unit);
        h->addStretch(1);
        g->addRow(box, h);
    };
    row(CHBinvaftrek1, EDinvaftrek1, LBLinvaftrek1, "CHBinvaftrek1", "EDinvaftrek1", "LBLinvaftrek1",
        QStringLiteral("Eénmalige Investeringsaftrek : "));
    row(CHBinvaftrek2, EDinvaftrek2, LBLinvaftrek2, "CHBinvaftrek2", "EDinvaftrek2", "LBLinvaftrek2",
        QStringLiteral("Gespreide Investeringsaftrek : "));
    v->addWidget(grb);
    MEMOctrl = checkPane(this, v, BTNcheck, BTNok, BTNcancel);
    connect(CHBopafschrijven, &QCheckBox::toggled, this, [this] { m_stateTouched = true; });
    connect(CHBinvaftrek1, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            CHBinvaftrek2->setChecked(false);
            EDinvaftrek2->SetFloatValue(0);
        }
        ZetZichtbaarheid();
    });
    connect(CHBinvaftrek2, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            CHBinvaftrek1->setChecked(false);
            EDinvaftrek1->SetFloatValue(0);
        }
        ZetZichtbaarheid();
    });
    connect(BTNcheck, &QPushButton::clicked, this, [this] { Controleer(); });
    connect(BTNok, &QPushButton::clicked, this, [this] {
        Bewaar();
        accept();
    });
    ZetZichtbaarheid();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(646, UserSchaal), ksb::ui::scaled(591, UserSchaal));
}

TAFS2011Form::~TAFS2011Form() = default;

void TAFS2011Form::ZetZichtbaarheid()
{
    EDinvaftrek1->setVisible(CHBinvaftrek1->isChecked());
    LBLinvaftrek1->setVisible(CHBinvaftrek1->isChecked());
    EDinvaftrek2->setVisible(CHBinvaftrek2->isChecked());
    LBLinvaftrek2->setVisible(CHBinvaftrek2->isChecked());
}

void TAFS2011Form::StelIn(TFDMemTable &pCDS)
{
    try {
        LBLomsinv->setText(assetText(pCDS, "oms").trimmed());
        CurrBjnr = int(assetNumber(pCDS, "bjnr"));
        CurrVolgnr = int(assetNumber(pCDS, "volgnr"));
        CurrSoortInv = int(assetNumber(pCDS, "soortinv"));
        EDoms->setText(assetText(pCDS, "oms").trimmed());
        MEMOcomm->setPlainText(assetText(pCDS, "comm"));
        EDdatumaank->SetDate(assetNumber(pCDS, "datumaank"));
        m_opafschrijven = assetText(pCDS, "opafschrijven").trimmed();
        {
            const QSignalBlocker block(CHBopafschrijven);
            CHBopafschrijven->setChecked(JNToBoolean(m_opafschrijven));
        }
        m_stateTouched = false;
        CHBinvaftrek1->setChecked(JNToBoolean(assetText(pCDS, "isinvaftrek1")));
        EDinvaftrek1->SetFloatValue(assetNumber(pCDS, "invaftrek1"));
        CHBinvaftrek2->setChecked(JNToBoolean(assetText(pCDS, "isinvaftrek2")));
        EDinvaftrek2->SetFloatValue(assetNumber(pCDS, "invaftrek2"));
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : Niet alle velden werden correct ingevuld"), this);
    }
    ZetZichtbaarheid();
    Controleer();
}

bool TAFS2011Form::Controleer()
{
    LocalErr = EDoms->text().trimmed().isEmpty() ? 1 : 0;
    MEMOctrl->setPlainText(LocalErr ? QStringLiteral("FOUT : Geen Omschrijving ingegeven") : QString());
    return LocalErr == 0;
}

void TAFS2011Form::Bewaar()
{
    TAFSh &a = *CurrAFSh;
    a.Bjnr = CurrBjnr;
    a.Volgnr = CurrVolgnr;
    a.Oms = EDoms->text();
    a.DatumAank = EDdatumaank->Date();
    a.OpAfschrijven = depreciationState(CHBopafschrijven, m_opafschrijven, m_stateTouched);
    a.SoortInv = CurrSoortInv;
    a.Comm = MEMOcomm->toPlainText();
    a.IsInvAftrek1 = BooleanToJN(CHBinvaftrek1->isChecked());
    a.IsInvAftrek2 = BooleanToJN(CHBinvaftrek2->isChecked());
    a.InvAftrek1 = EDinvaftrek1->FloatValue();
    a.InvAftrek2 = EDinvaftrek2->FloatValue();
}

void TAFS2011Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_F9) {
        Controleer();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
