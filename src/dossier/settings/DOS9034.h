#pragma once

// "Instellen Werkdatum / Actieve Periode": the work date and the active period of the
// session. The errors of the dates are listed below them and keep "Ok" disabled; the
// period comes from the period chooser or is typed, and may be stored as the dossier's
// fixed active period. "Ok" (or F12) applies the dates for the session and on the server;
// a refusal puts the session's dates back.

#include "DossierSettingsKit.h"

class QLabel;
class QPlainTextEdit;
class TDMForm;
class TQVCalendar;

class TDOS9034Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9034Form)
public:
    TDOS9034Form(TDMForm *dm, QWidget *owner);

    // Lists the errors of the dates and enables "Ok" only without any; the error count.
    int Controle();
    void BTNselectClick();
    void BTNsaveClick();
    void BTNokClick();
    // The caption of the kind of active period.
    void ZetCaption();

    TQVCalendar *EDaktpervan, *EDaktpertot, *EDwerkdatum;
    QPushButton *BTNselect, *BTNsave, *BTNok, *BTNcancel;
    QPlainTextEdit *MEMOerr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
