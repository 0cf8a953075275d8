#pragma once

// "Rappels Versturen": the reminders a reminder run made, one row per reminder of one
// customer: all of them (SetSQL), those of one customer (StelIn with the number) or those
// holding one document (StelIn with its keys). From here the server renders a reminder
// (job 9320: preview, print, mail) or all of them (9341), stores a reminder's flags (9340),
// and the reminders are changed, reset and deleted.
//
// A finished one-reminder job writes its PDF to the temporary folder under the name of
// the job's own customer (not the row current then), and opens, prints (on the printer of
// "AcrobatBin.par", with the client's own PDF printing) or mails it to that customer. A
// job that finishes after the window has gone is dropped; a failed job shows "Kon de
// rappel niet openen" and writes nothing.

#include "ReminderDialog.h"
#include "ReminderFiles.h"

#include "MemTable.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TAchtergrondItem;
class TDMForm;
class TKSBServerMethodsClient;
class TResult;

class TKSB9340Form : public ksb::reminders::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9340Form)
public:
    TKSB9340Form(TDMForm *dm, QWidget *owner);

    void SetSQL(int pRecno);
    void StelIn(const QString &pKLNR);
    void StelIn(int pBjnr, const QString &pSoortdoc, const QString &pDagb, int pVolgnr);

    // What a one-reminder job was submitted for: the row's customer and reminder.
    struct JobTarget {
        QString klnr, naam1, emailadres;
        int rapnr = 0;
        TDateTime betalingenTot = 0;
        int mode = 0; // 0 preview, 1 print, 2 mail
    };
    void SubmitReminderJob(int pMode);
    void ReminderJobFinished(const TAchtergrondItem &pJob, const JobTarget &pTarget);
    void ShowReminderContent();
    void ChangeReminderLevel();
    void DeleteReminder();
    void ResetReminder();
    void PrintAll();
    void MailAll();
    void SetMethodAll(int pPrintOrMail, bool pValue);
    void UpdateButtons();
    // The flags of the current row as they stand, to the server (job 9340).
    void FlagsChanged();

    int Mode = 0;
    QString KLNR;
    int Bjnr = 0, Volgnr = 0;
    QString SoortDoc, Dagb;
    ksb::reminders::AcrobatSettings Acrobat;

    ksb::memtable::TFDMemTable CDS;
    QTableView *GRIDcomm;
    QPushButton *BTNprint, *BTNdelete, *BTNopen, *BTNpdf, *BTNmail;
    QCheckBox *CHPrint, *CHMailAll;
    QTabWidget *PCbottom;
    QPushButton *BTNAfdrukken, *btnMailen, *BTNPDFVoorbeeld, *BTNopenen, *BTNWijzigen, *BTNVerwijderen2,
        *BTNVerwijderen3, *BTNAfdrukken2, *BTNEmailen2;
    QLineEdit *EDsel;
    QComboBox *CBStatus, *CBSort, *CBRappelNr;
    QPushButton *BTNZoek;
    QMenu *PMgrid;
    QAction *MIafdrukken, *MImailen, *MIbekijken, *MIwijzigen, *MIverwijderen, *MIallesafdrukken, *MIallesmailen;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void buildGrid();
    void buildButtons();
    void buildSelection(QWidget *tab);
    void enableMode(int mode, bool on);
    bool currentRow() const;
    QString text(const char *field) const;
    int number(const char *field) const;
    // Runs a change on the current reminder; success reloads the list at the same row,
    // failure shows `failed` with the server's texts.
    // Queues the report of every reminder (9341), printed or mailed; `button` is off until
    // the job is done, which the tray tells.
    void submitAll(bool print, QPushButton *button, const QString &done);
    void changeReminder(const QString &failed, const std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)> &call);

    TDMForm *m_dm; // not owned
};
