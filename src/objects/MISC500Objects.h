#pragma once

// Small records of the toolkit: an e-mail that the server sends, a parameter of a
// predefined data export, the result of the period picker and (from the toolkit) the
// stored window position.

#include "DateTime.h"
#include "MyFormPosition.h"
#include "Record.h"

#include <QString>
#include <QStringList>

// An e-mail for the server to send.
class TEmail : public ksb::datasnap::Record {
    KSB_RECORD(MISC500Objects, TEmail)
public:
    TEmail() = default;
    TEmail(const QString &pVan, const QString &pOnderwerp) : Onderwerp(pOnderwerp), Van(pVan) {}

    QString Onderwerp;
    QString Van;
    QStringList Emails;
    QStringList CC;
    QStringList BCC;
    QStringList Body;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// One parameter of a predefined export.
class TExportParamDef : public ksb::datasnap::Record {
    KSB_RECORD(MISC500Objects, TExportParamDef)
public:
    TExportParamDef() = default;
    TExportParamDef(int pNr, int pSoortParam, int pSoortWaarde, const QString &pVeldNaam,
                    const QString &pWaardeString, int pWaardeInteger, double pWaardeFloat,
                    double pWaardeDate)
        : Nr(pNr), SoortParam(pSoortParam), SoortWaarde(pSoortWaarde), VeldNaam(pVeldNaam),
          WaardeString(pWaardeString), WaardeInteger(pWaardeInteger), WaardeFloat(pWaardeFloat),
          WaardeDate(pWaardeDate)
    {
    }

    int Nr = 0;
    int SoortParam = 0;
    int SoortWaarde = 0;
    QString VeldNaam;
    QString WaardeString;
    int WaardeInteger = 0;
    double WaardeFloat = 0;
    double WaardeDate = 0;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The period the period picker returns.
class TSelectedPeriode : public ksb::datasnap::Record {
    KSB_RECORD(MISC500Objects, TSelectedPeriode)
public:
    TDateTime VanDatum = 0;
    TDateTime TotDatum = 0;
    QString Periode;

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

void RegisterMISC500ObjectsClasses();
