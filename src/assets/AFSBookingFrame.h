#pragma once

// What the dialogs that book one operation on an investment share: the investment's
// heading, the open fiscal year, the booking date as the last day of a chosen month, the
// depreciation journal, a comment, the check's findings and the one remote call that
// books. The sale, the cancellation of depreciations, the group change and the removal
// build on it; each adds its own fields, tests and call.

#include <QDialog>
#include <QStringList>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TDMForm;
class TResult;
class TKSBServerMethodsClient;

class TAFSBookingForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFSBookingForm)
public:
    ~TAFSBookingForm() override;

    // The booking date follows the month and year chosen (its last day); then the check.
    void CBtotmaandChange();
    void CBdagbChange();
    // Lists the findings in MEMOerr; true when there are none. It only informs.
    bool Controleer();
    // Books, and closes the dialog when the server booked; a refusal or failure is shown
    // and the dialog stays open with its input.
    void BTNokClick();

    int CurrBjnr = 0, CurrVolgnr = 0;
    QString SelDagb;
    QStringList SLdagb;
    double SelDatum = 0; // the booking date

    QFrame *RoundRect;
    QLabel *LBLomsinv, *LBLvbj, *LBLboekjaar, *Label3, *LBLcomm;
    QComboBox *CBtotmaand, *CBdagb;
    QSpinBox *SBtotjaar;
    QPlainTextEdit *MEMOcomm, *MEMOerr;
    QWidget *PANELverkoop; // the dialog's own fields
    QPushButton *BTNok, *BTNcancel;

protected:
    struct Texts {
        const char *objectName;
        QString caption, yearLabel, dateLabel, okCaption, dateMessage, failure;
        int width, height;
    };
    TAFSBookingForm(TDMForm *dm, QWidget *parent, const Texts &texts);

    // Sets the month and year of the work date and computes the booking date.
    void toWorkDate();
    void VulDagboeken();
    void setHeading(const QString &oms);
    // The dialog's own findings, before (the sale) and after (the group change) the
    // frame's; each adds its lines and returns the number of errors.
    virtual int ownTest(QStringList &) { return 0; }
    virtual int laterTest(QStringList &) { return 0; }
    // May the operation run now (the removal asks first); false sends nothing.
    virtual bool mayBook() { return true; }
    // The dialog's remote call.
    virtual std::unique_ptr<TResult> book(TKSBServerMethodsClient &proxy) = 0;

    void keyReleaseEvent(QKeyEvent *event) override;

    TDMForm *m_dm; // not owned
    bool m_filling = false;

private:
    QString m_dateMessage, m_failure;
};
