#pragma once

// "Intrastat": the dossier's monthly Intrastat declarations. A user makes one for a month
// and flow after a pre-check of unfinished documents, deletes one, opens its lines,
// prints it through a background report job and writes its OneGate file. A sent
// declaration (status 3) shows the path of its file with buttons to open it.

#include "MemTable.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TDMForm;

class TKSB3400Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3400Form)
public:
    explicit TKSB3400Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3400Form() override;

    // Reads the list and goes to record pRecNo (-1 first, -9999 last).
    void LeesLijst(int pRecNo = -1);
    void StelKnoppenIn();
    void NieuweAangifte();
    void Verwijder();
    void Aanpassen();
    void NaarXML();
    void Afdrukken();
    // The file panel's buttons: the stored file, or its folder.
    void OpenBestand(bool folder);

    ksb::memtable::TFDMemTable CDSintrh;

    QTableView *GRID;
    QTabWidget *TCmain;
    QWidget *PANELbestand;
    QLabel *LBLbestand;
    QPushButton *BTNbestand, *BTNklembord, *BTNmap;
    QPushButton *BTNopmaken, *BTNverwijderen, *BTNaanpassen, *BTNzoek, *BTNafdrukken, *BTNxml;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool heeftRij() const;
    int veld(const char *name) const;
    QString bestand() const;

    TDMForm *m_dm; // not owned
    bool m_centred = false;
};
