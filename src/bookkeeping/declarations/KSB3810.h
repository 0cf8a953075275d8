#pragma once

// "Detail OSS Boekingen / Aangifte": one OSS declaration with its booking lines (add,
// change and delete by hand), its summary per country, supply type and rate, and the
// return's XML file as the server makes it. Several can be open side by side.

#include "MemTable.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;
class TKSBServerMethodsClient;
class TOSSd;
class TResult;
class TTMSFNCEdit;

// A read of an OSS window in two attempts: first through the gate without a connection
// test and silent, then with one, showing a refusal ("FOUT : Kon de OSS aangifte niet
// openen.") or an exception; when both fail the fixed message to restart. `read` returns
// whether the call gave a successful result with its data.
bool ReadOssTwice(TDMForm *dm, QWidget *owner,
                  const std::function<bool(TKSBServerMethodsClient &, std::unique_ptr<TResult> &)> &read);

class TKSB3810Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3810Form)
public:
    explicit TKSB3810Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3810Form() override;

    // Takes the declaration of pDS's current row and reads it.
    void Open(const ksb::memtable::TFDMemTable &pDS);
    void Lees();
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    // "Ok" of the edit panel.
    void Bewaren();
    void BerekenBTW();
    // The proposed file: MapOSS (or the Temp folder) and "OSS_<year>_<K|M>_<period>.xml".
    QString VoorgesteldBestand() const;
    void KiesBestand();
    void Exporteren();
    // Shows the bookings page (0), the edit panel (1) or the declaration page (2).
    void ToonPagina(int pPagina);

    int CurrJaar = 0, CurrVolgnr = 0, CurrPeriod = 0;
    QString CurrKM, CurrMode;
    std::unique_ptr<TOSSd> CurrOSSd;
    QStringList SLisoafk;
    ksb::memtable::TFDMemTable CDSd, CDSd2;

    QStackedWidget *Pages;
    QLabel *LBLboekingen, *LBLaangifte, *LBLedit;
    QTableView *GRIDd, *GRIDd2;
    QPushButton *BTNoverzicht, *BTNaangifte, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;
    QComboBox *CBiu_isoafk, *CBiu_supplytype, *CBiu_vatratetype;
    TTMSFNCEdit *EDiu_omzet, *EDiu_tarief, *EDiu_btw;
    QPushButton *BTNiu_ok, *BTNiu_annuleren;
    QLineEdit *EDbestand;
    QPushButton *BTNbestand, *BTNexporteren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void toonKnoppen();
    // The current booking into CurrOSSd; false without one.
    bool leesHuidige();
    TDMForm *m_dm; // not owned
    QStringList m_cfDoc, m_cfDatum, m_cfNaam;
};
