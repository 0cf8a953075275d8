#pragma once

// "Afwerken": finishing an activity (TDOS3003Form) and finishing a project
// (TDOS3003bForm). The activity dialog offers the results of the activity's task type, its
// end or duration, the billing switch (never for a supplier) and, under "Meer opties
// tonen", the outcome and a new project status; the project dialog the status of the
// project's group and, under the further options, end, outcome, comment and whether its
// open activities are finished with it. F12 finishes with 1 and F8 with 11, which the data
// module treats alike; the dialogs save nothing.

#include "DOS500Objects.h"
#include "DateTime.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class TQVCalendar;
class TdmCRM;

// The "Meer opties" switch of both dialogs: shows or hides the further options and grows
// or shrinks the window by their height.
class TCRMFinishBase : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCRMFinishBase)
public:
    TCRMFinishBase(TdmCRM *crm, QWidget *parent, const char *name, int lessHeight);

    void MeerOpties(bool show);

    QLabel *LBLOms;
    QPlainTextEdit *MEMOcomm;
    QWidget *LTMeerOpties;
    QRadioButton *RBPositief, *RBNegatief;
    QTimeEdit *eDEndTime;
    TQVCalendar *EDeindDatum;
    QPushButton *BTNAlleOpties, *BTNminderopties, *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Date of the calendar and time of the time edit.
    TDateTime endOfFields() const;

    TdmCRM *m_crm; // not owned
    QWidget *PanelScale;
    QVBoxLayout *m_body;
    int m_lessHeight;
};

class TDOS3003Form : public TCRMFinishBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS3003Form)
public:
    TDOS3003Form(TdmCRM *crm, QWidget *parent = nullptr);

    void StelIn(const TCRMActiviteit *pTask, int pProjType);
    int MyType() const { return FStatusType; }
    // The new project status when "Projectstatus aanpassen" is ticked, else empty.
    QString Status() const;
    TDateTime EindDatum() const;

    const TCRMActiviteit *MyActiviteit = nullptr; // not owned
    std::vector<std::unique_ptr<TCRMType>> Resultaten, Statusen;
    int FStatusType = 0;

    QComboBox *CBoms, *CBStatus;
    QWidget *LTEind, *LTDuur;
    QSpinBox *EDuur, *EDminuten;
    QCheckBox *SWFactureerbaar, *CHProjUpdate;
    QLineEdit *EDProjStatus;
};

class TDOS3003bForm : public TCRMFinishBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS3003bForm)
public:
    TDOS3003bForm(TdmCRM *crm, QWidget *parent = nullptr);

    void StelIn(const TCRMProj *pProj);
    int MyStatus() const { return FStatusType; }
    QString Status() const;
    TDateTime Eindatum() const { return endOfFields(); }

    std::vector<std::unique_ptr<TCRMType>> Statusen;
    int FStatusType = 0;

    QComboBox *cbStatus;
    QCheckBox *CHAllesAfwerken;
};
