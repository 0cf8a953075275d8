#pragma once

// The fiche 281.50 model of the open fiscal year ("Parameters - Fiches 281.50"): the
// dossier's unlocked models, the one chosen for the fiscal year (parameter row 50 of the
// year) and "->" to choose the selected one. The models can be brought in line with the
// system database. A refused choice is reported; the label then shows a choice that is not
// stored until the window is opened again.

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class TDMForm;

class TKSB9170Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9170Form)
public:
    TKSB9170Form(TDMForm *dm, QWidget *owner);

    void Vullen();
    void BTNcopyClick();
    void BTNsyncClick();

    QPushButton *BTNsync, *BTNcopy;
    QListWidget *LBmodellen;
    QLabel *LBLmodelused;
    QStringList SLmodellen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Check();

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
