#include "KSB1010.h"

#include "BalanceKit.h"

#include "DateTime.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

using namespace ksb::balance;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

namespace {

// The fields' rows: label and control.
void addRow(QGridLayout *grid, int row, const QString &label, QWidget *field, int span = 1)
{
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(field, row, 1, 1, span);
}

} // namespace

TFiscalYearDialog::TFiscalYearDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Toevoegen Boekjaar"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    EDkode = new QLineEdit;
    EDkode->setObjectName(QStringLiteral("EDkode"));
    EDkode->setMaxLength(4);
    EDoms = new QLineEdit;
    EDoms->setObjectName(QStringLiteral("EDoms"));
    EDoms->setMaxLength(30);
    EDvan = dateField("EDvan");
    EDtot = dateField("EDtot");
    BTNok = textButton("BTNok", QStringLiteral("OK"));
    BTNcancel = textButton("BTNcancel", QStringLiteral("Annuleren"));
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    checkOnLeaving(EDoms);
}

QGridLayout *TFiscalYearDialog::placeFields()
{
    auto *grid = new QGridLayout(this);
    addRow(grid, 0, QStringLiteral("Afkorting : "), EDkode);
    addRow(grid, 1, QStringLiteral("Omschrijving : "), EDoms, 3);
    addRow(grid, 2, QStringLiteral("Van : "), EDvan);
    grid->addWidget(new QLabel(QStringLiteral("Tot : ")), 2, 2);
    grid->addWidget(EDtot, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

void TFiscalYearDialog::placeButtons(QGridLayout *grid, int row)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    grid->addLayout(buttons, row, 0, 1, 4);
}

void TFiscalYearDialog::ControleerOK()
{
    BTNok->setEnabled(!EDkode->text().trimmed().isEmpty() && !EDoms->text().trimmed().isEmpty()
                      && EDvan->Date() < EDtot->Date());
}

void TFiscalYearDialog::checkOnLeaving(QWidget *field)
{
    field->installEventFilter(this);
}

bool TFiscalYearDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        ControleerOK();
    return QDialog::eventFilter(watched, event);
}

namespace {

// The same day and month a year later; raises when that day does not exist.
TDateTime aYearOn(TDateTime date)
{
    const QDate d = toQDate(date);
    const QDate next(d.year() + 1, d.month(), d.day());
    if (!next.isValid())
        throw std::runtime_error("no such day a year later");
    return dateToDateTime(next);
}

} // namespace

TKSB1010Form::TKSB1010Form(QWidget *parent) : TFiscalYearDialog(parent)
{
    setObjectName(QStringLiteral("KSB1010Form"));
    CHBsetdefaultbj = new QCheckBox(QStringLiteral("Boekjaar als Opstartboekjaar instellen"));
    CHBsetdefaultbj->setObjectName(QStringLiteral("CHBsetdefaultbj"));
    CHBsetdefaultbj->setChecked(true);
    CHBsetasscan = new QCheckBox(QStringLiteral("Boekjaar als 'Scan' boekjaar instellen"));
    CHBsetasscan->setObjectName(QStringLiteral("CHBsetasscan"));
    CHBsetasscan->setChecked(true);
    CBoverbrengen = new QComboBox;
    CBoverbrengen->setObjectName(QStringLiteral("CBoverbrengen"));
    CBoverbrengen->addItems(
        {QStringLiteral("Alles Overbrengen van Vorig Boekjaar"), QStringLiteral("Alles Manueel overbrengen")});
    CBoverbrengen->setCurrentIndex(0);
    CHmaanden = new QCheckBox(QStringLiteral("Maanden"));
    CHmaanden->setObjectName(QStringLiteral("CHmaanden"));
    CHkwartalen = new QCheckBox(QStringLiteral("Kwartalen"));
    CHkwartalen->setObjectName(QStringLiteral("CHkwartalen"));
    RBgeen = new QRadioButton(QStringLiteral("Geen"));
    RBgeen->setObjectName(QStringLiteral("RBgeen"));
    RBgeen->setChecked(true);
    RBjaar = new QRadioButton(QStringLiteral("Jaar "));
    RBjaar->setObjectName(QStringLiteral("RBjaar"));
    RBandere = new QRadioButton(QStringLiteral("Andere :"));
    RBandere->setObjectName(QStringLiteral("RBandere"));
    EDanex = new QLineEdit;
    EDanex->setObjectName(QStringLiteral("EDanex"));
    EDanex->setMinimumWidth(80);

    QGridLayout *grid = placeFields();
    grid->addWidget(CHBsetdefaultbj, 3, 1, 1, 3);
    grid->addWidget(CHBsetasscan, 4, 1, 1, 3);
    addRow(grid, 5, QStringLiteral("Overbrengen : "), CBoverbrengen, 3);
    auto *periods = new QGroupBox(QStringLiteral("Periodes Toevoegen :"));
    auto *periodsRow = new QHBoxLayout(periods);
    periodsRow->addWidget(CHmaanden);
    periodsRow->addWidget(CHkwartalen);
    periodsRow->addStretch();
    auto *anex = new QGroupBox(QStringLiteral("Anex :"));
    auto *anexRow = new QHBoxLayout(anex);
    for (QWidget *w : {static_cast<QWidget *>(RBgeen), static_cast<QWidget *>(RBjaar),
                       static_cast<QWidget *>(RBandere), static_cast<QWidget *>(EDanex)})
        anexRow->addWidget(w);
    grid->addWidget(periods, 6, 0, 1, 2);
    grid->addWidget(anex, 6, 2, 1, 2);
    placeButtons(grid, 7);

    setTabOrder(EDkode, EDoms);
    setTabOrder(EDoms, EDvan);
    setTabOrder(EDvan, EDtot);
    setTabOrder(EDtot, CHBsetdefaultbj);
    setTabOrder(CHBsetdefaultbj, CHBsetasscan);
    setTabOrder(CHBsetasscan, CBoverbrengen);
    checkOnLeaving(CBoverbrengen);
    connect(BTNok, &QPushButton::clicked, this, [this] {
        MsgSuccess(1, {}, QStringLiteral("Opgelet : het toevoegen van een boekjaar kan een paar minuten duren."), this);
        accept();
    });
    ksb::ui::installEnterAsTab(this);
    sizeAndCentre(this, 529, 338);
    EDkode->setFocus();
}

void TKSB1010Form::FillFields(ksb::memtable::TFDMemTable &pDS)
{
    try {
        // A code that cannot be read counts as this calendar year's.
        int code = QDate::currentDate().year();
        if (pDS.Active() && !pDS.IsEmpty() && pDS.FindField(QStringLiteral("kode"))) {
            pDS.First();
            code = pDS.FieldByName(QStringLiteral("kode")).AsString().trimmed().toInt();
        }
        const QString kode = QStringLiteral("%1").arg(code + 1, 4, 10, QLatin1Char('0'));
        EDkode->setText(kode);
        EDoms->setText(QStringLiteral("BOEKJAAR ") + kode);
        if (pDS.Active() && !pDS.IsEmpty()) {
            EDvan->SetDate(aYearOn(pDS.FieldByName(QStringLiteral("van")).AsDateTime()));
            EDtot->SetDate(aYearOn(pDS.FieldByName(QStringLiteral("tot")).AsDateTime()));
        }
        CHmaanden->setChecked(true);
        RBjaar->setChecked(true);
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : kan nieuwe gegevens voor boekjaar niet berekenen"), this);
    }
}

TKSB1013Form::TKSB1013Form(QWidget *parent) : TFiscalYearDialog(parent)
{
    setObjectName(QStringLiteral("KSB1013Form"));
    placeButtons(placeFields(), 3);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    ksb::ui::installEnterAsTab(this);
    sizeAndCentre(this, 529, 156);
    EDkode->setFocus();
}

void TKSB1013Form::FillFields(ksb::memtable::TFDMemTable &pDS)
{
    EDkode->setText(pDS.FieldByName(QStringLiteral("kode")).AsString().trimmed());
    EDoms->setText(pDS.FieldByName(QStringLiteral("oms")).AsString().trimmed());
    EDvan->SetDate(pDS.FieldByName(QStringLiteral("van")).AsDateTime());
    EDtot->SetDate(pDS.FieldByName(QStringLiteral("tot")).AsDateTime());
}
