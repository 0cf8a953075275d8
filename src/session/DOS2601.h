#pragma once

// The mail of one archived report: recipients ("Aan", "CC", "BCC"), subject, body text and
// the attachment's name. The dialog sends nothing: after Ok the report window reads its
// fields and asks the server to mail the report. Building blocks: the contacts of a
// relation picked with "Adres" and the bookkeeping module's document texts.
//
// Errors: a document-text read that the server refuses leaves the list empty; an
// exception while reading them propagates from OpstartParams (the dialog is then not
// shown). A failed contact read shows its message and the dialog stays open.

#include "MemTable.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ksb::datasnap {
class TDSConnection;
}

class TDOS2601Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS2601Form)
public:
    // connection: the session's connection (not owned), used for the document texts and
    // the contacts.
    explicit TDOS2601Form(ksb::datasnap::TDSConnection *connection, QWidget *parent = nullptr);
    ~TDOS2601Form() override;

    void OpstartParams(const QString &pOnderwerp, const QString &pBestand);
    // Recipients longer than 4 characters, a subject and an attachment name (all
    // trimmed); also enables "Verzenden".
    bool CheckVerzenden();
    void LeesTeksten();
    void LeesContacten();

    // The relation lookup of the relations window: fills kind and number of the chosen
    // relation and returns true on Ok. Installed by the relations window; until then
    // "Adres" finds nothing.
    static std::function<bool(QString &kind, QString &number)> ZoekAdres;

    // An address field's text as addresses: split at ";" and blanks, double quotes group.
    static QStringList SplitAddresses(const QString &text);

    QString KL;
    QString KLNR;
    QStringList SLEmails;
    QStringList SLCC;
    QStringList SLBCC;
    ksb::memtable::TFDMemTable CDScontact;
    ksb::memtable::TFDMemTable CDSteksten;

    QWidget *PANELscale;
    QLineEdit *EDonderwerp;
    QLineEdit *EDemails;
    QPushButton *BTNContactTo;
    QPushButton *BTNAdres;
    QLineEdit *EDcc;
    QLineEdit *EDbcc;
    QPlainTextEdit *MEMObody;
    QLineEdit *EDbestand;
    QPushButton *BTNteksten;
    QWidget *LTcontacten;
    QListWidget *LBcontacten;
    QWidget *LTteksten;
    QListWidget *LBTeksten;
    QPushButton *BTNVerzenden;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BTNAdresClick();
    void ContactDoubleClick(int row);
    void TekstDoubleClick(int row);

    ksb::datasnap::TDSConnection *m_connection; // not owned
};
