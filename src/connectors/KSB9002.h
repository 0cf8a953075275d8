#pragma once

// "Synchronisatie Klanten/Leveranciers Billit<>Quarnel": starts the server's
// synchronisation of the dossier's customers or suppliers with Billit in one direction,
// on a worker of its own, and reports the counts of the run.

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TDMForm;
class TResult;

class TKSB9002Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9002Form)
public:
    TKSB9002Form(TDMForm *dm, QWidget *owner);
    // Waits for a run under way; its report is dropped.
    ~TKSB9002Form() override;

    void BTNexecClick();
    bool IsRunning() const { return m_running; }

    QComboBox *CBkl, *CBactie;
    QPushButton *BTNexec;
    QPlainTextEdit *MEMOr;
    QProgressBar *AIbusy;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The end of a run: its result, or the reason there is none.
    void Billit_ThreadTerminate(const TResult *pResult, const QString &pFailure);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
    QObject *m_thread = nullptr;
    bool m_running = false;
};
