#pragma once

// "Beheer Betalingsbestand XML (3.0)": one SEPA payment file. Its payment orders as a tree,
// the payments of the selected order with their totals and the bank balance, and below
// them the open items of suppliers (or customers) to pay: in full, in part, quickly for a
// selection, or all overdue items at once; also the manual linking and matching of open
// booking lines. The server writes the credit-transfer file; this window composes requests.

#include "DateTime.h"
#include "MemTable.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;
class THT1Sel;

// "# dagen vervallen" of an item due on `vdatum` at the moment `now`: the days between,
// rounded to the nearest whole number (a half to the even one), shown when 1 or more,
// else "-".
QString DaysOverdueText(TDateTime now, TDateTime vdatum);
// The sort code of the payments grid for a column (0-4): twice the column for a descending
// sort, plus 1 for an ascending one.
int PaymentSortCode(int column, bool ascending);
// The VAT of the payments: the sum over rows of VAT times rate, each product rounded to
// `decimals`.
double PaymentVatTotal(const std::vector<std::pair<double, double>> &vatAndRate, int decimals);
// The height of the lower pane from the settings file's first line; 396 when it is not a
// whole number.
int PaneHeightSetting(const QString &firstLine);
// The document kinds of the open-items selection ("AFD" ...) and the relation kind ("L",
// "K" or empty when invoices are not asked for).
QString OpenItemKinds(bool invoices, bool suppliers, bool financial, bool miscellaneous, QString &kl);
// Manual matching needs the selected debits and credits to balance at `decimals`.
bool MatchBalances(double debit, double credit, int decimals);

class TBET1010Form : public QDialog {
    Q_OBJECT
public:
    explicit TBET1010Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TBET1010Form() override;

    // Opens payment file pBetNr; false when a step failed (the caller then does not show
    // the window).
    bool StelIn(int pBetNr);

    void VulBoom();
    void OpenBetalingen(int pRecNo);
    void OpenOpenstaandePosten(int pRecNo);
    void Zoek();
    void VolgendePagina();
    void VorigePagina();
    void SnelBetalen();
    void Betalen(bool pVolledig);
    void GewoneBetaling();
    void AlleVervallenBetalen();
    void OpenOuderdomsbalans();
    void VerwijderBetaling();
    void OpdrachtToevoegen();
    void OpdrachtWijzigen();
    void OpdrachtVerwijderen();
    void ManueelAfpunten(bool pAfpunten);
    // Selects the open items at these record numbers (from 1), the first one current.
    void SelectOpenItems(const QList<int> &recNos);

    int CurrBetNr = -1, CurrStatus = 0, CurrPayId = -1, CurrD2Sortering = 0;
    QString CurrBetOms, CurrDbtrAcct_Ccy, Verschil_Brs;
    TDateTime CurrReqdExctn = 0;
    double CurrBankSaldo = 0;
    int CurrPage = 1, CurrFrom = 1, CurrTo = 25;
    std::unique_ptr<THT1Sel> HT1Sel;
    QList<int> SelRecordList;
    bool DoUpdateRecordList = true;
    bool OpstartOrClosing = true;
    int PaneHeight = 396; // of the lower pane, from the settings file

    ksb::memtable::TFDMemTable CDSov, CDSd2;
    QTreeWidget *TV;
    QTableView *GRIDd2, *GRIDov;
    QMenu *PMtv, *PMd2, *PMgrid;
    QAction *ACTopdrToevoegen, *ACTopdrWijzigen, *ACTopdrVerwijderen, *ACTvernieuwen, *ACTd2toevoegen, *ACTd2verwijderen,
        *ACTkoppelen, *ACTafpunten;
    QPushButton *BTNd2_toevoegen, *BTNd2_verwijderen;
    QLabel *LBLtotaalbtw;
    QList<QLabel *> LBLmunt;
    QLineEdit *EDtotaal, *EDbanksaldo, *EDsaldo;
    QSplitter *SPLITTER;
    QWidget *PANELbottom;
    QPushButton *BTNsnel, *BTNvolledig, *BTNgedeeltelijk, *BTNallevervallen, *BTNgewoon, *BTNouderdom;
    QRadioButton *RBleveranciers, *RBklanten;
    QLineEdit *EDnaam, *EDzoek;
    QComboBox *CBsorted;
    QPushButton *BTNzoek, *BTNvorige, *BTNvolgende;
    QCheckBox *CHBalles, *CHBverbergen, *CHBfacturen, *CHBfinancieel, *CHBdivers;
    QSpinBox *EDrecordstoshow;

    // Item data of the tree's nodes.
    enum Roles { LevelRole = Qt::UserRole + 1, PayIdRole, PmtSoortRole, ReqdExctnRole, CcyRole };

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void TVChange();
    void LeesBankSaldo();
    void BerekenTotalen();
    void ApplyPaymentRules();
    void ApplyOpenItemRules();
    void LeesInstellingen();
    void SchrijfInstellingen();
    QString SettingsFile() const;
    // The selection table of the selected open items (the first eight columns, with the
    // match code when `withCode`), written in the XML dataset form.
    QByteArray SelectionStream(bool withCode, double *debit, double *credit);

    TDMForm *m_dm; // not owned
    bool m_settingsWritten = false;
    bool m_paneApplied = false;
};
