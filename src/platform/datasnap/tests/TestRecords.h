/*
 * Gives the tests a family of records that each describe themselves in visitFields, by passing
 * every field's wire name and member to a FieldVisitor. A descendant first calls its base's
 * visitFields, so the base's fields come before its own. Wire names are given as text and may
 * differ from the member's name. Tests that create records by class name have to call
 * registerTestRecords first.
 */
#pragma once

// Small record classes that exercise every field form of the wire layer.

#include "Record.h"
#include "RecordRegistry.h"

namespace testrecs {

using ksb::datasnap::FieldVisitor;

// The base for the substitution cases: TInnerPlus is a registered descendant, TSecret an
// unregistered one, and TOther is registered but no descendant.
class TInner : public ksb::datasnap::Record {
    KSB_RECORD(TestUnit, TInner)
public:
    void visitFields(FieldVisitor &v) override
    {
        v.field("Naam", Naam);
        v.field("Bedrag", Bedrag);
    }
    QString Naam;
    double Bedrag = 0;
};

// A registered descendant of TInner.
class TInnerPlus : public TInner {
    KSB_RECORD(TestUnit, TInnerPlus)
public:
    void visitFields(FieldVisitor &v) override
    {
        TInner::visitFields(v);
        v.field("Extra", Extra);
    }
    int Extra = 0;
};

// Registered, but related to nothing else.
class TOther : public ksb::datasnap::Record {
    KSB_RECORD(TestUnit, TOther)
public:
    void visitFields(FieldVisitor &v) override { v.field("X", X); }
    int X = 0;
};

// Not registered: a name from the wire must never create it.
class TSecret : public TInner {
    // Derives from TInner just as TInnerPlus does, so only its absence from the registry sets it
    // apart.
    KSB_RECORD(TestUnit, TSecret)
};

// Has no KSB_RECORD line and is held by value in TFull, so unlike the owned records there it
// cannot be null.
struct TVer : ksb::datasnap::PlainRecord {
    void visitFields(FieldVisitor &v) override
    {
        v.field("Major", Major);
        v.field("Minor", Minor);
        v.field("IsBeta", IsBeta);
    }
    int Major = 0;
    int Minor = 0;
    bool IsBeta = false;
};

enum class TLevel { ulNone, ulViewer, ulUser, ulAdmin };

class TBaseRec : public ksb::datasnap::Record {
    KSB_RECORD(TestUnit, TBaseRec)
public:
    static constexpr bool kInitialiseOnCreate = true;
    // Munt has no default of its own; "EUR" appears only once this has run.
    void Initialiseren() { Munt = QStringLiteral("EUR"); }
    void visitFields(FieldVisitor &v) override
    {
        v.field("Nr", Nr);
        v.field("Munt", Munt);
        v.field("DefaultDec", DefaultDec);
    }
    int Nr = 0;
    QString Munt;
    int DefaultDec = 0;
};

// Hides DefaultDec of its base, so that field travels twice.
class TFull : public TBaseRec {
    KSB_RECORD(TestUnit, TFull)
public:
    void visitFields(FieldVisitor &v) override
    {
        TBaseRec::visitFields(v);
        // The same wire name that TBaseRec has just passed for its own member. The first
        // occurrence belongs to the base and the second to this class, so a reader that goes by
        // name alone would mix them up.
        v.field("DefaultDec", DefaultDec2);
        v.field("KL", KL);
        v.field("Groot", Groot);
        v.field("Datum", Datum);
        v.field("Actief", Actief);
        v.field("Level", Level);
        v.field("Inner", Inner);
        v.field("Leeg", Leeg);
        v.field("Lijst", Lijst);
        v.field("Tags", Tags);
        v.field("Codes", Codes);
        v.field("Vast", Vast);
        v.field("Dict", Dict);
        v.field("Versie", Versie);
    }
    int DefaultDec2 = 0;
    QChar KL;
    qint64 Groot = 0;
    double Datum = 0;
    bool Actief = false;
    TLevel Level = TLevel::ulNone;
    std::unique_ptr<TInner> Inner;
    std::unique_ptr<TInner> Leeg;
    std::unique_ptr<ksb::datasnap::TObjectList<TInner>> Lijst;
    QStringList Tags;
    std::vector<QString> Codes;
    // Always three elements, zero at the start, unlike the lists above that can grow.
    std::array<int, 3> Vast{};
    std::map<QString, QStringList> Dict;
    TVer Versie;
};

// A record that holds records of its own class (a tree).
class TNode : public ksb::datasnap::Record {
    KSB_RECORD(TestUnit, TNode)
public:
    void visitFields(FieldVisitor &v) override
    {
        v.field("Left", Left);
        v.field("Right", Right);
    }
    // Each node owns its children, and a null pointer ends a branch.
    std::unique_ptr<TNode> Left;
    std::unique_ptr<TNode> Right;
};

// Dictionaries whose values are owned records or numbers.
class TDicts : public ksb::datasnap::Record {
    KSB_RECORD(TestUnit, TDicts)
public:
    void visitFields(FieldVisitor &v) override
    {
        v.field("Owned", Owned);
        v.field("Rates", Rates);
    }
    std::map<int, std::unique_ptr<TInner>> Owned;
    std::map<QString, double> Rates;
};

// TSecret must stay out of this list: once registered, it would no longer test an unknown class
// name.
inline void registerTestRecords()
{
    auto &r = ksb::datasnap::RecordRegistry::instance();
    r.registerClass<TInner>();
    r.registerClass<TInnerPlus>();
    r.registerClass<TOther>();
    r.registerClass<TBaseRec>();
    r.registerClass<TFull>();
}

} // namespace testrecs
