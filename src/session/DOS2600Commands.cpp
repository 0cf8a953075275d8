// The commands of the report archive on the current report and the current job.
#include "DOS2600.h"
#include "PdfViewer.h"
#include "DOS2601.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "PlatformCode.h"
#include "Presenter.h"
#include "DMForm.h"
#include "SafePath.h"

#include <QFileInfo>
#include <QIODevice>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace {

// Backslashes become slashes first because QFileInfo splits only on the slash outside Windows; a
// dot in a folder name would otherwise pass for an extension. With that, "out.d\list" gives an
// empty suffix and "a\list.pdf" gives "pdf".
QString fnameSuffix(const QString &fname)
{
    return QFileInfo(QString(fname).replace(u'\\', u'/')).suffix();
}

// The name with the extension of the server's file added when it has none.
QString withExtension(const QString &name, const QString &suffix)
{
    // Any existing extension is kept, even one that differs from suffix: "list" with "pdf" becomes
    // "list.pdf", while "list.txt" stays as it is.
    if (suffix.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + u'.' + suffix;
}

} // namespace

// Fetches the report of the current row of CDSb; pFileName only says where the content lands.
// There is no row check here, so callers go through HasCurrentReport() first. A refusal or an
// exception is reported here before false is returned, which is why callers stay silent when the
// download fails.
bool TDOS2600Form::DownloadRapport(const QString &pFileName)
{
    try {
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        qint64 size = 0;
        std::unique_ptr<QIODevice> stream;
        auto result = proxy.D_GetRapportFile(CDSb.FieldByName(QStringLiteral("VOLGNR")).AsInteger(), CurrentGebruiker(),
                                             size, stream);
        // A successful result without a stream counts as a refusal too, since there is nothing to
        // write. result can be null at this point, so the message gets the raw pointer.
        if (!result || !result->IsSuccess || !stream) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT: Kon bestand niet lokaal opslaan."), result.get(), this);
            return false;
        }
        return StreamToFile(size, stream.get(), pFileName);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
        return false;
    }
}

void TDOS2600Form::Openen()
{
    if (!HasCurrentReport())
        return;
    const QString file = ReportFile(ClientVar::TempFolder);
    // The short circuit keeps it to one message: OpenReportFile is tried only after a good
    // download, and this text appears only when the opening itself fails.
    if (DownloadRapport(file) && !OpenReportFile(file, this))
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij openen rapport"), file, QString(), this);
}

void TDOS2600Form::OpenRapportInExcel()
{
    if (!HasCurrentReport())
        return;
    const QString file = ReportFile(ClientVar::TempFolder);
    if (!DownloadRapport(file))
        return;
    // A configured spreadsheet program gets the file as its one argument; without one the
    // desktop's program for the file's type opens it.
    const bool started = ExcelBin.isEmpty() ? ShellOpen(file) : RunConfiguredProgram(ExcelBin, {file});
    if (!started)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij openen rapport"), file, QString(), this);
}

void TDOS2600Form::DrukRapportAf()
{
    if (!HasCurrentReport())
        return;
    // Tested before the download, so nothing is fetched when no program is configured to print it.
    if (AcroBatBin.isEmpty()) {
        MsgInfo(0, {},
                QStringLiteral("Direct afdrukken niet mogelijk, gelieve de Parameters in te vullen bij "
                               "Dossierparameters, Diverse Parameters "),
                this);
        return;
    }
    const QString file = ReportFile(ClientVar::TempFolder);
    // Each argument is its own list element, so spaces in the path or the printer name need no
    // quoting. The order matters: file, printer, driver, port.
    if (DownloadRapport(file))
        RunConfiguredProgram(AcroBatBin, {QStringLiteral("/t"), file, AcrobatPrinterName, AcrobatPrinterDriver,
                                          AcrobatPrinterPort});
}

// Collects name, filter and folder from the current row, asks the user, and contacts the server
// only after OK, so cancelling fetches nothing.
void TDOS2600Form::OpslaanRapportAls()
{
    if (!HasCurrentReport())
        return;
    const int rtype = CDSb.FieldByName(QStringLiteral("RTYPE")).AsInteger();
    QString filter;
    // Any other RTYPE leaves the filter empty. The filter only serves the dialog; the extension
    // added below comes from FNAME.
    if (rtype == 0)
        filter = QStringLiteral("PDF-bestand (*.pdf)");
    else if (rtype == 1)
        filter = QStringLiteral("XML-bestand (*.xml)");
    else if (rtype == 2)
        filter = QStringLiteral("HTML-bestand (*.html)");
    const QString suffix = fnameSuffix(CDSb.FieldByName(QStringLiteral("FNAME")).AsString());
    QString proposed = CDSb.FieldByName(QStringLiteral("RNAAM")).AsString();
    // RNAAM is a title rather than a file name, so it is reduced to a usable name part before the
    // extension is added.
    proposed = ksb::misc::safeFileNamePart(proposed);
    proposed = withExtension(proposed, suffix);
    const QString folder = LocalFolder.isEmpty() ? ClientVar::DownloadFolder : LocalFolder;

    TEditParamsForm dialog(this, QStringLiteral("Rapport Opslaan Als"));
    dialog.SetBounds(650, 120, 5);
    dialog.CreateGroup(QStringLiteral("save"), QString());
    dialog.AddFilename(QStringLiteral("save"), QStringLiteral("filename"), QStringLiteral("Bestandslokatie : "), 500,
                       folder, filter, proposed, false);
    dialog.AddCheckBoxParam(QStringLiteral("save"), QStringLiteral("open"), QStringLiteral("Bestand direct openen?"),
                            400, false);
    const int answer = ksb::ui::Presenter::instance().exec(&dialog);
    // Done before the answer is tested, so the window returns to the front after a cancel as well.
    activateWindow();
    raise();
    if (answer != mrOk)
        return;
    QString chosen = dialog.GetValue(QStringLiteral("save"), QStringLiteral("filename")).AsString().trimmed();
    if (chosen.isEmpty())
        return;
    // A bare name is placed in the same folder the dialog started in, not in the working directory
    // of the process. With suffix "pdf", a typed "march" ends up as "march.pdf" in that folder.
    if (QFileInfo(chosen).isRelative())
        chosen = JoinPath(QString(), folder, chosen);
    chosen = withExtension(chosen, suffix);
    if (DownloadRapport(chosen) && dialog.GetValue(QStringLiteral("save"), QStringLiteral("open")).AsBoolean()
        && !OpenReportFile(chosen, this))
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij openen rapport"), chosen, QString(), this);
}

// The report is not downloaded for mailing: the server gets the VOLGNR of the row, the message and
// the attachment name as it stands in the dialog after OK.
void TDOS2600Form::MailRapport()
{
    if (!HasCurrentReport())
        return;
    // A failure to prepare or send is shown here, so no exception leaves the command.
    try {
        ksb::datasnap::TDSConnection *connection = m_dm ? m_dm->DSConnection() : nullptr;
        QString attachment = CDSb.FieldByName(QStringLiteral("FNAME")).AsString();
        // Keeps what follows the last separator, so "x\y\list.pdf" is offered as "list.pdf".
        attachment = attachment.replace(u'\\', u'/').section(u'/', -1);
        TDOS2601Form dialog(connection, nullptr);
        dialog.OpstartParams(CDSb.FieldByName(QStringLiteral("RNAAM")).AsString(), attachment);
        if (ksb::ui::Presenter::instance().exec(&dialog) != mrOk)
            return;
        TEmail mail(ClientVar::UserEmailAddress, dialog.EDonderwerp->text());
        mail.Emails = dialog.SLEmails;
        mail.CC = dialog.SLCC;
        mail.BCC = dialog.SLBCC;
        // One entry per line of text; split keeps empty parts, so blank lines between paragraphs
        // survive.
        mail.Body = dialog.MEMObody->toPlainText().split(u'\n');
        TDOSServerMethodsClient proxy(connection, false);
        auto result = proxy.D_Rapporten_Mail(CDSb.FieldByName(QStringLiteral("VOLGNR")).AsInteger(),
                                             CurrentGebruiker(), &mail, dialog.EDbestand->text());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon rapport niet verzenden"), result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}

void TDOS2600Form::ArchiveerRapport()
{
    if (!HasCurrentReport())
        return;
    try {
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        auto result = proxy.D_Rapporten_Archiveer(CDSb.FieldByName(QStringLiteral("VOLGNR")).AsInteger(),
                                                  CurrentGebruiker().trimmed());
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {},
                       QStringLiteral("FOUT : Tijdens het archiveren van rapport: ")
                           + CDSb.FieldByName(QStringLiteral("RNAAM")).AsString(),
                       result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    // Reloads after success and failure alike, asking for the row number that was current; -1, the
    // first row, is used when the table is closed.
    SetSQL(CDSb.Active() ? CDSb.RecNo() : -1);
}

void TDOS2600Form::VerwijderRapport()
{
    if (!HasCurrentReport())
        return;
    try {
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        auto result = proxy.D_Rapporten_Delete(CDSb.FieldByName(QStringLiteral("VOLGNR")).AsInteger(),
                                               CurrentGebruiker().trimmed());
        // The local row goes only after the server has confirmed, and without a reload. On a
        // refusal the row is still current, so the message can read its RNAAM.
        if (result && result->IsSuccess)
            CDSb.Delete();
        else
            MsgErrorEx(0, {},
                       QStringLiteral("FOUT : Tijdens het verwijderen van rapport : ")
                           + CDSb.FieldByName(QStringLiteral("RNAAM")).AsString(),
                       result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
    // The current row may have changed or the list may now be empty, so the commands are set
    // again.
    EnableCommands();
}

// Takes the same pRecno values as SetSQL. The table is closed first, so old rows never remain
// after a failed call.
void TDOS2600Form::OpenAchtergrondOpdrachten(int pRecno)
{
    CDSagm.Close();
    try {
        auto sel = ksb::datasnap::makeRecord<TAGSMSel>();
        sel->KlantID = ClientVar::KlantID;
        sel->DossierID = ClientVar::DossierID;
        sel->Gebruiker = ClientVar::UserLoginName;
        sel->SelFin = false;
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.S_BS_Get(sel.get(), result);
        // rows is a raw pointer obtained from sets, so the copy into CDSagm is made while sets is
        // still in scope.
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSagm.AppendData(*rows);
            if (pRecno == -1)
                CDSagm.First();
            else if (pRecno == -9999)
                CDSagm.Last();
            else
                CDSagm.SetRecNo(pRecno);
            if (!CDSagm.IsEmpty()) {
                // RecNo counts from 1 and model rows from 0: record 3 is row 2. An empty table has
                // no row to select, hence the test above.
                GRIDagm->setCurrentIndex(GRIDagm->model()->index(CDSagm.RecNo() - 1, 0));
                GRIDagm->setFocus();
            }
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Achtergrond opdrachten niet openen"), result.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}

void TDOS2600Form::ResetOpdracht(int pStatus)
{
    // The status is read only once a row is known to exist. A job at 98 is left alone without a
    // message; one at 99 or higher goes to the server with pStatus.
    if (!CDSagm.Active() || CDSagm.IsEmpty() || CDSagm.FieldByName(QStringLiteral("status")).AsInteger() < 99)
        return;
    try {
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        auto result = proxy.S_BS_Reset(CDSagm.FieldByName(QStringLiteral("agsmid")).AsInteger(), pStatus);
        if (!result || !result->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Achtergrond opdrachten niet opnieuw starten"), result.get(),
                       this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}

void TDOS2600Form::BekijkResultaat()
{
    if (!CDSagm.Active() || CDSagm.IsEmpty())
        return;
    try {
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        auto item = proxy.S_BS_Get_Item(CDSagm.FieldByName(QStringLiteral("agsmid")).AsInteger());
        // Speaks up only when the job carries a result that failed; a missing item, a missing
        // result or a success shows nothing.
        if (item && item->Result && !item->Result->IsSuccess)
            MsgErrorEx(0, {}, QString(), item->Result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QString::fromUtf8(e.what()), this);
    }
}
