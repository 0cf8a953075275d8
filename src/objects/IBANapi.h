#pragma once

// The result of the server's IBAN check (unit QV5.IBANapi): the outside service's answer
// code and message, the checks it made and the account's country and bank data.

#include "Record.h"

#include <QString>

#include <memory>

class QJsonObject;

// One check the service made.
class TIBANapiValidation : public ksb::datasnap::Record {
    KSB_RECORD(QV5.IBANapi, TIBANapiValidation)
public:
    int resultcode = 0;
    QString resultmessage;

    // resultcode -1, resultmessage empty.
    void Clear();
    // Fills the check from the service's JSON ("result", "message"); false when the text
    // is no JSON object or a member is missing.
    bool ReadFromJson(const QString &pText);
    bool readFromObject(const QJsonObject &o, QString *error);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TIBANapiBank : public ksb::datasnap::Record {
    KSB_RECORD(QV5.IBANapi, TIBANapiBank)
public:
    QString bank_name;
    QString phone;
    QString address;
    QString bic;
    QString city;
    QString state;
    QString zip;

    void Clear();
    bool ReadFromJson(const QString &pText);
    bool readFromObject(const QJsonObject &o, QString *error);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TIBANapiData : public ksb::datasnap::Record {
    KSB_RECORD(QV5.IBANapi, TIBANapiData)
public:
    TIBANapiData();

    QString country_code;
    QString iso_alpha3;
    QString country_name;
    QString currency_code;
    QString bban;
    QString bank_account;
    QString sepa_member;
    std::unique_ptr<TIBANapiBank> Bank; // owned, made with the data

    // The seven texts emptied and the bank cleared.
    void Clear();
    bool ReadFromJson(const QString &pText);
    bool readFromObject(const QJsonObject &o, QString *error);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

class TIBANapiValidateResult : public ksb::datasnap::Record {
    KSB_RECORD(QV5.IBANapi, TIBANapiValidateResult)
public:
    using TValidationList = ksb::datasnap::TObjectList<TIBANapiValidation>;

    // Code of an account that was found and checked.
    static constexpr int kResultFound = 200;

    TIBANapiValidateResult();

    int ResultCode = 0;
    QString ResultMessage;
    std::unique_ptr<TValidationList> Validations; // owned, made with the result
    int Expremental = 0;
    std::unique_ptr<TIBANapiData> Data;           // owned, made with the result

    // ResultCode -1, ResultMessage empty, no validations, Expremental 0, Data cleared.
    void Clear();
    // Fills the result from the service's JSON answer; false when the text is no JSON
    // object (the result stays cleared) or a mandatory member is missing (ResultMessage
    // then tells which).
    bool ReadFromJson(const QString &pText);

    void visitFields(ksb::datasnap::FieldVisitor &v) override;
};

void RegisterIBANapiClasses();
