/*
 * Sends one XML file unchanged to the upload interface and logs the outcome. StelIn supplies the
 * document kind and the key, ChooseFile or the user the file name, and Upload reads the file,
 * posts it and stores the result in the HTTPLast members. Nothing is kept between two uploads but
 * these members and the log.
 */
#include "IMP1002.h"

#include "ImportsKit.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "HTTPClient.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SessionSettings.h"
#include "UploadApiKey.h"
#include "UploadClient.h"
#include "WindowKit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ClientVar;

// The folder stays empty when the parameter table is closed or lacks the row. Locate moves the
// current record of that table, which belongs to the dossier form and not to this window.
TIMP1002Form::TIMP1002Form(TDMForm *dm, QWidget *owner)
    : ksb::ui::ScaledDialog(owner, "IMP1002Form", QStringLiteral("Quarnel5 XML-bestand uploaden naar Quarnel"), 700, 420)
    , m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    auto *file = ksb::imports::fileRow(PANELscale, EDfname, BTNfname);
    file->insertWidget(0, ksb::imports::label(PANELscale, "LBLfname", QStringLiteral("XML bestand : ")));
    v->addLayout(file);
    BTNupload = ksb::imports::button(PANELscale, "BTNupload", QStringLiteral("XML bestand uploaden en verwerken"));
    BTNupload->setMinimumHeight(34);
    v->addWidget(BTNupload);
    MEMOr = ksb::imports::logMemo(PANELscale, "MEMOr");
    v->addWidget(MEMOr, 1);
    connect(BTNfname, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(BTNupload, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Upload(); }, this); });

    ksb::ui::installEnterAsTab(this);
    // The folder the file dialog starts in: bookkeeping parameter row 122.
    if (m_dm && m_dm->CDSksbpm1.Active()
        && m_dm->CDSksbpm1.Locate(QStringLiteral("nr"), 122))
        CurrLocalFolder = m_dm->CDSksbpm1.FieldByName(QStringLiteral("oms")).AsString().trimmed();
    EDfname->clear();
}

// Both values are only stored and are read anew at each upload, so a later call counts from the
// next upload on.
void TIMP1002Form::StelIn(const QString &pSoortDoc, const QString &pAPIKey)
{
    CurrSoortDoc = pSoortDoc;
    m_apiKey = pAPIKey;
}

void TIMP1002Form::ChooseFile()
{
    const QString name =
        ksb::ui::Presenter::instance().openFileName(this, CurrLocalFolder, QStringLiteral("XLM-bestanden (*.xml)"));
    if (!name.isEmpty())
        EDfname->setText(name);
}

void TIMP1002Form::Log(const QString &text)
{
    // In this pattern nn stands for the minutes and mm for the month.
    const QString now = ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                                 ksb::rtl::toDateTime(QDateTime::currentDateTime()));
    MEMOr->appendPlainText(now + QStringLiteral(" : ") + text);
}

// Each path sets the status code and its text, but HTTPLastData changes only when an answer came.
// Look at the code first, then at the data.
void TIMP1002Form::Upload()
{
    const QString name = EDfname->text().trimmed();
    // Only the last suffix counts, in any case: "a.Xml" passes, "a.xml.zip" does not. An empty
    // name has no suffix and ends here too, before any file or connection is opened.
    if (QFileInfo(name).suffix().toUpper() != QLatin1String("XML")) {
        HTTPLastStatusCode = 400;
        HTTPLastStatusText = QStringLiteral("Geen XML bestand");
        Log(QStringLiteral("FOUT : Geen XML bestand"));
        return;
    }
    try {
        QFile file(name);
        // Thrown inside the try, so that a file that cannot be opened ends in the same catch as a
        // failed connection, with code 999.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("%1 kan niet worden geopend: %2")
                                         .arg(QFileInfo(name).fileName(), file.errorString())
                                         .toStdString());
        const QByteArray bytes = file.readAll();
        // The whole content is in memory by now, so the file is not held open during the transfer.
        file.close();
        ksb::datasnap::THTTPClient client(ksb::session::httpSettings());
        const auto answer = ksb::datasnap::UploadImportFile(client, ksb::session::UploadAccount(m_apiKey),
                                                            UserLoginName, CurrSoortDoc, bytes);
        HTTPLastData = answer.BodyText();
        HTTPLastStatusCode = answer.StatusCode;
        HTTPLastStatusText = answer.StatusText;
        // Only 200 counts as success; another code, even 201, is logged as an error.
        if (answer.StatusCode == 200) {
            Log(QStringLiteral("Upload Quarnel XML bestand succesvol"));
        } else {
            Log(QStringLiteral("FOUT : bij uploaden XML bestand"));
            Log(QStringLiteral("FOUT : Error Code :%1").arg(answer.StatusCode));
            Log(QStringLiteral("FOUT : Error : ") + answer.StatusText);
        }
    } catch (const std::exception &e) {
        HTTPLastStatusCode = 999;
        HTTPLastStatusText = ksb::session::failureText(e);
        Log(QStringLiteral("FOUT : XML bestand kon niet worden opgeladen : ") + HTTPLastStatusText);
    }
}
