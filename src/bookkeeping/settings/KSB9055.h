#pragma once

// The document texts of the dossier ("Parameters - Beheer Documentteksten"): named texts
// with one variant per language, listed from the data module's cache and added, changed
// and deleted through the text editor. In pick mode (Setup(1)) F12 ends the list with OK
// and Tekst gives the chosen title.

#include <QDialog>

class QPushButton;
class QTableView;
class TDMForm;

class TKSB9055Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9055Form)
    // Read through the window registry by windows of other modules that pick a text.
    Q_PROPERTY(QString Tekst READ Tekst)
public:
    TKSB9055Form(TDMForm *dm, QWidget *owner);

    void Setup(int pMode) { Mode = pMode; }
    // The title of the current text; empty while the cache is closed.
    QString Tekst() const;
    // Reads the texts again with the cursor on the last row (-9999), the first (-1) or
    // that record number.
    void Lezen(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void ZetKnoppen();

    int Mode = 0;
    QTableView *GRIDh;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Runs the editor and sends its text with the mode; false when it was cancelled.
    bool Edit(bool adding);

    TDMForm *m_dm; // not owned
};
