/*
 * Lists the fields of three small records for a visitor and registers their classes. One list
 * serves reading and writing alike, and the record copy matches fields by name and position, so a
 * new member must be added to visitFields to be carried along.
 */
#include "MISC500Objects.h"

#include "RegisterRecordClasses.h"

using ksb::datasnap::FieldVisitor;

void TEmail::visitFields(FieldVisitor &v)
{
    v.field("Onderwerp", Onderwerp);
    v.field("Van", Van);
    v.field("Emails", Emails);
    v.field("CC", CC);
    v.field("BCC", BCC);
    v.field("Body", Body);
}

void TExportParamDef::visitFields(FieldVisitor &v)
{
    v.field("Nr", Nr);
    v.field("SoortParam", SoortParam);
    v.field("SoortWaarde", SoortWaarde);
    v.field("VeldNaam", VeldNaam);
    v.field("WaardeString", WaardeString);
    v.field("WaardeInteger", WaardeInteger);
    v.field("WaardeFloat", WaardeFloat);
    v.field("WaardeDate", WaardeDate);
}

void TSelectedPeriode::visitFields(FieldVisitor &v)
{
    v.field("VanDatum", VanDatum);
    v.field("TotDatum", TotDatum);
    v.field("Periode", Periode);
}

void RegisterMISC500ObjectsClasses()
{
    using ksb::objects::registerRecordClass;
    registerRecordClass<TEmail>();
    registerRecordClass<TExportParamDef>();
    registerRecordClass<TSelectedPeriode>();
    // The list of export parameters is registered as a class of its own, beside its element class.
    registerRecordClass<ksb::datasnap::TObjectList<TExportParamDef>>();
}
