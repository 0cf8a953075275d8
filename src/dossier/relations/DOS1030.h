#pragma once

// "Contacten": the contact persons of one relation, with the comment and tags of the
// selected one, and their maintenance through TDOS1031Form ("Contactpersoon"). Contact 0
// is the relation's primary contact: marked in the list and never removed here. Adding,
// changing and removing are offered only to users above viewer level.
//
// Errors: server refusals show the window's texts with the server's messages; after a
// confirmed add, change or removal the list is read again whatever the outcome.

#include "MemTable.h"

#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TADRContact;
class TDMForm;

class TDOS1030Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1030Form)
public:
    explicit TDOS1030Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TDOS1030Form() override;

    // pProgramMode "S": a double click on a row chooses that contact (modal result OK).
    void ZetProgramMode(const QString &pProgramMode, const QString &pKL, const QString &pKLNR, const QString &pNaam);
    // Reads the list: p -1 the first row, -9999 the last, otherwise that record number.
    void LeesContacten(int p);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void KopieerContact();
    void CelDubbelklik(int row, int col);

    QString ProgramMode, CurrKL, CurrKLNR, CurrNaam;
    std::unique_ptr<TADRContact> CurrContact;
    int CurrRow = -1, CurrCol = -1;
    QString SelCellType, SelCellValue;
    ksb::memtable::TFDMemTable CDScontact;

    QTableWidget *GRID;
    QPlainTextEdit *MEMOCOMM;
    QWidget *GLtags;
    QLineEdit *EDsel;
    QPushButton *Button1, *BTNtoevoegen, *BTNwijzigen, *BTNcopyclipboard, *BTNsms, *BTNverwijderen;
    QAction *MNkopieer;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int r) override;

private:
    void RowChanged();
    void FillGrid();
    void ShowTags();
    bool MayEdit() const;

    TDMForm *m_dm;
};

// "Contactpersoon": one contact with its tags; without StelIn a new one.
class TDOS1031Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1031Form)
public:
    explicit TDOS1031Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TDOS1031Form() override;

    void StelIn(const TADRContact &pContact);
    void VoegTagToe();
    void VerwijderTag(const QString &pTag);

    int mode = 0; // 0 new contact, 1 change
    std::unique_ptr<TADRContact> CurrContact;

    QLineEdit *EDnaam, *EDtel, *EDfax, *EDgsm, *EDemail, *edmailings, *EDmailingtype;
    QPlainTextEdit *MEMOcommentaar;
    QComboBox *CBTag;
    QPushButton *BTNaddtag;
    QWidget *GLTags;
    QPushButton *BTNOk, *BTNCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Bevestig();
    void ToonTags();
    void UpdateState();

    TDMForm *m_dm;
};
