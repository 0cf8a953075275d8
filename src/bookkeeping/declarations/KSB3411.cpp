/*
 * Turns one month's lines of one flow into an XML file on disk. OpstartParam has to run first: it
 * reads the lines into CDSis and proposes the file name and the declarant's number. StelOpmakenIn
 * keeps the button off until the lines were read and both fields are filled. Opmaken then copies
 * the rows, has WriteOneGateXML build the bytes, writes them, gives the server the path and opens
 * the file.
 */
#include "KSB3411.h"
#include "KSB3400Texts.h"
#include "OneGateFile.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace ClientVar;

TKSB3411Form::TKSB3411Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3411Form"));
    setWindowTitle(QStringLiteral("XML Bestand"));
    LBLPeriode = new QLabel;
    LBLPeriode->setObjectName(QStringLiteral("LBLPeriode"));
    LBLStelsel = new QLabel;
    LBLStelsel->setObjectName(QStringLiteral("LBLStelsel"));
    CBsoort = new QComboBox;
    CBsoort->setObjectName(QStringLiteral("CBsoort"));
    CBsoort->addItems({QStringLiteral("Uitgebreide Aangite"), QStringLiteral("Vereenvoudigde Aangifte")});
    // Opmaken goes by the position, 0 for the extended kind and otherwise the simplified one, so
    // the order of the two entries matters.
    CBsoort->setCurrentIndex(1);
    CBtype = new QComboBox;
    CBtype->setObjectName(QStringLiteral("CBtype"));
    CBtype->addItems({QStringLiteral("Normale Aangifte"), QStringLiteral("Vervangende Aangifte")});
    const auto edit = [](const char *name) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        return e;
    };
    EDbtwnr = edit("EDbtwnr");
    EDbtwnr->setMaxLength(10);
    EDbtw3de = edit("EDbtw3de");
    EDpc3de = edit("EDpc3de");
    EDfname = edit("EDfname");
    EDfname->setMinimumWidth(340);
    BTNfname = new QPushButton(QStringLiteral("..."));
    BTNfname->setObjectName(QStringLiteral("BTNfname"));
    BTNfname->setAutoDefault(false);
    BTNfname->setFixedWidth(32);
    BtnOpmaken = new QPushButton(QStringLiteral("Opmaken"));
    BtnOpmaken->setObjectName(QStringLiteral("BtnOpmaken"));
    // Keeps Enter in a field from writing the file.
    BtnOpmaken->setAutoDefault(false);
    connect(BTNfname, &QPushButton::clicked, this, [this] { KiesBestand(); });
    connect(BtnOpmaken, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Opmaken(); }, this); });
    // textChanged also comes when code sets the text, so a name chosen in KiesBestand is checked
    // in the same way as a typed one.
    connect(EDbtwnr, &QLineEdit::textChanged, this, [this] { StelOpmakenIn(); });
    connect(EDfname, &QLineEdit::textChanged, this, [this] { StelOpmakenIn(); });

    auto *file = new QHBoxLayout;
    file->addWidget(EDfname, 1);
    file->addWidget(BTNfname);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Periode :"), LBLPeriode);
    form->addRow(QStringLiteral("Stelsel :"), LBLStelsel);
    form->addRow(QStringLiteral("Soort Aangifte :"), CBsoort);
    form->addRow(QStringLiteral("Type Aangifte :"), CBtype);
    form->addRow(QStringLiteral("Identificatie Aangever :"), EDbtwnr);
    form->addRow(QStringLiteral("BTW-Nr 3de Aangever :"), EDbtw3de);
    form->addRow(QStringLiteral("Postcode 3de Aangever :"), EDpc3de);
    form->addRow(QStringLiteral("Opslaan Als :"), file);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOpmaken);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons);
    ksb::ui::installEnterAsTab(this);
    const int scale = UserSchaal > 0 ? UserSchaal : 100;
    setFixedSize(ksb::ui::scaled(560, scale), ksb::ui::scaled(330, scale));
    StelOpmakenIn();
}

TKSB3411Form::~TKSB3411Form() = default;

// Prepares the dialog for one declaration. A refused read is shown, but the fields are still
// filled in; only the button stays off.
void TKSB3411Form::OpstartParam(int pMode, int pJaar, int pMaand, int pStelsel)
{
    Jaar = pJaar;
    Maand = pMaand;
    Stelsel = pStelsel;
    CDSis.Close();
    // Cleared before the read, so that a refusal or a missing connection cannot leave the lines of
    // an earlier call counting as read.
    m_linesRead = false;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        std::unique_ptr<TResult> result;
        // -1 takes the place of a sort choice from the list window, and true asks for the grouped
        // lines instead of the separate ones.
        auto sets = proxy->B_INTRD_Select(Jaar, Maand, Stelsel, -1, true, result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("INTRD")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSis.AppendData(*rows);
            // Also set when the reply holds no rows: an empty declaration that was read properly
            // may be filed as nihil, a failed read may not.
            m_linesRead = true;
        } else {
            MsgErrorEx(0, {}, QString(), result.get(), this);
        }
    }
    Mode = pMode;
    LBLPeriode->setText(QString::number(Jaar) + QStringLiteral(" - ") + ksb::declarations::IntrastatMaand(Maand));
    setWindowTitle(QStringLiteral("XML Bestand"));
    EDbtw3de->setEnabled(false);
    EDpc3de->setEnabled(false);
    // Proposes year, two-digit month and flow as the name: 2024, 3 and 19 give 20240319.XML in the
    // data folder, where the last two digits are the flow and not a day.
    EDfname->setText(JoinPath(QString(), DataFolder,
                              QStringLiteral("%1%2%3.XML")
                                  .arg(Jaar, 4, 10, QLatin1Char('0'))
                                  .arg(Maand, 2, 10, QLatin1Char('0'))
                                  .arg(Stelsel)));
    // A failed read ends up here as well and shows the nihil type, but m_linesRead then keeps the
    // button off.
    if (!CDSis.Active() || CDSis.IsEmpty()) {
        CBtype->clear();
        CBtype->addItem(QStringLiteral("Nihil Aangifte"));
        CBtype->setCurrentIndex(0);
    }
    EDbtwnr->setText(DossierBTWnrZonder);
    LBLStelsel->setText(Stelsel == 19 ? QStringLiteral("19. Aankomst") : QStringLiteral("29. Verzending"));
    // Called outright, since m_linesRead may have changed while neither text did, and then no
    // textChanged signal comes.
    StelOpmakenIn();
}

// A name of only spaces counts as empty, in line with the trimming in Opmaken. The declarant's
// number is checked on length alone.
void TKSB3411Form::StelOpmakenIn()
{
    // Without the lines a "nihil" file would be filed for a month that may have goods.
    BtnOpmaken->setEnabled(m_linesRead && !EDfname->text().trimmed().isEmpty() && EDbtwnr->text().size() >= 9);
}

// The file dialog starts at the folder and name now in the field; cancelling gives an empty path
// and leaves the field as it was.
void TKSB3411Form::KiesBestand()
{
    const QFileInfo current(EDfname->text());
    const QString path = ksb::ui::Presenter::instance().saveFileName(this, current.absolutePath(),
                                                                      QStringLiteral("XML-Bestand (*.XML)"),
                                                                      current.fileName());
    if (!path.isEmpty())
        EDfname->setText(path);
}

void TKSB3411Form::Opmaken()
{
    // The button state stands for all conditions of StelOpmakenIn, so a direct call cannot get
    // past them either.
    if (Mode != 1 || !BtnOpmaken->isEnabled())
        return;
    QList<ksb::declarations::OneGateLine> lines;
    if (CDSis.Active()) {
        const auto text = [this](const char *name) { return CDSis.FieldByName(QLatin1String(name)).AsString(); };
        const auto number = [this](const char *name) { return CDSis.FieldByName(QLatin1String(name)).AsInteger(); };
        const auto amount = [this](const char *name) { return CDSis.FieldByName(QLatin1String(name)).AsFloat(); };
        // Copies each row into a plain value, so that the writer does not depend on the table.
        // With no rows the list stays empty, which makes the file a nihil report.
        for (CDSis.First(); !CDSis.Eof(); CDSis.Next()) {
            ksb::declarations::OneGateLine l;
            l.land = text("land");
            l.transactiecode = number("TRANSACTIECODE");
            l.gewest = number("GEWEST");
            l.goederencode = text("GOEDERENCODE");
            l.gewicht = amount("GEWICHT");
            l.ae = amount("AE");
            l.waarde = amount("WAARDE");
            l.oorsprong = text("oorsprong");
            l.btwnr = text("btwnr");
            l.transport = number("TRANSPORT");
            l.incoterms = text("INCOTERMS");
            lines << l;
        }
        CDSis.First();
    }
    // The whole content is built in memory before the file is opened. If reading a field or
    // building the XML throws, an existing file of that name is still untouched.
    const QByteArray bytes = ksb::declarations::WriteOneGateXML(
        lines, Stelsel,
        CBsoort->currentIndex() == 0 ? ksb::declarations::OneGateKind::Extended
                                     : ksb::declarations::OneGateKind::Simplified,
        EDbtwnr->text(), Jaar, Maand);
    const QString path = EDfname->text().trimmed();
    QFile file(path);
    // QFile buffers its writes, so a full disk may show only at the flush; without that test a
    // cut-off file would pass as written. The throw leaves the dialog open and skips the server
    // call and the opening below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(QStringLiteral("FOUT : Het bestand %1 kan niet geschreven worden: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    // Closed first, so that the program that opens the file finds it complete and not held open
    // here.
    file.close();
    // Comes after the successful write, so the server does not get the path of a file that could
    // not be written.
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr)
        proxy->B_INTRH_Bestand(Jaar, Maand, Stelsel, path);
    ShellOpen(path);
    done(1);
}

void TKSB3411Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // 2 tells the caller that nothing was made; Opmaken closes with 1.
        done(2);
        return;
    }
    QDialog::keyPressEvent(event);
}
