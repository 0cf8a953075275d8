#pragma once

// "Adres": the dialog in which the user adds a relation of the dossier (a customer, a
// supplier or a relation of another kind) or changes one, with its primary contact. The
// caller creates it, calls StartParams and FillFields (after replacing ADRES and CONTACT
// for a change), runs it modally and, on OK, saves ADRES and CONTACT itself. The dialog
// writes only the tags of an existing relation. It also checks the VAT number on the EU
// VIES service and against the dossier's other relations, derives and checks the PEPPOL
// id, looks up postcodes and reads a Belgian identity or social security card.
//
// Errors are shown with the texts of the dialog; nothing raised leaves a button handler.

#include "CardReader.h"
#include "DateTime.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TADR;
class TADRContact;
class TDMForm;
class TDOS1040Form;
class TQVCalendar;

namespace ksb::relations {
struct checkVatApproxResponse;

// Installation settings of the relation dialog, in the Par folder's "Session.ini",
// section "Relaties": ViesEndpoint (the VIES address; empty: the one of the service
// description "checkVatService.wsdl" in the Par folder), EidLibrary (absolute path of the
// card-reader library; empty: no card reading) and EidDownload (the address shown when no
// card reader is installed).
struct RelationSettings {
    QString viesEndpoint;
    QString eidLibrary;
    QString eidDownload = QStringLiteral("https://eid.belgium.be");
};
RelationSettings loadRelationSettings();
} // namespace ksb::relations

class TDOS1001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1001Form)
public:
    explicit TDOS1001Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TDOS1001Form() override;

    void StartParams(const QString &pKL, int pMode);
    void FillFields();
    bool ControleerAdres();

    // ---- checks of the VAT number and PEPPOL id ----
    void ControleerBTWnr(bool pInvullen);
    void BTWnrNaarPeppolId(bool pGevraagd);
    void ControleerPeppolId();
    // ---- card reading and postcode lookup ----
    void LeesEID();
    void ZoekPostcode(const QString &pText);
    void VoegTagToe();
    void VerwijderTag(const QString &pTag);

    int Mode = 0;
    QString CurrKL;
    std::unique_ptr<TADR> ADRES;
    std::unique_ptr<TADRContact> CONTACT;
    QStringList SLLanden;
    bool Opgestart = false;
    bool BezigMetOpstarten = false;
    TDOS1040Form *CurrDOS1040 = nullptr;
    bool EIDGevonden = false;
    ksb::relations::TManagerData Data;
    // The card reader this dialog probed (tests put their own in its place).
    std::unique_ptr<ksb::relations::CardReader> Reader;

    QWidget *Panelh;
    QComboBox *CBadres;
    QLineEdit *EDKLNR;
    QPushButton *BTNklnr, *BTNEID;
    QTabWidget *TCmain;
    QRadioButton *RBrechtspersoon, *RBnatuurlijk;
    QLineEdit *EDbtwnr;
    QComboBox *CBbtwp;
    QLabel *LBLControle, *BMPcontrole;
    QPushButton *BTNcontrole, *BTNzoeken;
    QLineEdit *EDpeppolid;
    QPushButton *BTNpeppol_controle, *BTNpeppol_directorylookup, *BTNbtwtopeppol;
    QLabel *LBLpeppolid, *BMPpeppol_controle;
    QComboBox *CBaans1, *CBaans2, *CBaans3;
    QLineEdit *EDnaam1, *EDvoornaam, *EDnaam2, *EDnaam3, *EDadres, *EDpc, *EDgem;
    QComboBox *CBland, *CBtaal, *CBmunt, *CBbetalingsconditie;
    QLineEdit *EDgroepen, *EDalfa, *EDzoek, *EDnat;
    QCheckBox *chGebDatum;
    TQVCalendar *EDgebdatum;
    QLineEdit *EDnaam, *EDtel, *EDfax, *EDgsm, *EDemail, *edmailings, *EDmailingtype;
    QPlainTextEdit *MEMOcommentaar;
    QComboBox *CBTag;
    QPushButton *BTNaddtag;
    QGroupBox *GRTags;
    QWidget *GLTags;
    QLineEdit *EDbijk[5];
    QLabel *LBLBijk[5];
    QPlainTextEdit *MEMOopm;
    QCheckBox *CHdoslocked, *CHcomlocked, *CHksblocked;
    QPlainTextEdit *MEMOb;
    QPushButton *BTNOk, *BTNCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildUi();
    void VulLijsten();
    void CBadresChange();
    void ToonTags();
    void SoortChanged();
    void Bevestig(bool viaKey);
    void LeesAdresVelden();
    void LeesContactVelden();
    void BTWnrChanged();
    void ControleVIES(QStringList &lines, int &errors, int &warnings,
                      std::optional<ksb::relations::checkVatApproxResponse> &answer);
    void ControleerDubbeleBTW(QStringList &lines, int &errors, int &warnings);
    void VulVIESGegevens(const ksb::relations::checkVatApproxResponse &answer);
    void ToonControle(const QString &icon, const QString &text);

    TDMForm *m_dm;
    ksb::relations::RelationSettings m_settings;
};
