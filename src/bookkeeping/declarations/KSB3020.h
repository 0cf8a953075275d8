#pragma once

// "BTW-Aangifte": one periodic VAT return of the open dossier. The grid amounts as on the
// official form, the automatic check with its texts, the deduction ratio of a mixed
// taxable person, the comment for the tax authority and the internal remark, the log of
// manual changes and the three flags. A user changes single grids while the return is
// not yet exported; the server computed the amounts when the return was made. Created
// without being shown, the same window writes the return's Intervat file (CreateXML).

#include "MemTable.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TBTWaangifte;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB3020Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3020Form)
public:
    // dm: the data module whose gate gives the proxies (not owned).
    explicit TKSB3020Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3020Form() override;

    bool OpenAangifte(int pVolgnr, int pJaar, int pKw, int pStatus, const QString &pOms, bool pNihilBTWL,
                      bool pRestit, bool pPayment, const QString &pComment, const QString &pOpm);
    // The path of the written Intervat file, or "" when cancelled or not written.
    QString CreateXML();
    void UpdateInfo();

    bool LeesAangifte();
    void ToonRoosters();
    void Controleer();
    void StelKnoppenIn();
    void VoegRoosterToe(const QString &pRooster);
    void WijzigRooster(const QString &pRooster, double pBedrag);
    void VerwijderRooster(const QString &pRooster);
    void Voorschot91();
    void ToonDetail();
    void LeesVerhoudingsgetal();
    bool ControleerVerhoudingsgetal() const;
    void VerhoudingsgetalToevoegen();
    void VerhoudingsgetalOpslaan();
    void VerhoudingsgetalVerwijderen();

    // The grid code of a grid edit: its name without "ED" ("ED54" gives "54").
    static QString RoosterVan(const QObject *edit);
    // The grid codes of the edits, in the order of the form.
    static const QStringList &EditRoosters();

    std::unique_ptr<TBTWaangifte> BTWA;
    int VolgNr = 0, Jaar = 0, Kw = 0, Status = -1;
    QString Oms;
    bool Opgestart = false;
    ksb::memtable::TFDMemTable CDSh, CDSlog, CDSwv;

    QTabWidget *PC;
    QWidget *TIaangifte, *TIgemengd, *TIcontrole, *TIoverzicht, *TIAanpassingen;
    QHash<QString, QLineEdit *> Edits; // by grid code
    QLabel *LBL91message;
    QPushButton *BTN91;
    QMenu *pmRoosters;
    QAction *MIToevoegen, *MIWijzigen, *MIVerwijderen;
    QPushButton *BTNwv_add, *BTNwv_save, *BTNwv_delete;
    QGroupBox *GRBwv_main;
    QLineEdit *EDwv_Period, *EDwv_Value, *EDwv_a1, *EDwv_a2, *EDwv_a3;
    QLineEdit *EDwv_b[5];
    QCheckBox *CHBwv_morespecialprorata;
    QPlainTextEdit *MemoComm, *MemoOpm, *MEMOcontrole, *MEMOlog;
    QPushButton *BTNOpslaan;
    QTableView *GRIDrooster, *GRIDlog;
    QPushButton *BTNAddRooster2, *BTNWijzigenRooster2, *BTNVerwijderenRooster2, *BTNDetailRooster;
    QCheckBox *CHNihil, *CHrestit, *CHpayment;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void buildAangifteTab();
    void buildGemengdTab();
    void buildControleTab();
    void buildOverzichtTab();
    void buildLogTab();
    void rowChanged();
    void tabChanged(int index);
    void showLogRow();
    bool canChange() const;
    bool hasCurrentRow(const ksb::memtable::TFDMemTable &t) const;
    QString currentRooster() const;
    void sendGrid(const QString &pMode, const QString &pRooster, double pBedrag, const QString &pFailure,
                  const QString &pError);
    void sendRatio(const QString &pMode, bool pAllFields);

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_roosterModel, *m_logModel;
    QLineEdit *m_menuEdit = nullptr; // the grid edit the popup menu was opened on
};
