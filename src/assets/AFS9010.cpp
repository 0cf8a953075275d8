/*
 * Reads opening balances from an Excel sheet into the memory table CDStmp, checks them and sends
 * the whole table to the server as XML in one call. StelIn picks the kind, investments or business
 * assets, and belongs before Inlezen, which derives the table layout and the server's code from
 * it. Inlezen works in five steps that each build on the one before, and the first failure ends
 * the run. Progress and errors go to MEMOlog.
 */
#include "AFS9010.h"
#include "OpeningRows.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"
#include "XlsxReader.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::assets::OpeningKind;

TAFS9010Form::TAFS9010Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS9010Form"));
    setWindowTitle(QStringLiteral("Inlezen Openingen Investeringen"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    EDfile = new QLineEdit(this);
    EDfile->setObjectName(QStringLiteral("EDfile"));
    BTNfile = new QPushButton(QStringLiteral("..."), this);
    BTNfile->setObjectName(QStringLiteral("BTNfile"));
    BTNfile->setMaximumWidth(40);
    auto *file = new QHBoxLayout;
    file->addWidget(EDfile, 1);
    file->addWidget(BTNfile);
    form->addRow(QStringLiteral("Excel-bestand : "), file);
    SEstartrij = new QSpinBox(this);
    SEstartrij->setObjectName(QStringLiteral("SEstartrij"));
    // 1048576 is the highest row number an xlsx sheet can have.
    SEstartrij->setRange(1, 1048576);
    SEstartrij->setValue(1);
    form->addRow(QStringLiteral("Startrij : "), SEstartrij);
    CBoverschrijven = new QCheckBox(QStringLiteral("Bestaande Investeringen/Afschrijvingen overschrijven"), this);
    CBoverschrijven->setObjectName(QStringLiteral("CBoverschrijven"));
    CBoverschrijven->setChecked(true);
    form->addRow(QString(), CBoverschrijven);
    v->addLayout(form);
    MEMOlog = new QPlainTextEdit(this);
    MEMOlog->setObjectName(QStringLiteral("MEMOlog"));
    MEMOlog->setReadOnly(true);
    v->addWidget(MEMOlog, 1);
    PBbusy = new QProgressBar(this);
    PBbusy->setObjectName(QStringLiteral("PBbusy"));
    // An empty range makes the bar show constant movement instead of a percentage, as the amount
    // of work is not known beforehand.
    PBbusy->setRange(0, 0);
    PBbusy->hide();
    v->addWidget(PBbusy);
    auto *buttons = new QHBoxLayout;
    BTNinlezen = new QPushButton(QStringLiteral("Inlezen Openingen"), this);
    BTNinlezen->setObjectName(QStringLiteral("BTNinlezen"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    buttons->addStretch(1);
    buttons->addWidget(BTNinlezen);
    buttons->addWidget(BTNannuleren);
    v->addLayout(buttons);

    connect(EDfile, &QLineEdit::textChanged, this, [this] { checkButton(); });
    connect(BTNfile, &QPushButton::clicked, this, [this] {
        const QString f = ksb::ui::Presenter::instance().openFileName(this, TempFolder,
                                                                       QStringLiteral("Excel-bestanden (*.xlsx *.xls)"));
        // A cancelled file choice gives an empty name and leaves the path already entered in
        // place. A chosen name triggers textChanged and so updates the button.
        if (!f.isEmpty())
            EDfile->setText(f);
    });
    connect(BTNinlezen, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Inlezen(); }, this); });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    checkButton();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(640, UserSchaal), ksb::ui::scaled(480, UserSchaal));
}

TAFS9010Form::~TAFS9010Form() = default;

// Any value other than "BMT" means investments, and Inlezen applies the same test to CurrSoort.
// The two must stay in step, or the captions would announce another kind than the one sent.
bool TAFS9010Form::StelIn(const QString &pSoort)
{
    CurrSoort = pSoort;
    if (pSoort == QLatin1String("BMT")) {
        setWindowTitle(QStringLiteral("Inlezen Openingen Bedrijfsmiddelentabel"));
        CBoverschrijven->setText(QStringLiteral("Bestaande Bedrijfsmiddelentabel overschrijven"));
    } else {
        setWindowTitle(QStringLiteral("Inlezen Openingen Investeringen"));
        CBoverschrijven->setText(QStringLiteral("Bestaande Investeringen/Afschrijvingen overschrijven"));
    }
    return true;
}

// Only a user who may change the dossier reads openings in.
void TAFS9010Form::checkButton()
{
    // Any text enables the button; whether the file can be opened only shows in step 2. The user
    // level is read again at each change of the path.
    BTNinlezen->setEnabled(!EDfile->text().isEmpty() && KSBLevel >= ulUser);
}

void TAFS9010Form::log(const QString &line)
{
    MEMOlog->appendPlainText(line);
}

// Returns true only when the server confirms the processing. Expected failures are logged and give
// false instead of an exception.
bool TAFS9010Form::Inlezen()
{
    const OpeningKind kind = CurrSoort == QLatin1String("BMT") ? OpeningKind::BusinessAssets : OpeningKind::Investments;
    PBbusy->show();
    // The steps below keep the user interface thread busy, so the bar would not be painted without
    // handling the pending events first.
    QCoreApplication::processEvents();
    MEMOlog->clear();
    log(QStringLiteral("Start inlezen Openingen..."));
    const auto logLine = [this](const QString &l) { log(l); };
    bool ok = false;
    // The steps sit in a lambda called on the spot, so a return in any of them skips the remaining
    // steps but still reaches the closing log line and the hiding of the bar.
    [&] {
        log(QStringLiteral("Stap 1 : Aanmaken tijdelijk bestand : "));
        try {
            // The layout depends on the kind, so the table is defined anew for each run before
            // rows are read into it.
            ksb::assets::defineOpeningTable(CDStmp, kind);
        } catch (const std::exception &e) {
            log(QStringLiteral("FOUT : Bij aanmaken tijdelijk bestand : "));
            log(ksb::session::failureText(e));
            return;
        }
        log(QStringLiteral("Stap 2 : Openen Excel-bestand..."));
        // Declared outside the try block because step 3 still reads from it; the pointer lets the
        // opening itself happen inside the try.
        std::unique_ptr<ksb::office::XlsxReader> sheet;
        try {
            sheet = std::make_unique<ksb::office::XlsxReader>(EDfile->text().trimmed());
        } catch (const std::exception &e) {
            log(QStringLiteral("FOUT : Bij openen Excel-bestand : "));
            log(QString::fromUtf8(e.what()));
            return;
        }
        log(QStringLiteral("Stap 3 : Bezig met inlezen Excel bestand... "));
        try {
            // A result above zero ends the run, whether it is 1 or 50, so a partly read sheet goes
            // no further. The details reach the log through logLine while reading.
            if (ksb::assets::readOpeningRows(*sheet, kind, SEstartrij->value(), CDStmp, logLine) > 0)
                return;
        } catch (const std::exception &e) {
            log(QStringLiteral("FOUT : Bij inlezen Excel bestand : "));
            log(QString::fromUtf8(e.what()));
            return;
        }
        log(QStringLiteral("Stap 4 : Controle van de ingelezen Openingen..."));
        try {
            // The same rule holds here: the server gets either the whole checked table or nothing.
            if (ksb::assets::checkOpeningRows(CDStmp, kind, logLine) > 0)
                return;
        } catch (const std::exception &e) {
            log(QStringLiteral("FOUT : Controle van de Openingen mislukt !!"));
            log(QString::fromUtf8(e.what()));
            return;
        }
        log(QStringLiteral("Stap 5 : Doorsturen naar Server en verwerken..."));
        try {
            QBuffer stream;
            // The data must be set before the buffer is opened, since setData has no effect on an
            // open QBuffer. The buffer lives in this block, so it outlasts the server call that
            // reads from it.
            stream.setData(CDStmp.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML));
            stream.open(QIODevice::ReadOnly);
            auto proxy = m_dm->RequireKSBServerMethodsClient(false);
            // The server is told the kind as 1 for investments or 2 for business assets, with the
            // user's choice to overwrite what exists.
            const auto r = proxy->A_VerwerkOpeningen(kind == OpeningKind::Investments ? 1 : 2, CBoverschrijven->isChecked(),
                                                     &stream);
            // The only place where ok becomes true. A refusal logs both of the server's messages;
            // without a result object only the general line appears.
            if (r && r->IsSuccess) {
                ok = true;
                return;
            }
            log(QStringLiteral("FOUT : Doorsturen naar Server en verwerken mislukt !!!"));
            if (r) {
                log(r->ExtMss);
                log(r->IntMss);
            }
        } catch (const std::exception &e) {
            // The "(2)" in the log tells an exception during the sending apart from an answer that
            // reports failure.
            log(QStringLiteral("FOUT : Doorsturen naar Server en verwerken mislukt !!! (2)"));
            log(ksb::session::failureText(e));
        }
    }();
    // Written last on each handled path, so the end of the log shows the outcome even after many
    // row messages.
    log(ok ? QStringLiteral("Inlezen Openingen Succesvol !")
           : QStringLiteral("FOUT : Inlezen Openingen werd niet succesvol uitgevoerd !!!"));
    PBbusy->hide();
    return ok;
}

void TAFS9010Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
