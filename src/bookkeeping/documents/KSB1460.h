#pragma once

// "Beheer SODA-Bestanden": the payroll statement files, checked and booked by the server.

#include "KSB1360.h"

class TKSB1460Form : public TStatementFilesForm {
    Q_OBJECT
public:
    explicit TKSB1460Form(TDMForm *dm, QWidget *owner = nullptr);

protected:
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> Fetch(TKSBServerMethodsClient &proxy, bool &ok) override;
    void ApplyEnableRules() override;
};
