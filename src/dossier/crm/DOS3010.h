#pragma once

// The CRM agenda overview "Overzicht" (`TDOS3010Form`): a narrow window docked to the
// right of the main window with one user's activities by date (the timeline in dmUser:
// from yesterday up to 25 days ahead), and the buttons that add, change, finish and delete
// activities and open an activity's project. One instance, owned by the main window.

#include <QDialog>
#include <QPointer>

class QComboBox;
class QRect;
class QToolButton;
class TCRMActiviteit;
class TCRMFrame;
class TdmCRM;

class TDOS3010Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS3010Form)
public:
    TDOS3010Form(TdmCRM *crm, QWidget *parent = nullptr);

    void Load();
    void UpdateButtons();
    // The client height beside a task bar: the screen less the bar less 40 when the screen
    // is taller than the bar, the screen less 40 for a bar as tall as the screen (at the
    // left or right); `designed` without a known bar.
    static int DockedHeight(const QRect &screen, const QRect *taskbar, int designed);

    QString CurrGebruiker;
    TCRMActiviteit *SelectedActiviteit() const { return FSelectedActiviteit; }

    QComboBox *CBUser = nullptr;
    QToolButton *BTNPin = nullptr;
    TCRMFrame *CRMFrame = nullptr;
    QToolButton *BTNRefresh = nullptr;
    QToolButton *BTNAddActiviteit = nullptr;
    QToolButton *BTNEditProj = nullptr;
    QToolButton *BTNFinnishProj = nullptr;
    QToolButton *BTNDelProj = nullptr;
    QToolButton *BTNProject = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Place();

    QPointer<TdmCRM> m_crm;
    TCRMActiviteit *FSelectedActiviteit = nullptr;
    bool m_filling = false;
};
