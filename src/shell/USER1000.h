#pragma once

// The user's own settings ("Parameters"): full name, password, language and mail
// settings; the grid colour scheme and row height, also a scheme installed from the
// server; two settings for sending documents by e-mail and one for checking documents;
// the CRM view settings while a CRM data module exists. Shown without making it modal;
// closing only hides it.
//
// "Ok" and F12 store the user's name, style and scale and, when the CRM data module
// exists, the CRM selection, whatever page is shown; the stored e-mail signature is
// offered in its list so that applying keeps it. A store that fails (the server cannot
// be reached) is shown and keeps the window open with what the user entered.

#include "ColorControls.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class TDMForm;

class TUSER1000Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TUSER1000Form)
public:
    // dm: the main data module (not owned); the window has no owner of its own.
    explicit TUSER1000Form(TDMForm *dm, QWidget *parent = nullptr);

    void LoadUserData();
    void ApplyChanges();
    void ChangeLanguage();
    void EditMailSettings();
    void InstallStyle();
    bool DownloadStyle(const QString &pStyleName);
    void ShowColour(quint32 c);
    void StoreColour(quint32 c);
    void SaveStyleChanges();

    int FAlpha = 255;

    QWidget *Panelscale;
    QListWidget *LBsoorten;
    QStackedWidget *TCMain;
    QLineEdit *EDfullname, *EDemail, *EDmail_providername;
    QPushButton *BTNmailsettings, *BTNpasswoord, *BTNtaal;
    QLabel *LBLappstyledescription;
    QSpinBox *EDGridRowHeight;
    QTableWidget *GRIDstyle;
    QPushButton *BTNinstallstyle;
    QComboBox *CBgridkleuren;
    TColorQuad *CQuad;
    THuePicker *HuePicker;
    QLabel *ColorBox;
    QLineEdit *EDhex, *edr, *edg, *edb;
    QSlider *EDAlpha;
    QPushButton *BTNsavestyle;
    QCheckBox *CHControleNaActie;
    QComboBox *cbHandtekening;
    QLineEdit *EDBCC;
    QComboBox *CBCRMOpstarten;
    QRadioButton *RBGebruiker, *RBAllemaal;
    QComboBox *CBGroep, *CBsort, *CBSort2;
    QCheckBox *CHGroep, *CHKlant;
    QRadioButton *RBStatusAlle, *RBStatusActief, *RBStatusVerwerkt, *RBStatusFact;
    QComboBox *CBplaatsing;
    QPushButton *BTNlocatie, *BTNtest;
    QPushButton *BTNok, *BTNtoepassen, *BTNannuleren;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    QWidget *BuildGegevensPage();
    QWidget *BuildKleurenPage();
    QWidget *BuildFacturatiePage();
    QWidget *BuildOpvolgingPage();
    QWidget *BuildPopupPage();
    void RebuildSampleGrid();
    void StyleSampleGrid();
    void SaveMailOptions();
    void SaveCRMSelection();
    void SaveUser();
    quint32 *ChosenColour() const;
    void ShowColourValues(quint32 c);
    void ReadRgbEdits();

    TDMForm *m_dm; // not owned
    bool m_filling = false;
};
