#pragma once

// "Toevoegen Document": number and revision of a new purchase or sales document. The
// dialog proposes the next number of the journal; OK (F12, or Enter on the OK button) is
// possible only with a number of exactly eight digits. Closes with 1 (OK) or 2.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDMForm;

class TKSB1101Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB1101Form)
public:
    // dm: the data module whose gate hands out the proxy (not owned).
    explicit TKSB1101Form(TDMForm *dm, QWidget *owner = nullptr);

    // Proposes the number after the last one of journal pDagb (kind pSoortDoc) in the
    // opened fiscal year: "00000001" when the server gives none, a refusal, "*SCAN*" or
    // no whole number. A failure to ask is shown and leaves the field empty.
    void ZoekLaatste(const QString &pSoortDoc, const QString &pDagb);
    // OK is enabled exactly when the number has eight characters.
    void CheckNewDocNr();
    // The proposal for a journal's last number as the server gives it.
    static QString NextNumber(bool success, const QString &last);

    QLineEdit *EDdocnr;
    QLineEdit *EDrevisie;
    QPushButton *BTNok;
    QPushButton *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override;

private:
    TDMForm *m_dm; // not owned
};
