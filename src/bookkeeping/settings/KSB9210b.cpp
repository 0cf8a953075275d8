#include "KSB9210b.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

using namespace ClientVar;
using namespace ksb::settings;

namespace {

// The trimmed texts of one column of a cached table, all rows.
QStringList columnOf(ksb::memtable::TFDMemTable &t, const QString &field)
{
    QStringList values;
    t.SetFiltered(false);
    t.SetFilter(nullptr);
    if (t.Active())
        for (t.First(); !t.Eof(); t.Next())
            values << t.FieldByName(field).AsString().trimmed();
    return values;
}

} // namespace

TKSB9210bForm::TKSB9210bForm(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9210bForm"));
    setWindowTitle(QStringLiteral("IBAN Rekening"));
    auto *v = new QVBoxLayout(this);
    PANELheader = named<QWidget>(this, "PANELheader");
    auto *hf = new QFormLayout(PANELheader);
    EDdbtrid = numberEdit(PANELheader, "EDdbtrid", 0);
    hf->addRow(QStringLiteral("Nummer : "), EDdbtrid);
    v->addWidget(PANELheader);
    auto *f = new QFormLayout;
    const struct {
        TTMSFNCEdit **edit;
        const char *name, *caption;
        int length;
    } edits[] = {{&EDiban, "EDiban", "IBAN-Nr : ", 40}, {&EDbban, "EDbban", "BBAN-Nr : ", 40},
                 {&EDbic, "EDbic", "BIC-Code : ", 15},  {&EDnm, "EDnm", "Naam : ", 70},
                 {&EDadrline1, "EDadrline1", "Adres : ", 70}, {&EDadrline2, "EDadrline2", "", 70}};
    for (const auto &e : edits) {
        *e.edit = textEdit(this, e.name);
        (*e.edit)->setMaxLength(e.length);
        f->addRow(QString::fromUtf8(e.caption), *e.edit);
        connect(*e.edit, &QLineEdit::textEdited, this, &TKSB9210bForm::CheckFields);
    }
    CBctry = combo(this, "CBctry", {});
    f->addRow(QStringLiteral("Land-code : "), CBctry);
    CBccy = combo(this, "CBccy", {});
    f->addRow(QStringLiteral("Munt : "), CBccy);
    CBqvkode = combo(this, "CBqvkode", {});
    f->addRow(QStringLiteral("Dagboek : "), CBqvkode);
    for (QComboBox *c : {CBctry, CBccy, CBqvkode})
        connect(c, &QComboBox::currentIndexChanged, this, &TKSB9210bForm::CheckFields);
    v->addLayout(f);
    auto *b = new QHBoxLayout;
    BTNok = button(this, "BTNok", QStringLiteral("Ok (F12)"));
    BTNcancel = button(this, "BTNcancel", QStringLiteral("Annuleren"));
    b->addStretch(1);
    b->addWidget(BTNok);
    b->addWidget(BTNcancel);
    v->addLayout(b);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(560, UserSchaal), sizeHint().height());
}

bool TKSB9210bForm::Prepare()
{
    OpstartOrClosing = true;
    CBccy->clear();
    CBccy->addItems(columnOf(m_dm->CDSmu, QStringLiteral("afk")));
    CBctry->clear();
    CBctry->addItems(columnOf(m_dm->CDSlanden, QStringLiteral("isoafk")));
    CBqvkode->clear();
    const QString table = QStringLiteral("BJ%1dagb").arg(BJnr, 4, 10, QLatin1Char('0'));
    if (m_dm->Open_aTBL(table, QStringLiteral("dagb"), QStringLiteral("soortdoc='F'"), QStringLiteral("dagb"), -1, -1)) {
        CBqvkode->addItems(columnOf(m_dm->aTBL, QStringLiteral("dagb")));
        m_dm->aTBL.Close();
    }
    CBctry->setCurrentIndex(CBctry->count() > 0 ? 0 : -1);
    CBccy->setCurrentIndex(CBccy->findText(DefaultMunt.trimmed(), Qt::MatchExactly));
    OpstartOrClosing = false;
    if (CBqvkode->count() == 0) {
        MsgError(1, {}, QStringLiteral("Er zijn nog geen Financiële dagboeken"), this);
        return false;
    }
    CBqvkode->setCurrentIndex(0);
    CheckFields();
    return true;
}

void TKSB9210bForm::VulInControls(const ksb::memtable::TFDMemTable &pDS)
{
    OpstartOrClosing = true;
    const auto text = [&pDS](const char *name) { return pDS.FieldByName(QString::fromLatin1(name)).AsString().trimmed(); };
    EDdbtrid->setText(QString::number(pDS.FieldByName(QStringLiteral("dbtrid")).AsInteger()));
    PANELheader->setEnabled(false);
    EDiban->setText(text("iban"));
    EDbban->setText(text("bban"));
    EDnm->setText(text("nm"));
    EDadrline1->setText(text("adrline1"));
    EDadrline2->setText(text("adrline2"));
    EDbic->setText(text("bic"));
    CBctry->setCurrentIndex(CBctry->findText(text("ctry"), Qt::MatchExactly));
    CBccy->setCurrentIndex(CBccy->findText(text("ccy"), Qt::MatchExactly));
    CBqvkode->setCurrentIndex(CBqvkode->findText(text("qvkode"), Qt::MatchExactly));
    OpstartOrClosing = false;
    CheckFields();
}

void TKSB9210bForm::CheckFields()
{
    if (OpstartOrClosing)
        return;
    const auto chosen = [](const QComboBox *c) { return c->currentIndex() >= 0 && !c->currentText().trimmed().isEmpty(); };
    const bool ok = !EDiban->text().trimmed().isEmpty() && !EDbic->text().trimmed().isEmpty()
                    && EDdbtrid->text().toInt() != 0 && !EDnm->text().trimmed().isEmpty() && chosen(CBctry)
                    && chosen(CBccy) && chosen(CBqvkode);
    BTNok->setEnabled(ok);
}
