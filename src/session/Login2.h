#pragma once

// The server settings dialog ("Inloggen"): customer id and the address of the
// authentication server, with presets. Created by the login window, filled with SetVar,
// run through the presenter; on 1 the caller reads EDpopserver, EDpopport and EDklantid.
//
// Keys: Escape closes without OK; F12 closes with 1 when host and port are filled; Enter
// moves on as Tab does.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TLogin2Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLogin2Form)
public:
    explicit TLogin2Form(QWidget *owner);

    void SetVar(int pKlantID, const QString &pHostName, const QString &pPort);
    // Enables OK only when the trimmed host and the trimmed port are not empty.
    bool CheckServerFields();

    QWidget *PANELscale;
    QLabel *LBLauth;
    QLineEdit *EDklantid;
    QLineEdit *EDpopserver;
    QLineEdit *EDpopport;
    QPushButton *BTNdefault;
    QPushButton *BTNsecond;
    QPushButton *BTNbeta;
    QPushButton *BTNlocal;
    QPushButton *btnPopOk;
    QPushButton *btnpopAnn;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Preset(const QString &host, const QString &port);
};
