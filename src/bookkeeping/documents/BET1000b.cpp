/*
 * One dialog in three forms: for a new payment file with its first order, for a further order, and
 * for changing an existing order. The base constructor makes the fields that its Kind needs, and
 * the derived classes add title and size, fill the tree if there is one and run the first check.
 * Choosing a payment kind makes TVChange propose dates, description and ids. Edits lead to
 * Controle, which alone decides whether Ok is available. The dialog saves nothing: the caller
 * reads the fields after it was accepted.
 */
#include "BET1000b.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;

// The date and time part takes 15 characters and is never cut; the login gives way. With a
// maxLength of 35 the login keeps 20 characters, and "jan" on 5 March 2026 at 14:07:09 gives
// "jan/20260305140709".
QString ProposedPaymentId(const QString &login, const QDate &date, const QTime &time, int maxLength)
{
    const QString suffix = QStringLiteral("/") + date.toString(QStringLiteral("yyyyMMdd")) + time.toString(QStringLiteral("HHmmss"));
    // The lower bound of 0 matters because QString::left returns the whole text for a negative
    // length.
    return login.trimmed().left(std::max<qsizetype>(0, maxLength - suffix.size())) + suffix;
}

namespace {

QDate dateOf(TDateTime v)
{
    return ksb::rtl::toQDate(v);
}

// Today without a time of day, to be comparable with dates that were cut with floor.
TDateTime today()
{
    return ksb::rtl::dateToDateTime(QDate::currentDate());
}

} // namespace

// EDdatumo, EDmsgid, CBxmlversie and CHBbatch are made only for a new file, and TV for every kind
// but ChangeOrder. Code that uses them has to look at m_kind first. The running row number lets a
// kind leave out fields without gaps in the grid.
TBETOpdrachtForm::TBETOpdrachtForm(TDMForm *dm, Kind kind, QWidget *owner) : QDialog(owner), m_dm(dm), m_kind(kind)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *main = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    int row = 0;
    const auto label = [this](const QString &text) { return new QLabel(text, this); };
    if (kind == Kind::NewFile) {
        EDdatumo = new TQVCalendar(this);
        EDdatumo->setObjectName(QStringLiteral("EDdatumo"));
        EDdatumo->SetDate(today());
        EDdatumo->setFixedSize(130, 26);
        EDmsgid = new QLineEdit(this);
        EDmsgid->setObjectName(QStringLiteral("EDmsgid"));
        EDmsgid->setMaxLength(kMaxMsgIdLength);
        fields->addWidget(label(QStringLiteral("Datum Opmaak : ")), row, 0);
        fields->addWidget(EDdatumo, row++, 1, Qt::AlignLeft);
        fields->addWidget(label(QStringLiteral("Message-Id : ")), row, 0);
        fields->addWidget(EDmsgid, row++, 1);
    }
    if (kind != Kind::ChangeOrder) {
        TV = new QTreeWidget(this);
        TV->setObjectName(QStringLiteral("TV"));
        TV->setHeaderHidden(true);
        fields->addWidget(TV, row++, 0, 1, 2);
        fields->addWidget(label(QStringLiteral("Toe te voegen Opdracht : ")), row++, 0, 1, 2);
    }
    EDExDatum = new TQVCalendar(this);
    EDExDatum->setObjectName(QStringLiteral("EDExDatum"));
    EDExDatum->setFixedSize(130, 26);
    EDExDatum->SetDate(today());
    fields->addWidget(label(QStringLiteral("Uitvoeringsdatum : ")), row, 0);
    fields->addWidget(EDExDatum, row++, 1, Qt::AlignLeft);
    EDomsopdracht = new QLineEdit(this);
    EDomsopdracht->setObjectName(QStringLiteral("EDomsopdracht"));
    EDomsopdracht->setMaxLength(80);
    fields->addWidget(label(QStringLiteral("Omschrijving : ")), row, 0);
    fields->addWidget(EDomsopdracht, row++, 1);
    if (kind == Kind::NewFile) {
        CBxmlversie = new QComboBox(this);
        CBxmlversie->setObjectName(QStringLiteral("CBxmlversie"));
        // The caller sends the index and not the text, so the order counts: 0 is version 3.0 and
        // 1, the default, is 9.0.
        CBxmlversie->addItems({QStringLiteral("Versie 3.0"), QStringLiteral("Versie 9.0")});
        CBxmlversie->setCurrentIndex(1);
        CHBbatch = new QCheckBox(QStringLiteral("Batch-booking"), this);
        CHBbatch->setObjectName(QStringLiteral("CHBbatch"));
        CHBbatch->setChecked(true);
        fields->addWidget(label(QStringLiteral("XML-Versie : ")), row, 0);
        auto *line = new QHBoxLayout;
        line->addWidget(CBxmlversie);
        line->addWidget(CHBbatch);
        line->addStretch(1);
        fields->addLayout(line, row++, 1);
    }
    EDPmtInfId = new QLineEdit(this);
    EDPmtInfId->setObjectName(QStringLiteral("EDPmtInfId"));
    EDPmtInfId->setMaxLength(kMaxPmtInfIdLength);
    fields->addWidget(label(kind == Kind::ChangeOrder ? QStringLiteral("Paymend-Id : ") : QStringLiteral("Payment-Id : ")), row,
                      0);
    fields->addWidget(EDPmtInfId, row++, 1);
    fields->setColumnStretch(1, 1);
    main->addLayout(fields, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BTNok = new QPushButton(QStringLiteral("Ok"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    main->addLayout(buttons);
    // Checks again on the click, since typing in the description of a new file does not run the
    // check by itself.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (Controle())
            accept();
    });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);

    // Leaving the description: an empty id takes its first 30 characters.
    connect(EDomsopdracht, &QLineEdit::editingFinished, this, [this] {
        // For a new file the message id is filled, otherwise the payment id, as the other kinds
        // have no message id field.
        QLineEdit *target = m_kind == Kind::NewFile ? EDmsgid : EDPmtInfId;
        if (target->text().trimmed().isEmpty())
            target->setText(EDomsopdracht->text().left(30));
        // Only a new file needs this call; the other kinds already check on every change of the
        // description.
        if (m_kind == Kind::NewFile)
            Controle();
    });
    // For a new file or a further order, leaving the execution date replaces the payment id with
    // one for that date, even if it was typed by hand. A changed order keeps its id and is only
    // checked.
    if (kind == Kind::NewFile) {
        connect(EDmsgid, &QLineEdit::textChanged, this, [this] { Controle(); });
        connect(EDPmtInfId, &QLineEdit::textChanged, this, [this] { Controle(); });
        connect(CHBbatch, &QCheckBox::clicked, this, [this] { Controle(); });
        connect(EDExDatum, &TQVCalendar::OnExit, this, [this] { ZetPmtInfId(); });
    } else if (kind == Kind::AddOrder) {
        connect(EDomsopdracht, &QLineEdit::textChanged, this, [this] { Controle(); });
        connect(EDPmtInfId, &QLineEdit::textChanged, this, [this] { Controle(); });
        connect(EDExDatum, &TQVCalendar::OnExit, this, [this] { ZetPmtInfId(); });
    } else {
        connect(EDomsopdracht, &QLineEdit::textChanged, this, [this] { Controle(); });
        connect(EDPmtInfId, &QLineEdit::textChanged, this, [this] { Controle(); });
        connect(EDExDatum, &TQVCalendar::OnExit, this, [this] { Controle(); });
        connect(EDExDatum, &TQVCalendar::OnChange, this, [this] { Controle(); });
    }
    // Counts on TV being null when no tree was made.
    if (TV)
        connect(TV, &QTreeWidget::currentItemChanged, this, [this] { TVChange(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Builds three levels: the root at 0, two groups at 1 and the payment kinds from BETpmt at 2. If
// the table cannot be read, root and groups remain and the result is false; without a kind at
// level 2, Controle cannot approve the dialog.
bool TBETOpdrachtForm::VulBoom()
{
    TV->clear();
    const auto node = [](QTreeWidgetItem *parent, const QString &text, int level, int pmtid, int soort, int days) {
        auto *item = new QTreeWidgetItem(parent, {text});
        item->setData(0, LevelRole, level);
        item->setData(0, PmtIdRole, pmtid);
        item->setData(0, PmtSoortRole, soort);
        item->setData(0, ReqExctnRole, days);
        return item;
    };
    // Made by hand because its parent is the tree itself, while the helper above expects an item.
    // Headings carry payment id -1.
    RootNode = new QTreeWidgetItem(TV, {QStringLiteral("Soorten Betalingen")});
    RootNode->setData(0, LevelRole, 0);
    RootNode->setData(0, PmtIdRole, -1);
    RootNode->setData(0, PmtSoortRole, -1);
    RootNode->setData(0, ReqExctnRole, 0);
    SepaNode = node(RootNode, QStringLiteral("Europese Overschrijvingen"), 1, -1, -1, 0);
    AlgNode = node(RootNode, QStringLiteral("Algemene Overschrijvingen"), 1, -1, -1, 0);
    bool ok = true;
    try {
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("BETpmt"), QStringLiteral("pmtid,pmtsoort,pmtoms,reqdexctn"), QString(),
                                    QStringLiteral("pmtid"), -1, -1)) {
            auto &t = m_dm->aTBL;
            for (t.First(); !t.Eof(); t.Next()) {
                const int soort = t.FieldByName(QStringLiteral("pmtsoort")).AsInteger();
                // A pmtsoort of 0 goes under the European transfers, any other value under the
                // general ones.
                node(soort == 0 ? SepaNode : AlgNode, t.FieldByName(QStringLiteral("pmtoms")).AsString().trimmed(), 2,
                     t.FieldByName(QStringLiteral("pmtid")).AsInteger(), soort,
                     t.FieldByName(QStringLiteral("reqdexctn")).AsInteger());
            }
            t.Close();
        } else {
            ok = false;
        }
    } catch (const std::exception &e) {
        ok = false;
        MsgError(0, {}, QStringLiteral("FOUT : bij opmaken overzicht betalingen\r\r") + ksb::session::failureText(e), this);
    }
    TV->expandAll();
    // This fires TVChange, which is why the constructors set OpstartOrClosing around the call.
    TV->setCurrentItem(RootNode);
    return ok;
}

// Turns the chosen tree item into proposals for the fields and overwrites what they held. For a
// new file this happens on headings too; for a further order a heading changes only the execution
// date.
void TBETOpdrachtForm::TVChange()
{
    if (OpstartOrClosing || !TV->currentItem())
        return;
    const QTreeWidgetItem *item = TV->currentItem();
    const int level = item->data(0, LevelRole).toInt(), pmtid = item->data(0, PmtIdRole).toInt(),
              days = item->data(0, ReqExctnRole).toInt();
    const QTime now = QTime::currentTime();
    if (m_kind == Kind::NewFile) {
        // Set before the fields, because filling them fires Controle, which reads SelLevel.
        SelLevel = level;
        SelPmtId = pmtid;
        const TDateTime created = std::floor(EDdatumo->Date());
        // The kind's number of days is added to the creation date: 5 March with 2 days gives 7
        // March. This has to precede ZetPmtInfId, which builds the payment id from the execution
        // date, whereas the message id uses the creation date.
        EDExDatum->SetDate(created + days);
        EDomsopdracht->setText(item->text(0) + QLatin1Char(' ')
                               + dateOf(created).toString(QStringLiteral("dd/MM/yyyy")).replace(QLatin1Char('/'),
                                                                                                  QLatin1Char('-')));
        EDmsgid->setText(ProposedPaymentId(UserLoginName, dateOf(created), now, kMaxMsgIdLength));
        ZetPmtInfId();
        Controle();
        return;
    }
    // Another order: dated from the work date.
    SelLevel = level;
    EDExDatum->SetDate(std::floor(WerkDatum) + days);
    // Needed even though the texts below fire the check too: a heading sets no text, and a text
    // that stays the same sends no signal.
    Controle();
    // Forgets an earlier choice, so a heading never leaves the id of the previous kind behind.
    SelPmtId = -1;
    if (level == 2) {
        SelPmtId = pmtid;
        EDomsopdracht->setText(item->text(0));
        ZetPmtInfId();
    }
}

// Combines the execution date with the present time, so ids for the same date differ as long as
// they are not made within the same second.
void TBETOpdrachtForm::ZetPmtInfId()
{
    EDPmtInfId->setText(ProposedPaymentId(UserLoginName, dateOf(EDExDatum->Date()), QTime::currentTime(), kMaxPmtInfIdLength));
}

// Counts all the faults, sets Ok to match and returns the same verdict. A new-file dialog that has
// just opened has an empty description, message id and payment id, so at least 3 faults, and Ok is
// off. Lengths are measured after trimming.
bool TBETOpdrachtForm::Controle()
{
    AantalFouten = 0;
    if (EDomsopdracht->text().trimmed().isEmpty())
        ++AantalFouten;
    const QString pmtInfId = EDPmtInfId->text().trimmed();
    if (pmtInfId.isEmpty() || pmtInfId.size() > kMaxPmtInfIdLength)
        ++AantalFouten;
    if (m_kind == Kind::NewFile) {
        const QString msgid = EDmsgid->text().trimmed();
        if (msgid.isEmpty() || msgid.size() > kMaxMsgIdLength)
            ++AantalFouten;
    }
    // Only items at level 2 stand for a payment kind; the root and the groups do not count as a
    // choice.
    if (m_kind != Kind::ChangeOrder && SelLevel != 2)
        ++AantalFouten;
    // A changed order is not executed in the past.
    if (m_kind == Kind::ChangeOrder && std::floor(EDExDatum->Date()) < today())
        ++AantalFouten;
    BTNok->setEnabled(AantalFouten == 0);
    return AantalFouten == 0;
}

void TBETOpdrachtForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // F12 does the same as Ok, including the check.
    if (event->key() == Qt::Key_F12) {
        if (Controle())
            accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

TBET1000bForm::TBET1000bForm(TDMForm *dm, QWidget *owner) : TBETOpdrachtForm(dm, Kind::NewFile, owner)
{
    setObjectName(QStringLiteral("BET1000bForm"));
    setWindowTitle(QStringLiteral("Toevoegen Betalingsopdracht XML (3.0)"));
    resize(ksb::ui::scaled(571, ksb::ui::userScale()), ksb::ui::scaled(591, ksb::ui::userScale()));
    // While this is set, TVChange ignores the selection of the root, so the fields stay empty
    // until the user picks something. The check comes after the filling and turns Ok off.
    OpstartOrClosing = true;
    VulBoom();
    Controle();
    OpstartOrClosing = false;
}

TBET1000cForm::TBET1000cForm(TDMForm *dm, QWidget *owner) : TBETOpdrachtForm(dm, Kind::AddOrder, owner)
{
    setObjectName(QStringLiteral("BET1000cForm"));
    setWindowTitle(QStringLiteral("Toevoegen Betalingsopdracht"));
    resize(ksb::ui::scaled(571, ksb::ui::userScale()), ksb::ui::scaled(550, ksb::ui::userScale()));
    // Without this guard, selecting the root would already replace today's execution date with the
    // work date.
    OpstartOrClosing = true;
    VulBoom();
    Controle();
    OpstartOrClosing = false;
}

TBET1000dForm::TBET1000dForm(TDMForm *dm, QWidget *owner) : TBETOpdrachtForm(dm, Kind::ChangeOrder, owner)
{
    setObjectName(QStringLiteral("BET1000dForm"));
    setWindowTitle(QStringLiteral("Wijzigen betalingsopdracht"));
    resize(ksb::ui::scaled(571, ksb::ui::userScale()), ksb::ui::scaled(127, ksb::ui::userScale()));
    // There is no tree to fill, so nothing has to be held back. Until FillFields has run, the
    // empty texts keep Ok off.
    OpstartOrClosing = false;
    Controle();
    EDExDatum->setFocus();
}

// Loads the stored order into the fields, to be called after construction. Unless exactly one
// record matches file and payment number, it returns false and leaves the fields untouched.
bool TBET1000dForm::FillFields(int pBetnr, int pPayId)
{
    if (!m_dm || !m_dm->Open_aTBL(QStringLiteral("BETD1"), QStringLiteral("oms,pmtinfid,reqdExctn"),
                                  QStringLiteral("betnr=%1 and payid=%2").arg(pBetnr).arg(pPayId), QStringLiteral("payid"),
                                  -1, -1))
        return false;
    // This table belongs to m_dm and is borrowed, so it is closed again both here and after
    // reading.
    auto &t = m_dm->aTBL;
    if (t.RecordCount() != 1) {
        t.Close();
        return false;
    }
    t.First();
    EDomsopdracht->setText(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
    EDPmtInfId->setText(t.FieldByName(QStringLiteral("PmtInfid")).AsString().trimmed());
    EDExDatum->SetDate(t.FieldByName(QStringLiteral("reqdExctn")).AsFloat());
    t.Close();
    // The first check with all three fields in place. A stored execution date before today counts
    // as a fault, so Ok stays off until the date is moved.
    Controle();
    return true;
}
