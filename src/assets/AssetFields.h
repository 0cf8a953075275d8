#pragma once

// The depreciation fields the completion dialog and the full edit share: the method with
// its end date or number of months (and the buttons that compute them), the residual
// value, the start date with its three shortcuts, the five ledger accounts with their
// descriptions, and the two kinds of investment deduction (at most one ticked).

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TDMForm;
class TQVCalendar;
class TTMSFNCEdit;

namespace ksb::assets {

class AssetFields : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetFields)
public:
    struct Texts {
        // The names of the three start-date buttons.
        const char *startInvoice, *startMonth, *startYear;
        QString endDateFailed, monthsFailed, startFailed, amountPerYear;
    };
    // Builds the fields into `page`. `purchaseDate` and `amount` read the dialog's own
    // purchase date and investment amount; `changed` runs after every change that the
    // dialog's check or visibility depends on.
    AssetFields(QWidget *page, const Texts &texts, std::function<double()> purchaseDate, std::function<double()> amount,
                std::function<void()> changed);

    // Which duration group shows, titled with the method's name; the deduction
    // percentages show with their boxes.
    void ZetZichtbaarheid();
    // The account lines of the check, each account looked up in the open year's chart.
    int ControleerRekeningen(TDMForm *dm, QStringList &lines);
    QList<QLineEdit *> accounts() const;
    void setMethode(int methode);

    QComboBox *CBmethode;
    TTMSFNCEdit *EDbedrag2, *EDrestwaarde, *EDinvaftrek1, *EDinvaftrek2;
    TQVCalendar *EDdatumstart, *EDdag_datumeinde;
    QPushButton *BTNstart1, *BTNstart2, *BTNstart3, *BTNdag, *BTNmaand1, *BTNmaand2, *BTNmaand3;
    QGroupBox *GRBdag, *GRBmaand;
    QSpinBox *SBmaand_aantalmaanden;
    QLineEdit *EDbrs_inv, *EDbrs_afs, *EDbrs_kos, *EDbrs_meer, *EDbrs_min;
    QLineEdit *LBLbrs_inv, *LBLbrs_afs, *LBLbrs_kos, *LBLbrs_meer, *LBLbrs_min;
    QCheckBox *CHBinvaftrek1, *CHBinvaftrek2;
    QLabel *LBLinvaftrek1, *LBLinvaftrek2;

private:
    void endDateFromYears();
    void monthsFrom(int button);

    QWidget *m_page; // not owned: the dialog's tab
    Texts m_texts;
    std::function<double()> m_purchaseDate, m_amount;
    std::function<void()> m_changed;
    bool m_setting = false;
};

// A signed amount edit with the dossier's decimals.
TTMSFNCEdit *amountEdit(QWidget *parent, const char *name, int decimals);

} // namespace ksb::assets
