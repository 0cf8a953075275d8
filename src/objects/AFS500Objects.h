#pragma once

// Records of the fixed-asset module: investment groups, the module's parameters, one
// investment, and an item of the business-assets table with its sale. Each starts with
// the defaults of its Initialiseren when made with makeRecord<T>().

#include "Record.h"

#include <QString>

// An investment group with its accounts and depreciation defaults.
class TAFSgroepen : public ksb::datasnap::Record {
    KSB_RECORD(AFS500Objects, TAFSgroepen)
public:
    static constexpr bool kInitialiseOnCreate = true;

    QString Niv1;
    QString Niv2;
    QString IsActief;
    QString Oms;
    QString Brs_Inv;
    QString Brs_Afs;
    QString Brs_Kos;
    QString Brs_Meer;
    QString Brs_Min;
    int Methode = 0;
    int DuurTijd = 0;
    int BMTjaren = 0;

    void Initialiseren();
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The fixed-asset parameters of the dossier.
class TAFSpar : public ksb::datasnap::Record {
    KSB_RECORD(AFS500Objects, TAFSpar)
public:
    static constexpr bool kInitialiseOnCreate = true;

    bool IsSuccess = false;
    int DefaultKSBbjnr = 0;
    QString DefaultKSBbj;
    QString DefaultKSBbjoms;
    double DefaultKSBvandatum = 0;
    double DefaultKSBtotdatum = 0;
    int DBVersie = 0;
    QString BrsAankoop;
    QString BrsVerkoop;

    void Initialiseren();
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// One investment.
class TAFSh : public ksb::datasnap::Record {
    KSB_RECORD(AFS500Objects, TAFSh)
public:
    static constexpr bool kInitialiseOnCreate = true;

    int Bjnr = 0;
    int Volgnr = 0;
    QString BjKode;
    QString Niv1;
    QString Niv2;
    int Status = 0;
    QString Oms;
    double DatumAank = 0;
    double Bedrag = 0;
    QString OpAfschrijven;
    int SoortInv = 0;
    QString Brs_Inv;
    QString Brs_Afs;
    QString Brs_Kos;
    QString Brs_Meer;
    QString Brs_Min;
    double DatumStart = 0;
    double DatumEinde = 0;
    double RestWaarde = 0;
    int Methode = 0;
    int Duurtijd = 0;
    QString IsInvAftrek1;
    QString IsInvAftrek2;
    double InvAftrek1 = 0;
    double InvAftrek2 = 0;
    QString Comm;

    void Initialiseren();
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// An item of the business-assets table with its purchase document.
class TBMTh : public ksb::datasnap::Record {
    KSB_RECORD(AFS500Objects, TBMTh)
public:
    static constexpr bool kInitialiseOnCreate = true;

    int Volgnr = 0;
    QString Oms;
    double DatumAank = 0;
    double DatumHerz = 0;
    int AfsBjnr = 0;
    int AfsVolgnr = 0;
    QString a_kl;
    QString a_klnr;
    int a_bjnr = 0;
    int a_volgnr = 0;
    QString a_soortdoc;
    QString a_dagb;
    QString a_docnr;
    double a_mvh = 0;
    double a_btw = 0;
    double a_btw59 = 0;
    QString a_btwr;
    QString verkocht;

    void Initialiseren();
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

// The sale of an item of the business-assets table.
class TBMTverkoop : public ksb::datasnap::Record {
    KSB_RECORD(AFS500Objects, TBMTverkoop)
public:
    static constexpr bool kInitialiseOnCreate = true;

    int Volgnr = 0;
    QString Comm;
    double DatumVerk = 0;
    QString v_kl;
    QString v_klnr;
    int v_bjnr = 0;
    int v_volgnr = 0;
    QString v_soortdoc;
    QString v_dagb;
    QString v_docnr;
    double v_mvh = 0;
    double v_btw = 0;
    QString v_btwr;
    QString verkocht; // not set by Initialiseren

    void Initialiseren();
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

void RegisterAFS500ObjectsClasses();
