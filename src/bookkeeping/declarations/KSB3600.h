#pragma once

// "Beheer Fiches": the dossier's fiche sets 281.50 per income year in a tree, with the
// actions on a set: make one from the bookkeeping or for manual entry, check it, send it
// to the accountant, save its XML file, put it back in preparation and delete it. A
// double-click opens the set's fiches.

#include "DateTime.h"
#include "MemTable.h"

#include <QDialog>
#include <QTreeWidgetItem>

class QPushButton;
class QTabWidget;
class QTreeWidget;
class TDMForm;

// One node of the tree: a year (Level 0) or a fiche set (Level 1).
class TFICHETVI : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QString Fiche;
    int Level = 0, Jaar = 0, JaarVolgnr = 0, Status = 0, v0025_typeenvoi = 0;
    TDateTime ts = 0;
};

class TKSB3600Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3600Form)
public:
    explicit TKSB3600Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3600Form() override;

    // Rebuilds the tree; the set selected before is selected again when still listed.
    void VulTV();
    // The text of a fiche-set node for one row of the server's list.
    static QString NodeText(const ksb::memtable::TFDMemTable &pRow);
    void SelecteerNode(QTreeWidgetItem *pNode);

    void OpmakenKSB();
    void OpmakenMAN();
    void Controleren();
    void Uploaden();
    void ExporterenXML();
    void ResetBestand();
    void Verwijderen();
    // Opens the fiches of the selected set; returns the new window (none on a year).
    QWidget *OpenSet();

    QString SelFiche, SelOms;
    int SelLevel = -1, SelJaar = 0, SelJaarVolgnr = 0, SelStatus = 0;
    QString CurrModelF28150, CurrFichesFolder;
    ksb::memtable::TFDMemTable CDSh;

    QTreeWidget *TV;
    QTabWidget *TCmain;
    QPushButton *BTNopmakenKSB, *BTNverwijderen, *BTNopmakenMAN, *BTNzoek;
    QPushButton *BTNControleren, *BTNUploaden, *BTNexporterenXML, *BTNresetbestand;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void leesInstellingen();
    void toonKnoppen();
    void opmaken(const QString &pSoort);
    // Runs an action; an exception shows `failText` + its message.
    void actie(const QString &failText, const std::function<void()> &work);

    TDMForm *m_dm; // not owned
};

// The default fiche 281.50 model of the open fiscal year (parameter row 50), trimmed;
// empty after the message that no fiches can be added.
QString ReadDefaultFicheModel(TDMForm *dm, QWidget *owner);
