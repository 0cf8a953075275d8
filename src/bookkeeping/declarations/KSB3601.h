#pragma once

// "Fiche 281.50": one fiche of a set, zone by zone: the beneficiary's identity and
// address, the amounts paid (with their total 2064 and the control total 2059) and up to
// four comment lines. Saving sends every zone; the server's check of the fiche is shown
// under the form in the colours of its outcome.

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMForm;
class TFiche;
class TQVCalendar;
class TTMSFNCEdit;

class TKSB3601Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3601Form)
public:
    explicit TKSB3601Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3601Form() override;

    void StelIn(const QString &pMode, const QString &pModel, int pJaar, int pJaarVolgnr, int pFicheVolgnr);
    void LeesFiche();
    // The fiche as it would be sent: header and every zone in order.
    std::unique_ptr<TFiche> MaakFiche() const;
    bool Opslaan();
    void Controleer();
    // 2064: the sum of 2060 to 2063.
    void BerekenTotaal();

    QString CurrFiche = QStringLiteral("28150"), CurrMode, CurrModelF28150;
    int CurrJaar = 0, CurrJaarVolgnr = 0, CurrFicheVolgnr = 0;
    QStringList SLctry;

    QLineEdit *EDf2002, *EDf2009;
    QComboBox *CBF2028, *CBf2030, *CBf2018, *CBf50_2031;
    QLineEdit *EDf2013, *EDf2114, *EDf2015, *EDf2016, *EDf2112, *EDf2017;
    QLineEdit *EDf50_2107, *EDf2011, *EDf50_2110, *EDf2105, *EDf50_2109, *EDf50_2103;
    TQVCalendar *EDf2012;
    QLabel *LBLf2012;
    QMap<QString, TTMSFNCEdit *> Bedragen; // zone -> amount field, 2060 to 2067
    QPlainTextEdit *MEMOf2099, *MEMOctrl;
    QPushButton *BTNcontrole, *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void wisVelden();
    TDMForm *m_dm; // not owned
};
