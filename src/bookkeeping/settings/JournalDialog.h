#pragma once

// What the three journal dialogs share: the code in its own panel, the description, the
// default and centralisation flags, the scan field, the parameter lines with their
// templates, the check's lines and OK/Annuleren. Leaving the code or the description
// normalises it; F12 confirms after a passing check, Escape cancels, Enter moves on (in
// the parameter memo it makes a new line). Each dialog adds its own fields and checks.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class TDMForm;
class TTMSFNCEdit;

namespace ksb::settings {

// The journal as B_PARdagb_InsertUpdate takes it from a dialog.
struct JournalValues {
    QString dagb, oms, munt, brs, iban, bic, isDefault, lcent, scanDagb, params;
    int dtype = 0, dsoort = 0;
};

class JournalDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JournalDialog)
public:
    ~JournalDialog() override;
    // Runs the check: lists its errors in MEMOerr and enables OK exactly when there is
    // none; true when it passes.
    bool CheckFields();
    // The fields as the journals manager sends them.
    virtual JournalValues Values() const;

    QString CurrMode = QStringLiteral("I");
    QStringList SLdagb;

    QWidget *PANELheader;
    TTMSFNCEdit *EDdagb, *EDoms, *EDscandagb;
    QCheckBox *CHBlcent, *CHBdefault;
    QPlainTextEdit *MEMOparams;
    QComboBox *CBaddpar = nullptr;
    QPushButton *BTNaddpar = nullptr;
    QPlainTextEdit *MEMOerr;
    QPushButton *BTNok, *BTNcancel;

    // The journal table of the open fiscal year ("BJ0001dagb").
    static QString JournalTable();
    // The condition of one kind (and code), its values quoted as text literals.
    static QString KindCondition(const QString &soortDoc, const QString &dagb = QString());

protected:
    JournalDialog(TDMForm *dm, QWidget *owner, const char *name);
    // Lays out the lower part: the parameter memo (with the template list when asked),
    // the check's lines and the buttons. Called once by each dialog after its own rows.
    void finishLayout(bool templates);
    // The codes of a kind's journals into SLdagb (and the accounts into `accounts`).
    void ReadCodes(const QString &soortDoc, QStringList *accounts = nullptr);
    // Fills the shared fields from the journal's stored row, which stays in the data
    // module's result table for the dialog to read its own fields; false when the read
    // failed.
    bool ReadRow(const QString &soortDoc, const QString &dagb);
    void FillShared();
    // The extra errors of a dialog.
    virtual void ExtraChecks(QStringList &errors) const { Q_UNUSED(errors) }
    // The currency list from the data module's cache, on the dossier currency.
    void FillCurrencies(QComboBox *box);
    // Whether the code is normalised on leaving it.
    virtual bool NormalizesCode() const { return true; }

    void keyReleaseEvent(QKeyEvent *event) override;

    TDMForm *m_dm; // not owned
    QFormLayout *m_form; // the dialog's own rows, below the code panel

private:
    void BTNaddparClick();
};

} // namespace ksb::settings
