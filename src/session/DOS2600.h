#pragma once

// "Rapporten": the archive of the reports the server made for the open dossier, and the
// background jobs of the user. One instance per open dossier, shown modelessly; Escape
// hides it and the instance keeps its filter, page and lists.
//
// Report files are fetched into the temporary folder under the name part of the server's
// file name (never a path outside that folder) and opened only through the desktop
// services: a document of the allow-list with the desktop's program, a configured
// spreadsheet or PDF program with an argument list.
//
// Errors: a refusal of the server shows the window's own text with the result's texts;
// an exception shows its message. Everything runs on the user-interface thread.

#include "MemTable.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TDOS2600Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS2600Form)
public:
    // dm: the data module (not owned): its connection, its users and its table reads.
    explicit TDOS2600Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TDOS2600Form() override;

    // Reloads the report list; pRecno -1 first row, -9999 last row, else that row.
    void SetSQL(int pRecno);
    void OpenAchtergrondOpdrachten(int pRecno);
    bool DownloadRapport(const QString &pFileName);
    void Openen();
    void OpenRapportInExcel();
    void DrukRapportAf();
    void OpslaanRapportAls();
    void MailRapport();
    void ArchiveerRapport();
    void VerwijderRapport();
    void BekijkResultaat();
    void ResetOpdracht(int pStatus);
    // "Zoek (F5)" of the report tab: applies "Alle Rapporten ophalen", back to page 1.
    void Zoek();
    void VolgendePagina();
    void VorigePagina();
    void EnableCommands();

    // The period chooser; until the periods window installs it, nothing is chosen.
    static std::function<std::optional<std::pair<QDate, QDate>>()> KiesPeriode;

    // Kind sent for an entry of the kind filter (-1 for "(Allemaal)").
    static int SoortForIndex(int index);
    // The texts of the calculated columns.
    static QString TypeName(int rtype);
    static QString SoortName(int rsoort);
    static QString JobStatusName(int status);
    static QString JobSoortName(const QString &module, int soort);

    int CurrSoort = -1;
    int CurrPage = 1;
    int CurrFrom = 1;
    int CurrTo = 25;
    QString ExcelBin;
    QString AcroBatBin;
    QString AcrobatPrinterName;
    QString AcrobatPrinterDriver;
    QString AcrobatPrinterPort;
    QString LocalFolder;

    ksb::memtable::TFDMemTable CDSb;
    ksb::memtable::TFDMemTable CDSagm;

    QWidget *Panelscale;
    QTabWidget *TABcontrol;
    QWidget *TABrapporten;
    QWidget *TABagm;
    QDateEdit *DTvan;
    QDateEdit *DTtot;
    QPushButton *BTNperiode;
    QComboBox *CBtype;
    QComboBox *CBsoort;
    QComboBox *CBsort;
    QComboBox *CBusers;
    QLineEdit *EDsel;
    QLineEdit *EDrecordstoshow;
    QCheckBox *CHKalles;
    QPushButton *BTNzoek;
    QPushButton *BTNvorige;
    QPushButton *BTNvolgende;
    QTableView *GRIDb;
    QPushButton *BTNopen;
    QPushButton *BTNprint;
    QPushButton *BTNdelete;
    QPushButton *BTNarchive;
    QPushButton *BTNmail;
    QPushButton *BTNsave;
    QPushButton *BTNexcel;
    QMenu *PopupMenu;
    QAction *MIopen;
    QAction *MIexcel;
    QAction *MIprint;
    QAction *MIsave;
    QAction *MImail;
    QAction *MIarchive;
    QAction *MIdelete;
    QTableView *GRIDagm;
    QPushButton *BTNzoekagm;
    QPushButton *BTNreset;
    QPushButton *BTNresultaat;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildReportTab();
    void BuildJobTab();
    void ReadLocalSettings();
    void FillUsers();
    int RowsToShow() const;
    bool HasCurrentReport() const;
    // Local file of the current report: the folder joined with the name part of FNAME.
    QString ReportFile(const QString &folder) const;
    QString CurrentGebruiker() const;

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_reportModel;
    ksb::memtable::TableModel *m_jobModel;
};
