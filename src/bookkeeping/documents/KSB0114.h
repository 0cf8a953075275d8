#pragma once

// The actual-use choice of a definitively booked purchase of a mixed taxable person. Ok
// stores it and closes the frame; a refusal is shown and the frame stays open.

#include "LineFrame.h"

class QComboBox;
class QPushButton;
class TDMForm;
class TDOCh;

class TKSB0114Frame : public TLineFrame {
    Q_OBJECT
public:
    explicit TKSB0114Frame(TDMForm *dm, QWidget *owner = nullptr);

    bool StelIn(const TDOCh &pDOCh);
    bool FrameKey(QKeyEvent *event) override;
    int PaneHeight() const override { return 308; }
    // True after a save went through since StelIn: the host takes the choice over only then.
    bool Bewaard() const { return m_saved; }
    void Bewaren();

    QString CurrSoortDoc, CurrDagb;
    int CurrBjnr = 0, CurrVolgnr = 0;

    QComboBox *CBwerkelijkgebruik = nullptr;
    QPushButton *BTNsave = nullptr, *Annuleren = nullptr;

private:
    TDMForm *m_dm;
    bool m_saved = false;
};
