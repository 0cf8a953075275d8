#pragma once

// "Wijzigen Basisgegevens Document": the basic data of one booking document, changed
// without opening it. TKSB0021Form serves purchase and sales documents (relation, number
// and revision, the three dates, reference, structured communication, comment) and saves
// with B_DOC_H_Update without booking lines; TKSB0023Form serves financial and
// miscellaneous documents (number, revision, the one booking date, comment, optionally on
// every line) and saves with B_DOC_FD_EditH.
//
// Both read the header themselves (OpenenDoc: false after telling the user it could not
// be read) and save on Ok or F12. A refused or failed save is shown and the dialog stays
// open with what the user typed, so nothing is lost; Annuleren or Escape close with 2.

#include "MemTable.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMForm;
class TDOCh;
class TQVCalendar;

// What the two dialogs share: the key, the header row and object, reading and saving.
class TBasicDataDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBasicDataDialog)
public:
    ~TBasicDataDialog() override;

    // Reads the document's header into the dialog; false (after the message) when it
    // could not be read.
    bool OpenenDoc(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr);
    // Copies the fields into the header and sends it; closes with 1 once the server
    // stored it, else shows why and stays open.
    void SaveBasicData();

    int CurrBjnr = 0, CurrVolgnr = 0;
    QString CurrSoortDoc, CurrDagb;
    ksb::memtable::TFDMemTable CDSh;
    std::unique_ptr<TDOCh> CurrDOCH;
    QPushButton *BTNok, *BTNcancel;

protected:
    TBasicDataDialog(TDMForm *dm, QWidget *owner);
    // The fields from CurrDOCH after reading; the header from the fields before saving.
    virtual void ShowHeader() = 0;
    virtual void TakeHeader() = 0;
    // Sends CurrDOCH; the server's answer.
    virtual std::unique_ptr<class TResult> Send() = 0;
    virtual bool MaySave() const { return true; }
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override;
    void addButtons(class QVBoxLayout *layout);

    TDMForm *m_dm; // not owned
};

class TKSB0021Form : public TBasicDataDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0021Form)
public:
    explicit TKSB0021Form(TDMForm *dm, QWidget *owner = nullptr);

    // Counts the faults (relation not confirmed, document date after the due date, a
    // structured communication that fails its check) and enables Ok without any.
    int CheckBasicData();
    // Enter on the relation number: looks the relation up and confirms it.
    void LookUpRelation();

    QString CurrKL, CurrKLNR;
    bool KLOkay = false;
    QLabel *LBLkl, *LBLklnaamgem;
    QLineEdit *EDklnr, *EDdoc, *EDrevisie, *EDref, *EDgm;
    TQVCalendar *EDfdatum, *EDvdatum, *EDldatum;
    QPlainTextEdit *MEMOcomm;

protected:
    void ShowHeader() override;
    void TakeHeader() override;
    std::unique_ptr<TResult> Send() override;
    bool MaySave() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReformatStructuredMessage();
};

class TKSB0023Form : public TBasicDataDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0023Form)
public:
    explicit TKSB0023Form(TDMForm *dm, QWidget *owner = nullptr);

    QLineEdit *EDdoc, *EDrevisie;
    TQVCalendar *EDbdatum;
    QPlainTextEdit *MEMOcomm;
    QCheckBox *CHBeditcomm_d;

protected:
    void ShowHeader() override;
    void TakeHeader() override;
    std::unique_ptr<TResult> Send() override;
};
