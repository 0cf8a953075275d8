#pragma once

// The two dialogs that make a new fiche set: "Fiches Opmaken (Manueel)" (year, kind of
// sending, the reference of the first sending, fiche kind) and "Fiches Opmaken", which
// adds a pre-check of the year's unfinished documents: unfinished sales make the set
// provisional after the user agrees.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDMForm;
class TDocumentCounters;

class TKSB3611Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3611Form)
public:
    explicit TKSB3611Form(QWidget *parent = nullptr);

    // What the dialog hands to the set's creation.
    QString Fiche() const;  // "28150", or empty without a kind chosen
    int Jaar() const;
    int Soort0025() const;  // 0 first sending, 1 grouped corrections
    int Ref0026() const;    // 0 when empty or not a number
    virtual void Opmaken();

    QSpinBox *EDjaar;
    QComboBox *CB0025, *CBfiche;
    QLineEdit *ED0026;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QWidget *m_body; // the fields, where the check dialog adds its counters
};

class TKSB3610Form : public TKSB3611Form {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3610Form)
public:
    explicit TKSB3610Form(TDMForm *dm, QWidget *parent = nullptr);

    void Controle();
    void Opmaken() override;
    // "J" when the pre-check counted unfinished sales documents.
    QString Voorlopig() const { return CurrXTotal > 0 ? QStringLiteral("J") : QStringLiteral("N"); }

    int CurrXTotal = 0;
    TDocumentCounters *Tellers;
    QPushButton *BTNcontrole;

private:
    void wisTellers();
    TDMForm *m_dm; // not owned
};
