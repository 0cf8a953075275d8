/*
 * Declares the records that carry bookkeeping data to and from the server: public fields with
 * start values, and a visitFields() that hands those fields to a visitor. Data enters from the
 * current row of a memory table through the ReadFrom methods, or from a caller through
 * constructors, static Create functions and direct assignment. Member initialisers give the first
 * values and Initialiseren() sets the defaults, which for some records is a call the caller must
 * make. Nested records and lists sit in unique_ptr members, so the compiler offers no copy of such
 * a record; Assign() methods copy chosen fields instead. Parameter classes build on TRPars and
 * override its virtual Initialiseren() where they have defaults of their own.
 */
#pragma once

// Shared records of the bookkeeping module: document selections, headers and lines,
// periodic booking plans, report and job parameters, VAT declarations, bookkeeping
// variables and parameter rows, ledger and payment records, CODA transaction codes,
// the VAT return with its checks and the import documents.
//
// Field names, their order and the class names are the server interface: every record
// lists its fields in visitFields() exactly as the server declares them.
//
// Error policy: dataset readers that report success return false and leave the record
// as it was when a column is missing or cannot be converted; readers without a result
// throw the table's error and likewise leave the record unchanged. Lists and nested
// records are owned by their record.

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "Record.h"
#include "DateTime.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ksb::memtable {
// A forward declaration is enough here because the table appears only by reference in method
// signatures. Source that calls into the table has to include its full definition.
class TFDMemTable;
}

namespace ksb::objects {

// The platform's generic (non-owning in name, owning here) list under its wire class name
// "System.Generics.Collections.TList<Unit.TClass>"; same members as TObjectList.
template <class T>
class TListOf final : public ksb::datasnap::Record {
public:
    // Composes the name from the element type, so T must have a static staticWireClassName() of
    // its own. For TCentRek the result is the fixed prefix, TCentRek's wire name and a closing
    // angle bracket. Being static, it can be asked without a list object, which lets lists nest.
    static QString staticWireClassName()
    {
        return QStringLiteral("System.Generics.Collections.TList<") + T::staticWireClassName()
            + QLatin1Char('>');
    }
    // Forwards to the static name, so a list seen through a Record pointer reports the same name
    // as its type.
    QString wireClassName() const override { return staticWireClassName(); }
    void visitFields(ksb::datasnap::FieldVisitor &v) override
    {
        // The count is a local copy taken before Items is visited. If the visitor puts other items
        // in the list, count still holds the old length, and whatever it writes to count is gone
        // when the method ends. The vector alone decides the length.
        int count = static_cast<int>(Items.size());
        v.field("FItems", Items);
        v.field("FCount", count);
    }
    // Reads the vector afresh at each call and narrows its size to int, the index type of
    // operator[]; an empty list gives 0.
    int Count() const { return static_cast<int>(Items.size()); }
    // There is no range check: i must lie from 0 up to Count() - 1, since a negative i turns into
    // a huge unsigned index. The pointer is borrowed and the list keeps ownership. A const list
    // still hands out items that can be changed.
    T *operator[](int i) const { return Items[static_cast<std::size_t>(i)].get(); }
    // Takes ownership and returns a borrowed pointer for filling in the item afterwards. That
    // pointer survives later calls of Add, because a growing vector moves the unique_ptrs and not
    // the objects they point to. A null item is stored as a null entry and returned as nullptr.
    T *Add(std::unique_ptr<T> item)
    {
        Items.push_back(std::move(item));
        return Items.back().get();
    }
    // Destroys the items, so pointers obtained earlier from Add or operator[] must not be used
    // after this.
    void Clear() { Items.clear(); }

    // Public and owning: moving a unique_ptr out leaves a null entry behind that Count() still
    // counts.
    std::vector<std::unique_ptr<T>> Items;
};

// "System.Generics.Collections.TList<System.Integer>": a list of whole numbers.
class TIntegerList final : public ksb::datasnap::Record {
public:
    // Spelled out in full because int is no record class and has no wire name to ask for, unlike
    // the element types of TListOf.
    static QString staticWireClassName()
    {
        return QStringLiteral("System.Generics.Collections.TList<System.Integer>");
    }
    QString wireClassName() const override { return staticWireClassName(); }
    void visitFields(ksb::datasnap::FieldVisitor &v) override
    {
        // Taken before the visit of Items, as in TListOf: with the numbers 4 and 9 in the list,
        // FItems goes first and FCount follows with 2.
        int count = static_cast<int>(Items.size());
        v.field("FItems", Items);
        v.field("FCount", count);
    }
    int Count() const { return static_cast<int>(Items.size()); }
    // Appends at the end without a check, so duplicates stay and the order of adding is kept.
    void Add(int x) { Items.push_back(x); }
    void Clear() { Items.clear(); }

    std::vector<int> Items;
};

} // namespace ksb::objects

// Sits in the global namespace beside the records that use it. It names another type than
// ksb::objects::TListOf, so a pointer to one kind of list does not convert to the other.
template <class T>
using KsbObjectList = ksb::datasnap::TObjectList<T>;

// ---- document selection, document info and document lines ------------------------------

class TDOCSel : public ksb::datasnap::Record {
    // The macro takes the unit name and the class name as arguments, so both must be adapted when
    // a record is copied to start a new one. The public: after it opens the members whatever
    // access the macro leaves in force.
    KSB_RECORD(KSB500Objects, TDOCSel)
public:
    // A property of the type, readable at compile time without an object. The classes that set it
    // also declare Initialiseren(); a record that gets the flag needs that method too.
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();
    // Copies the selection proper; the document-number range, matching codes, scan,
    // payment-method, acceptance, lock and visibility choices keep this record's values.
    void Assign(const TDOCSel &pDocSel);

    int QRYnr = 1;
    // The two numbers start at -1 and not at 0, so a caller can still pass 0 as a real number and
    // have it differ from an untouched field.
    int Bjnr = -1;
    int Volgnr = -1;
    // Default QStrings are null as well as empty. Test them with isEmpty(), since a text that was
    // set to "" is empty but no longer null.
    QString SoortDoc, Dagb, Doc, Revisie, Kl, klnr, Brs, Ref, Gm, FC;
    int SoortDatum = 0;
    // Both ends start at -1 and are independent: nothing in the record puts them in order or
    // requires that both are given.
    double VanDatum = -1, TotDatum = -1;
    // The -1 start value lies inside the range of possible amounts, so an amount bound of exactly
    // -1 cannot be told from a bound that was not set.
    double VanBedrag = -1, TotBedrag = -1;
    QString VanDocNr, TotDocNr;
    QString ExtraZoekString;
    QString KlAfp, BrsAfp;
    int IncludeScan = 1;
    // Status, BetWijze and LockStatus start at -1, but AccStatus between them starts at 0. Code
    // that recognises an untouched choice by -1 therefore cannot treat the four alike.
    int Status = -1;
    int BetWijze = -1;
    int AccStatus = 0;
    int LockStatus = -1;
    int RecordsFrom = -1, RecordsTo = -1;
    int Sorted = 0;
    // Starts true, and Assign leaves it alone: a selection that was widened to false stays so
    // after taking over another selection.
    bool OnlyVisible = true;
};

class TDOCInfo : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDOCInfo)
public:
    static constexpr bool kInitialiseOnCreate = true;
    // Must be written out because the constructor with arguments would otherwise suppress it, and
    // a record has to be creatable without arguments.
    TDOCInfo() = default;
    // The arguments stand in the same order as in StelDocIn. Two are int and two are QString, so
    // exchanging pBjnr with pVolgnr, or pSoortDoc with pDagb, compiles without a message.
    TDOCInfo(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();
    // Sets the four document keys and nothing else.
    void StelDocIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr);

    // The member initialisers give 0 for these keys, whereas TDOCSel and TDOCd1 use -1. A test for
    // an unset key therefore differs from record to record.
    int Bjnr = 0;
    int Volgnr = 0;
    QString SoortDoc, Dagb;
    // StelDocIn does not touch these flags, so an object reused for another document keeps the
    // earlier choice of parts unless Initialiseren() runs first.
    bool H = false, D1 = false, D2 = false, D3 = false, D4 = false, D5 = false, D6 = false;
    bool DF = false, Coda = false, CheckH = false, CheckD = false, FOnlyPDF = false;
    QString D2soortlyn = QStringLiteral("B");
    int D1lynnr = -1, D2lynnr = -1, D2lynnr2 = -1, D2volgnr = -1;
    bool D2Grouped = false, D3Grouped = false, MakeD1 = false, MakeD2 = false, CalcD1Saldo = false;
};

class TDOCd1 : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDOCd1)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();
    // Reads the current line of pDS; false (record unchanged) on a missing or bad column.
    bool ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    // With -1 in the number keys, a line that was created but not yet read does not look like a
    // line of year 0 or document 0. A failed ReadFromDS leaves that state in place.
    int Bjnr = -1;
    QString SoortDoc, Dagb;
    int Volgnr = -1, Lynnr = -1;
    QString FC = QStringLiteral("F");
    QString Brs, Oms;
    // Amounts are binary doubles. Adding 0.1 ten times gives 0.9999999999999999 and not 1, so
    // compare sums after rounding or with a margin instead of with ==.
    double BBasis = 0, BBtw = 0, BNAft = 0, BVerl = 0;
    QString Verl;
    // A text flag, not a bool. "N" is a non-empty string, so isEmpty() says nothing about the
    // choice; compare the text itself. Ints and IsIcl follow the same pattern.
    QString Samen = QStringLiteral("N");
    QString Bvrst, BtwC;
    int BtwT = 0;
    double AftrekP = 0;
    QString Ints = QStringLiteral("N");
    QString IsIcl = QStringLiteral("N");
    QString ICLCode, Comm;
};

class TDOCd1ManualItem : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDOCd1ManualItem)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    int Lynnr = -1;
    double BBasis = 0;
};

class TDOCd1ManualUpdate : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDOCd1ManualUpdate)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    int Bjnr = -1, Volgnr = -1;
    QString SoortDoc, Dagb;
    // Created together with the record, so code may add items at once without a null test. Moving
    // the list out leaves nullptr, after which the owner needs a new list. The unique_ptr is also
    // what makes the record movable but not copyable.
    std::unique_ptr<KsbObjectList<TDOCd1ManualItem>> D1List = std::make_unique<KsbObjectList<TDOCd1ManualItem>>();
    // Starts true here, while the field of the same name in TDOCInfo starts false.
    bool MakeD2 = true;
};

// Has no Initialiseren() of its own and no kInitialiseOnCreate; the member initialisers below are
// its defaults, with 0 and not -1 in the keys.
class TDOCd2 : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDOCd2)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int Bjnr = 0, Volgnr = 0;
    QString Brs, Oms, SoortDoc, Dagb, SoortLyn;
    int Lynnr = 0, Lynnr2 = 0, Volgnr2 = 0;
    // Three separate numbers: the record neither derives Bedrag from the other two nor checks them
    // against each other, so whoever changes one must decide about the rest.
    double DBDoc = 0, CRDoc = 0, Bedrag = 0;
    QString Comm;
};

class TDOCD6Item : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDOCD6Item)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    // Starts as null strings, and the list that holds these items does not look at the texts, so
    // two items may carry the same FZone.
    QString FZone, Oms, KL, KLNR;
    double BDoc = 0;
};

class TDOCD6 : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDOCD6)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    int Bjnr = -1, Volgnr = -1;
    QString SoortDoc, Dagb;
    int Lynnr = -1, Lynnr2 = -1;
    // Owned by this record and present from construction. Pointers to its items end with the
    // record, so do not keep them longer.
    std::unique_ptr<KsbObjectList<TDOCD6Item>> ItemList = std::make_unique<KsbObjectList<TDOCD6Item>>();
};

class TJournaalpostLijn : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TJournaalpostLijn)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    // The lower-case spelling belongs to the interface like the mixed-case names elsewhere;
    // bringing it in line with the other classes would change that interface.
    QString brs, oms;
    // Debit and credit are held side by side as entered. The record does not require that one of
    // them is 0, nor does it check that a whole entry balances.
    double db = 0, cr = 0;
    QString comm;
};

class TJournaalpost : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TJournaalpost)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    // Freed together with the entry. To pass the lines on without copying them, move the
    // unique_ptr and give this record a new list if it is used again.
    std::unique_ptr<KsbObjectList<TJournaalpostLijn>> Lijnen = std::make_unique<KsbObjectList<TJournaalpostLijn>>();
};

class TCopyDocPar : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TCopyDocPar)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    // Starts empty and not with a default choice, so the caller has to state which of the two
    // operations it wants.
    QString CopyOrTegenBoeken;
    double BDatum = 0;
    // The source is named by four keys: FromBjnr, FromSoortDoc, FromDagb and FromVolgnr. The
    // target has a year, a journal, a document text and a revision, but no field for a sequence
    // number or a document kind.
    int FromBjnr = 0, FromVolgnr = 0, ToBjnr = 0;
    QString FromSoortDoc, FromDagb, ToDagb, ToDoc, ToRevisie, Comm;
    bool DF = false;
};

// ---- periodic booking plan ----------------------------------------------------------

class TPerJPLijn : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TPerJPLijn)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    // Starts at 0, and a list of these lines does not number them; the code that builds the lines
    // assigns the numbers.
    int Lynnr = 0;
    QString Brs, Oms, Plankode, ARek;
    double DBDoc = 0, CRDoc = 0;
};

class TPerJPAnalLijn : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TPerJPAnalLijn)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    QString Brs, PlanKode, PlanKode_Oms, ARek, ARek_Oms;
    // One amount with its sign, where TPerJPLijn splits debit and credit over two fields.
    // Converting between the two has to settle the sign.
    double Bedrag = 0;
};

// One planned booking of a plan: its number, the day it is booked and its amount.
class TPerJPPlanning : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TPerJPPlanning)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int plannr = 0;
    TDateTime ExecDatum = 0;
    // A rounded amount, except that the last booking of a plan carries the remainder. It can
    // therefore differ slightly from the others, and recalculating one booking apart from its plan
    // can give another figure.
    double Bedrag = 0;
    QString VanBrs, TegenBrs, Oms;
};

class TPerJP : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TPerJP)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Defaults of a new plan; empties JournaalPost and leaves Anal alone.
    void Initialiseren();
    // The bookings of the plan, each on a month end; amounts rounded to pDefaultDec
    // decimals, the last booking taking what is left. The plan itself is not changed.
    std::unique_ptr<KsbObjectList<TPerJPPlanning>> BerekenPlanning(int pDefaultDec) const;

    int Soort = 0;
    int Volgnr = 0;
    QString Groep, VanBrs, TegenBrs, Oms;
    // The total that BerekenPlanning spreads. Three equal shares of 100 at two decimals come to
    // 33.33, 33.33 and 33.34: the first two are rounded, and the last takes 100 - 66.66, so the
    // plan adds up to the total.
    double Bedrag = 0;
    double BDatum = 0;
    // A double, as are Bedrag and BDatum, while ExecDatum of a planned booking is a TDateTime.
    // Mind the types when comparing the two.
    double StartDatum = 0;
    // The start values 12 here and 2 in Boekingen hold for a fresh object. SoortAantal travels
    // beside the number, so read the two together.
    int Aantal = 12;
    int SoortAantal = 0;
    int Boekingen = 2;
    int Berekeningswijze = 0;
    // The numbers start at -1 and the texts below empty, so a new plan refers to no booked
    // document. Set the whole group together, as a half-filled reference would mix two documents.
    int b_bjnr = -1, b_volgnr = -1, b_lynnr = -1, b_lynnr2 = -1, b_volgnr2 = -1;
    QString b_soortdoc, b_dagb;
    QString Comm, Params;
    std::unique_ptr<KsbObjectList<TPerJPLijn>> JournaalPost = std::make_unique<KsbObjectList<TPerJPLijn>>();
    // Initialiseren() empties JournaalPost but not this list. A plan object that is reused after a
    // reset still holds the analytical lines of the earlier plan unless the caller clears them.
    std::unique_ptr<KsbObjectList<TPerJPAnalLijn>> Anal = std::make_unique<KsbObjectList<TPerJPAnalLijn>>();
};

// ---- small bookkeeping records ------------------------------------------------------

class TPeriode : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TPeriode)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Copies everything but Geblokkeerd.
    void Assign(const TPeriode &pPeriode);
    // "Van dd/mm/yyyy tot dd/mm/yyyy" with the client's date separator.
    QString ToString() const;

    QString Titel;
    TDateTime BeginDat = 0, EindDat = 0;
    int Nr = 0, BJ = 0;
    // Left out by Assign, so the target keeps its own value: a blocked period stays blocked after
    // taking over the dates of an open one.
    bool Geblokkeerd = false;
};

class TDagboek : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDagboek)
public:
    // Needed beside the constructor with arguments, which would otherwise remove the argument-free
    // construction.
    TDagboek() = default;
    // All three arguments are texts in the order kind, abbreviation, description. A swap is not
    // noticed by the compiler.
    TDagboek(const QString &pSoortDoc, const QString &pAfk, const QString &pOms);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Assign(const TDagboek &pDagb);

    QString SoortDoc, Afk, Oms;
};

class TKSBVar : public TDOSVar {
    KSB_RECORD(KSB500Objects, TKSBVar)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();
    // "BJ" + the fiscal-year number as four digits + pTabel; -1 takes DefaultKSBbjnr.
    QString BJTabel(const QString &pTabel, int pBJNR = -1) const;

    // Two separate lists without a check on their lengths. Code that takes an index from one and
    // uses it in the other must make sure that both were filled together.
    QStringList SLbjNr, SLbjKode;
    TDateTime WerkDatum = 0;
    int SoortAktPer = 0;
    // The active period is held as TDateTime, while DefaultKSBvanDatum and DefaultKSBtotDatum
    // further down are plain doubles.
    TDateTime AktPerVanDatum = 0, AktPerTotDatum = 0;
    double AfboekVerschilAanVer = 0;
    int Vvd1 = 0, Vvd2 = 0, Vvd3 = 0;
    QString CODA2FileType;
    // BJTabel falls back on this number when it is called without one. With 12 here, a table name
    // starts with "BJ0012", so changing the field redirects later calls that rely on the default.
    int DefaultKSBbjnr = 0;
    QString DefaultKSBbj, DefaultKSBbjoms;
    int DefaultSCANbjnr = 0;
    double DefaultKSBvanDatum = 0, DefaultKSBtotDatum = 0;
    bool DefaultKSBboekjaarAfgesloten = false, DefaultKSBkanergeboektworden = false;
    // Indexed 1..n on the server; element 0 here is its index 1.
    std::array<QString, 15> CentK{}, CentL{};
    // Eight places, counted from 1 on the server: its index 8 is element 7 here. Passing a server
    // index straight to operator[] reads the neighbour, and the last one falls outside the array.
    std::array<QString, 8> CentDF{};
    std::array<QString, 20> CentBtw{};
    // The empty braces set the fifty rates to 0. Without them the doubles would hold indeterminate
    // values, unlike the text arrays above, whose strings construct themselves empty.
    std::array<double, 50> BtwT{};
    int SoortBTWdossier = 0;
    double BTWKleinVerschil = 0, BTWTotaalverschil = 0;
    QString A_BrsAankoop, A_BrsVerkoop, UseUBLImportCatsV, UseUBLImportCatsA, UBLImportKlnr,
        UBLImportBrsV, UBLImportLvnr, UBLImportBrsA;
    // All four start false, so a check that sends a response has to be switched on for each kind
    // separately.
    bool CheckSendResponseA = false, CheckSendResponseV = false, CheckSendResponseF = false,
         CheckSendResponseD = false;
};

class TKSBPM1 : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TKSBPM1)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Reads the current row (texts trimmed); false, record unchanged, on a bad column.
    bool ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    int Nr = 0;
    // ReadFromDS trims these texts, so a column filled with blanks arrives as an empty string and
    // can be tested with isEmpty().
    QString Oms, par1, par2;
    double getal1 = 0, getal2 = 0;
    TDateTime Datum1 = 0, Datum2 = 0;
};

class TKSBCopyData : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TKSBCopyData)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    // Source and target start at -1, so a copy job in which one was forgotten can be recognised
    // before it is sent.
    int VanDossier = -1;
    int NaarBjnr = -1;
    // These flags and the Bj_ flags below start false: a new record copies nothing until the
    // caller turns parts on.
    bool Ksb_BalStructuren = false, Ksb_BalLayouts = false, Ksb_Afs = false, Ksb_Rap = false,
         Ksb_Bw = false, Ksb_Soda = false, Ksb_UblPar = false, Ksb_PerJP = false;
    // An own list object created with the record, empty at first. Items are plain numbers, so
    // clearing it leaves no pointers behind.
    std::unique_ptr<ksb::objects::TIntegerList> Bj_BrsGroepen = std::make_unique<ksb::objects::TIntegerList>();
    QString Bj_BrsVanTot;
    bool Bj_Dagb = false, Bj_bvrst = false, Bj_bvrstK = false, Bj_BvrstL = false, Bj_Jd = false,
         Bj_Btwt = false, Bj_Btwc = false, Bj_Hoev = false, Bj_Pm1 = false;
    // Starts false; a caller must ask for it explicitly.
    bool DeleteFirst = false;
};

class TKSBDashboardPar : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TKSBDashboardPar)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    int Id = 0;
    int DocStatus = 0;
    int Bjnr = -1;
    // Two independent ranges, each with -1 as start value on both sides. Filling Van1 and Tot1
    // says nothing about the second pair.
    double Van1 = -1, Tot1 = -1, Van2 = -1, Tot2 = -1;
    QString KL;
    double KL_Van = -1, KL_Tot = -1;
    // Begins at 10, unlike the surrounding -1 values, so a new record already asks for a limited
    // number.
    int KL_Top = 10;
    QString BS_Dagb;
    double BS_Van = -1, BS_Tot = -1;
};

// Shares most of its fields with THT2Sel but has no common base with it. A field added to one does
// not reach the other and must be added by hand where both need it.
class THT1Sel : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, THT1Sel)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    int Soort = 0;
    QString KL, KLNR, KLnaam, SoortDoc, Zoek;
    QString Afp = QStringLiteral("N");
    QString AfpCode;
    // Both start at 0, while the date bounds below start at -1. A search for an amount of 0
    // therefore looks the same as no amount given.
    double Bedrag = 0, Afwijking = 0;
    double VanDatum = -1, TotDatum = -1;
    int Status = -1, AfpStatus = -1, BetWijze = -1;
    int Sorted = 0;
    // Both ends of the record window start at -1; set them as a pair.
    int FromRecords = -1, ToRecords = -1;
};

// Selects by Brs where THT1Sel uses KL, KLNR and KLnaam, and adds VO. The remaining fields and
// their start values are the same in both.
class THT2Sel : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, THT2Sel)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    int Soort = 0;
    QString Brs, SoortDoc, Zoek;
    QString Afp = QStringLiteral("N");
    QString AfpCode;
    double Bedrag = 0, Afwijking = 0;
    double VanDatum = -1, TotDatum = -1;
    bool VO = false;
    int Status = -1, AfpStatus = -1, BetWijze = -1;
    int Sorted = 0;
    int FromRecords = -1, ToRecords = -1;
};

class TBALSd : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBALSd)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    QString Soort;
    int Nr = 0, Lynnr = 0, Actie = 0;
    QString paroms, van, tot;
    int niv = 0, dossier = 0, subtot = 0, ht = 0;
};

class TBalFont : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBalFont)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int Niveau = 0;
    QString Font;
    int FontStyle = 0, FontSize = 0, FontColor = 0;
    double Inspring = 0;
    // An int, not a bool. Changing the type would also change what visitFields hands to the
    // visitor.
    int Printzero = 0;
};

// ---- report and job parameters --------------------------------------------------------

class TAfdrukKLPars : public TRPars {
    KSB_RECORD(KSB500Objects, TAfdrukKLPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    QString Sa;
    int SoortSel = 0;
    QString KL, Klnr, Sel;
    int SelOp = 0, Sorted = 0, SoortAdres = 0;
    bool DOSLocked = false, KSBlocked = false, COMlocked = false;
    int CentK = 0, CentL = 0;
    QString CentKOms, CentLOms;
    double BerDatum = 0;
    // BerWijze starts at -1 while DocStatus and Layout start at 0.
    int BerWijze = -1, DocStatus = 0, Layout = 0;
};

class TAfdrukHTKLPars : public TAfdrukKLPars {
    KSB_RECORD(KSB500Objects, TAfdrukHTKLPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    double VanDatum = 0, TotDatum = 0;
    int AfpStatus = 0;
    // The four kinds start true, so a new report takes them all in; a caller narrows the report by
    // switching kinds off.
    bool SoortDocA = true, SoortDocV = true, SoortDocF = true, SoortDocD = true;
    bool NewPagePerAddress = false;
    int HTSorted = 0;
    bool DrukSaldoVorigePeriodes = true;
};

class TAfdrukOUDKLPars : public TAfdrukKLPars {
    KSB_RECORD(KSB500Objects, TAfdrukOUDKLPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    // Starts at 0, as it does in TAfdrukOVKLPars, but in TAfdrukOVKL2Pars the field of that name
    // starts at -1.
    int MinDagen = 0;
};

class TAfdrukOVKLPars : public TAfdrukKLPars {
    KSB_RECORD(KSB500Objects, TAfdrukOVKLPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    int MinDagen = 0;
    bool Limieten = true, NewPagePerAddress = false;
    int HTSorted = 0;
};

class TAfdrukOVKL2Pars : public TAfdrukKLPars {
    KSB_RECORD(KSB500Objects, TAfdrukOVKL2Pars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    double VanDocDatum = -1, TotDocDatum = 1.0;
    // Starts at -1, and Limieten below starts false, whereas TAfdrukOVKLPars and TAfdrukOVOPars
    // start with 0 and true. Exchanging one class for another thus changes the defaults as well.
    int MinDagen = -1;
    bool Limieten = false, NewPagePerAddress = false;
    int HTSorted = 0;
};

class TAfdrukOVOPars : public TAfdrukKLPars {
    KSB_RECORD(KSB500Objects, TAfdrukOVOPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    double VanDocDatum = -1, TotDocDatum = -1;
    int MinDagen = 0;
    bool Limieten = true, NewPagePerAddress = false;
    int HTSorted = 0;
};

// Has no Initialiseren() of its own. A reset runs the version of TAfdrukKLPars, so VanDatum and
// TotDatum keep their values and the caller sets them anew for each report.
class TAfdrukOMZETKLPars : public TAfdrukKLPars {
    KSB_RECORD(KSB500Objects, TAfdrukOMZETKLPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    double VanDatum = 0, TotDatum = 0;
};

// Inherits the reset of TAfdrukKLPars, which does not empty PeriodeList. When the object is
// reused, clear the list first, or the periods of the earlier report are still in it.
class TAfdrukOMZET2KLPars : public TAfdrukKLPars {
    KSB_RECORD(KSB500Objects, TAfdrukOMZET2KLPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    std::unique_ptr<KsbObjectList<TPeriode>> PeriodeList = std::make_unique<KsbObjectList<TPeriode>>();
};

// Carries a DefaultDec of its own beside the inherited one; both travel, in that order.
class TAfdrukTOPKLPars : public TRPars {
    KSB_RECORD(KSB500Objects, TAfdrukTOPKLPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    QString KL = QStringLiteral("K");
    int Top = 50;
    double VanDatum = -1, TotDatum = -1;
    int Layout = 0, DocStatus = 0;
    // Hides the inherited field of the same name. Code that holds a TAfdrukTOPKLPars reaches this
    // one, while code that works through a TRPars pointer reaches the other; TRPars::DefaultDec
    // names the inherited one explicitly. Setting one leaves the other unchanged, so set both when
    // they must agree.
    int DefaultDec = 2;
};

// Adds fields but no Initialiseren(), so a plain TARRPars is reset by the inherited version and
// these fields stay as they were. The derived report classes below each bring an override.
class TARRPars : public TRPars {
    KSB_RECORD(KSB500Objects, TARRPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int RefBjnr = 0, SoortSel = 0;
    QString Brs, Sel;
    int SelOp = 0, Sorted = 0;
    bool Locked = false;
    double VanDatum = 0, TotDatum = 0;
    int DocStatus = 0, Layout = 0;
};

class TAfdrukHTARPars : public TARRPars {
    KSB_RECORD(KSB500Objects, TAfdrukHTARPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    int AfpStatus = 0;
    bool SoortDocA = true, SoortDocV = true, SoortDocF = true, SoortDocD = true;
    bool DagbVO = true, DagbOPEN = true, NewPagePerAddress = false;
    // Taal starts at 1 here and at 0 in TRBalans and TRFiscaleBalansPars.
    int HTSorted = 0, Taal = 1;
};

class TAfdrukHTHOEVARPars : public TARRPars {
    KSB_RECORD(KSB500Objects, TAfdrukHTHOEVARPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    bool SoortDocA = true, SoortDocV = true, SoortDocF = true, SoortDocD = true;
    QString Hoev1, Hoev2, Hoev3, Hoev4;
    bool NewPagePerBrs = false;
    int HTSorted = 0;
};

class TAfdrukBALANSarPars : public TARRPars {
    KSB_RECORD(KSB500Objects, TAfdrukBALANSarPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    // The one addition to TARRPars, false at the start.
    bool LijstToevoegen = false;
};

class TAfdrukLIJSTARPars : public TARRPars {
    KSB_RECORD(KSB500Objects, TAfdrukLIJSTARPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    // An int here, although Oms is a text in records such as TDagboek and TCentRek. A description
    // does not fit in it.
    int Oms = 0;
};

class TAfdrukHTANLPars : public TARRPars {
    KSB_RECORD(KSB500Objects, TAfdrukHTANLPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    bool SoortDocA = true, SoortDocV = true, SoortDocF = true, SoortDocD = true;
    QString PlanKode, PlanOms;
    int HTSorted = 0;
};

// Has the same own fields and start values as TAfdrukANLMatrixPars. The two stay separate types,
// and the class name is what tells the one request from the other; a change to the fields usually
// concerns both.
class TAfdrukHTANL2Pars : public TARRPars {
    KSB_RECORD(KSB500Objects, TAfdrukHTANL2Pars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    // Each range is a pair of texts, both empty at the start. The record does not check that the
    // first end sorts before the second.
    QString VanBrs, TotBrs, PlanKode, PlanOms, VanARek, TotARek;
    bool SoortDocA = true, SoortDocV = true, SoortDocF = true, SoortDocD = true;
};

class TAfdrukANLMatrixPars : public TARRPars {
    KSB_RECORD(KSB500Objects, TAfdrukANLMatrixPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    QString VanBrs, TotBrs, PlanKode, PlanOms, VanARek, TotARek;
    bool SoortDocA = true, SoortDocV = true, SoortDocF = true, SoortDocD = true;
};

class TRBalans : public TRPars {
    KSB_RECORD(KSB500Objects, TRBalans)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;
    // Appends the period; the record owns it from then on.
    void AddPeriode(std::unique_ptr<TPeriode> pPeriode);
    int GetPeriodeCount() const;
    // Only a shorter spelling of GetPeriodeCount(), so the two cannot differ. Valid indexes for
    // Periode() run from 0 to one below this count.
    int PeriodeCount() const { return GetPeriodeCount(); }
    // The period at pIndex, nullptr at or beyond the count (or below 0).
    TPeriode *Periode(int pIndex) const;

    // AddPeriode appends here, and Periode() returns borrowed pointers into it. Clearing the list
    // or destroying the record ends the validity of those pointers.
    std::unique_ptr<KsbObjectList<TPeriode>> Periodes = std::make_unique<KsbObjectList<TPeriode>>();
    std::unique_ptr<KsbObjectList<TDagboek>> DagboekenSelectie = std::make_unique<KsbObjectList<TDagboek>>();
    QString StructSoort = QStringLiteral("I");
    int StructNr = 0;
    QString StructType = QStringLiteral("I");
    QString StructVersie, BalMunt, BalFormat;
    // A rate of 1.0 is neutral: multiplying or dividing by it leaves the amounts as they are,
    // while 0 would wipe them out or make the division fail.
    double BalKoers = 1.0;
    int BalDec = 2, BalStatus = 0;
    QString LayoutSoort;
    int LayoutType = 0, LayoutNr = 0;
    QString LayoutOms;
    int LayoutHoofding = 1;
    QString PaginaLayout = QStringLiteral("P");
    QString Font = QStringLiteral("Arial");
    int Taal = 0;
    QString TaalOms, BJRef, BJOms;
    bool Percentages = false, Verschil = false, Toelichting = false, Codes = false, Cumul = false;
    int StartBeginBJ = 0;
    QString DesignName;
    double BreedtePeriode = 6.0;
    bool ToonBRS = true, BeknopteWeergave = false;
};

class TRFiscaleBalansPars : public TRPars {
    KSB_RECORD(KSB500Objects, TRFiscaleBalansPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    QString BalMunt = QStringLiteral("EUR");
    // A number pattern with grouped thousands and two fixed decimals, so 1234.5 appears as
    // 1,234.50 with the separators of the locale. It goes with the value 2 in BalDec; change the
    // two together.
    QString BalFormat = QStringLiteral("#,##0.00");
    double BalKoers = 1.0;
    // BalStatus starts at 2 here, but at 0 in TRBalans.
    int BalDec = 2, BalStatus = 2, DocStatus = 0, RefBjnr = 0;
    double Bezoldiging_mini = 0, Bezoldiging_maxi = 0, SocialeBijdragen = 0, InvAftrek_eenmalige = 0,
           InvAftrek_gespreide = 0;
    int LayoutHoofding = 0, Taal = 0;
    double VanDatum = 0, TotDatum = 0;
};

class TBTWARPars : public TRPars {
    KSB_RECORD(KSB500Objects, TBTWARPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Returns a borrowed pointer into Periodes; the record keeps ownership. This class has no
    // AddPeriode, so callers append to the public list directly.
    TPeriode *Periode(int pIndex) const;

    // The class has no reset of its own, so an inherited Initialiseren() leaves the periods
    // standing; clear them before reusing the object.
    std::unique_ptr<KsbObjectList<TPeriode>> Periodes = std::make_unique<KsbObjectList<TPeriode>>();
};

class TAfdrukFICHESPars : public TRPars {
    KSB_RECORD(KSB500Objects, TAfdrukFICHESPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Not the virtual reset: creation does not run it (Clid and DossierID stay 0).
    void InitialiserenFiches();

    int Clid = 0, DossierID = 0;
    QString Fiche;
    int Jaar = 0, JaarVolgnr = 0, FicheVolgnr = 0, Layout = 0, Sorted = 0;
    double dx = 0, dy = 0;
};

class TAfdrukAFStabelPars : public TRPars {
    KSB_RECORD(KSB500Objects, TAfdrukAFStabelPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    // SelBjnr starts at -1 and the kind of print at 0, so the year is the one that shows whether
    // it was chosen.
    int SoortAfdruk = 0, SelBjnr = -1;
    double SelTotDatum = 0;
    QString SelNiv1, SelNiv2;
    int Selstatus = 0;
    bool AfdrukComm = false, AfdrukJp = false, AfdrukD2 = false;
};

class TAfdrDagbPars : public TRPars {
    KSB_RECORD(KSB500Objects, TAfdrDagbPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;
    // The base copy, the selection, the active period and the nine print flags;
    // AfdrukkenPerMaand, GroupD2, Titel and Dagboek keep this record's values.
    void Assign(const TRPars &pPars) override;

    // Built with makeRecord and not with std::make_unique, as TDOCSel carries kInitialiseOnCreate.
    // Use the same route when the selection is replaced by a new one. Assign copies the selection
    // into this object and not the pointer, because each record owns its own.
    std::unique_ptr<TDOCSel> DocSel = ksb::datasnap::makeRecord<TDOCSel>();
    bool AfdrukkenPerMaand = true;
    double AktPerVan = 0, AktPerTot = 0;
    // GroupD2 starts true and is not one of the print flags that Assign copies; the nine Druk_
    // flags start false and are copied.
    bool GroupD2 = true, Druk_d3 = false, Druk_d4 = false, Druk_d5 = false, Druk_d6 = false,
         Druk_Commd = false, Druk_Commh = false, Druk_KLNR = false, Druk_Anl = false,
         Druk_Boekstuknummer = false;
    QString Titel, Dagboek;
};

class TBTWListingNieuw : public TRPars {
    KSB_RECORD(KSB500Objects, TBTWListingNieuw)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Status 2 for a pStatus of 0, else 0; pOms is not kept.
    static std::unique_ptr<TBTWListingNieuw> Create(int pPeriode, QChar pKL, bool pImport, bool pCheckMin,
                                                    double pMinOmz, const QString &pOms, int pStatus,
                                                    bool pVoorlopig);

    // A single character. Its default is the null character, not a blank and not an empty string,
    // so test it with isNull().
    QChar KL;
    int Periode = 0;
    double MinOmz = 0;
    bool CheckMin = false, Import = false;
    // Create translates its argument: 0 is stored as 2, and 1 or 2 is stored as 0. Passing this
    // field to Create again therefore does not give the same record back.
    int Status = 0;
    bool Voorlopig = false;
};

class TICListingNieuw : public TRPars {
    KSB_RECORD(KSB500Objects, TICListingNieuw)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Three whole numbers follow each other as year, quarter and status, and a wrong order
    // compiles. The caller owns the returned object.
    static std::unique_ptr<TICListingNieuw> Create(const QString &pTitel, int pJaar, int pKw, int pStatus,
                                                   bool pVoorlopig);

    QString Titel;
    int Jaar = 0, Kw = 0, Status = 0;
    bool Voorlopig = false;
};

class TBTWAangifteNieuw : public TRPars {
    KSB_RECORD(KSB500Objects, TBTWAangifteNieuw)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    static std::unique_ptr<TBTWAangifteNieuw> Create(int pBJ, int pJaar, int pKw, int pStatus, double pVoorschot,
                                                     bool pVoorlopig);

    int Bj = 0, Jaar = 0, Kw = 0, Status = 0;
    double Voorschot = 0;
    // NewVolgNR and ICReq have no parameter in Create; a caller that needs other values than the
    // start values sets them on the returned object.
    int NewVolgNR = 0;
    bool ICReq = false, Voorlopig = false;
};

class TBTWAfrekeningNieuw : public TRPars {
    KSB_RECORD(KSB500Objects, TBTWAfrekeningNieuw)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Takes the same arguments as TBTWAangifteNieuw::Create without the advance amount, so
    // pVoorlopig moves up to fifth place.
    static std::unique_ptr<TBTWAfrekeningNieuw> Create(int pBJ, int pJaar, int pKw, int pStatus, bool pVoorlopig);

    int Bj = 0, Jaar = 0, Kw = 0, Status = 0, NewVolgNR = 0;
    bool Voorlopig = false;
};

class TUploadBTWPars : public TRPars {
    KSB_RECORD(KSB500Objects, TUploadBTWPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Begins with four whole numbers in the order of the fields below, but pIsEmpty comes before
    // pKL while the fields are declared the other way round.
    static std::unique_ptr<TUploadBTWPars> Create(int pSoort, int pVolgNr, int pJaar, int pKw, bool pIsEmpty,
                                                  const QString &pKL);

    int Soort = 0, VolgNr = 0, Jaar = 0, Kw = 0;
    QString KL;
    bool IsEmpty = false;
};

class TDefBoekenPars : public TRPars {
    KSB_RECORD(KSB500Objects, TDefBoekenPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    QString AllOrCurrent = QStringLiteral("C");
    bool DoCheckFirst = true;
    // Spelled with a capital DOC here and as DocSel in TAfdrDagbPars. Code for one class cannot be
    // pasted into the other unchanged.
    std::unique_ptr<TDOCSel> DOCSel = ksb::datasnap::makeRecord<TDOCSel>();
};

class TDocFh_DefBoekenPars : public TRPars {
    KSB_RECORD(KSB500Objects, TDocFh_DefBoekenPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    int Bjnr = 0;
    QString SoortDoc, Dagb;
    int Volgnr = 0;
};

class TDOCAH_DefBoekenAllPars : public TRPars {
    KSB_RECORD(KSB500Objects, TDOCAH_DefBoekenAllPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;
    // A long positional list: eight texts stand between pBjnr and pSoortDatum, followed by two
    // pairs of doubles, first dates and then totals. The compiler does not notice exchanged
    // neighbours, so compare a call argument by argument. pOms has no field declared in this
    // class.
    static std::unique_ptr<TDOCAH_DefBoekenAllPars>
    Create(const QString &pOms, int pBjnr, const QString &pSoortDoc, const QString &pDagb, const QString &pDoc,
           const QString &pRevisie, const QString &pKlnr, const QString &pRef, const QString &pGM,
           const QString &pFC, int pSoortDatum, double pVanDatum, double pTotDatum, double pVanTotaal,
           double pTotTotaal, int pSorted, int pStatus, int pBtwOpStatus);

    int Bjnr = 0;
    QString SoortDoc, Dagb, Doc, Revisie, KLnr, Ref, Gm, FC;
    int SoortDatum = 0;
    double Van = 0, Tot = 0, VanTotaal = 0, TotTotaal = 0;
    int Sorted = 0, Status = 0, BtwOpStatus = 0, FromDoc = 1, ToDoc = 50;
};

class TDOCResponsePars : public TRPars {
    KSB_RECORD(KSB500Objects, TDOCResponsePars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int Bjnr = 0, Volgnr = 0;
    QString SoortDoc, Dagb, Action;
};

class TIMPCheckPars : public TRPars {
    KSB_RECORD(KSB500Objects, TIMPCheckPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Asks for the kind and the import number alone. BJNr and the active period have no parameter
    // here, so a caller that needs them fills them in afterwards.
    static std::unique_ptr<TIMPCheckPars> Create(const QString &pSoortDoc, int pImpnr);

    QString SoortDoc;
    int ImpNr = 0, BJNr = 0;
    double AktPerVan = 0, AktPerTot = 0;
};

class TXMLImportPars : public TRPars {
    KSB_RECORD(KSB500Objects, TXMLImportPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    // Two independent switches, both false at first, so a new record requests neither a check nor
    // a booking.
    bool Check = false, Book = false;
    QString SoortDoc;
};

class TQV5XMLImportPars : public TRPars {
    KSB_RECORD(KSB500Objects, TQV5XMLImportPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    QString FileName, SoortDoc;
};

class TADMImportPars : public TRPars {
    KSB_RECORD(KSB500Objects, TADMImportPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren() override;

    int KlantID = 0;
    QString ScanFolder;
};

class TCodaImportPars : public TRPars {
    KSB_RECORD(KSB500Objects, TCodaImportPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int BJNR = 0;
};

class TCodaAnalysePars : public TRPars {
    KSB_RECORD(KSB500Objects, TCodaAnalysePars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int CodaNr = 0;
};

// Has two Assign overloads, and the using declaration keeps the inherited one visible, which the
// new one would otherwise hide. The type of the argument as the compiler sees it decides: a
// TRappelPar passed as a TRPars reference goes to the inherited version.
class TRappelPar : public TRPars {
    KSB_RECORD(KSB500Objects, TRappelPar)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    using TRPars::Assign;
    // The relation selection and the run settings; the base fields are not copied.
    void Assign(const TRappelPar &pPar);

    // Owned and created with the record. Assign needs this object to copy the selection into, so
    // do not leave the pointer null.
    std::unique_ptr<TADRSel> ADRSel = ksb::datasnap::makeRecord<TADRSel>();
    bool OpFactuurDatum = false;
    TDateTime Datum = 0;
    QString Onderwerp;
    int DagenVv = 0;
    bool AlleenVervallen = false, AlleenNegatief = false, RappelsVerwijderen = false;
};

class TRappelAanpassenPars : public TRPars {
    KSB_RECORD(KSB500Objects, TRappelAanpassenPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Takes the print choice before the mail choice, whereas the fields below are declared with
    // DoMail first.
    static std::unique_ptr<TRappelAanpassenPars> Create(int pRapNr, int pRappelNr, const QString &pKLNR,
                                                        bool pDoPrint, bool pDoMail);

    int RapNr = 0, RappelNr = 0;
    QString KLNR;
    // Ints, although Create receives bools; true becomes 1 and false 0. TRappelsAfdrukkenPars
    // holds the same two choices as bool.
    int DoMail = 0, DoPrint = 0;
};

class TRappelsAfdrukkenPars : public TRPars {
    KSB_RECORD(KSB500Objects, TRappelsAfdrukkenPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    static std::unique_ptr<TRappelsAfdrukkenPars> Create(bool pDoPrint, bool pDoMail, int pSort);

    bool DoPrint = false, DoMail = false;
    int sort = 0;
};

class TRappelTestPars : public TRPars {
    KSB_RECORD(KSB500Objects, TRappelTestPars)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    static std::unique_ptr<TRappelTestPars> Create(int pSoort);

    int Soort = 0;
};

class TRappelPrintEmail : public TRPars {
    KSB_RECORD(KSB500Objects, TRappelPrintEmail)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    static std::unique_ptr<TRappelPrintEmail> Create(const QString &pKLNR, int pRappelNr, int pModus);

    QString klnr;
    int RappelNr = 0, Modus = 0;
};

// ---- VAT and declaration records ------------------------------------------------------

// One VAT document of the VAT-documents hub with its status sentence.
class TBTWDoc : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBTWDoc)
public:
    TBTWDoc() = default;
    // Four of the first five arguments describe the key in the order kind, year, quarter and
    // number, which is not the order in which the fields are declared. All are int, so only care
    // keeps them apart.
    TBTWDoc(int pSoort, int pJaar, int pKW, int pVolgNr, int pStatus, bool pVoorlopig, const QString &pMandataris,
            const QString &pKL);
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Spelled without the final n, so it is no variant of the Initialiseren() of other records,
    // and this class does not set kInitialiseOnCreate. Call it by this name.
    void Initialiseer();
    // Reads the columns that belong to this document's kind; false, record unchanged,
    // on a missing or bad column.
    bool ReadFromCDS(const ksb::memtable::TFDMemTable &pDS);
    // Copies all fields but Bezig, Mandataris and AGSMID.
    void Assign(const TBTWDoc &pDoc);
    QString GetOms() const;
    QString GetBasicOms() const;
    // A method and not a field: the sentence is made from the current fields at each call, so it
    // follows a change of status at once.
    QString Oms() const { return GetOms(); }

    int Jaar = 0, KW = 0, Volgnr = 0, Soort = 0;
    // Bezig is skipped by Assign, so refreshing a document from another object does not change
    // whether this one is marked busy.
    bool IsNihil = false, ICReq = false, Bezig = false;
    int Status = 0;
    QString GeBruiker, Bestand;
    bool Voorlopig = false, BTWLNihil = false, Payment = false, Restit = false;
    QString KL, Comment, Opm, Mandataris;
    int AGSMID = 0;
};

class TBTWAfrekening : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBTWAfrekening)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Calculated at each call from the stored amounts. With A71 = 100, B1 = 20 and E1 = 5 the
    // result is 125. F1, F2, G1 and G2 are in neither this sum nor TOTR.
    double TOTL() const { return A71 + B1 + E1; }
    // The counterpart of TOTL with four terms: A72 = 80, C1 = 10, D1 = 0 and E2 = 0 give 90. A new
    // amount field has no effect on the sums until it is added here or above.
    double TOTR() const { return A72 + C1 + D1 + E2; }
    double KLTOT() const;
    double PrintF1() const;
    double PrintF2() const;

    int Jaar = 0, Kw = 0, Status = 0;
    TDateTime BDatum = 0, Van = 0, Tot = 0;
    // Voorlopig and Restit are texts here, while TBTWDoc holds fields of those names as bool.
    // Copying between the two needs a conversion.
    QString BBestand, BGebruiker, Voorlopig, Restit;
    double A71 = 0, A72 = 0, B1 = 0, C1 = 0, D1 = 0, E1 = 0, E2 = 0, F1 = 0, F2 = 0, G1 = 0, G2 = 0;
    QString Opm;
};

class TBTWWerkelijkGebruik : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBTWWerkelijkGebruik)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int Volgnr = 0, DossierId = 0, Periode = 0, KW = 0, AdjustedPeriod = 0, AdjustedValue = 0;
    bool MoreSpecialProRata = false;
    // Whole numbers: assigning a fractional value cuts it off toward zero, so 12.7 becomes 12.
    // Round before assigning where that matters.
    int A1 = 0, A2 = 0, A3 = 0, B1 = 0, B2 = 0, B3 = 0, B4 = 0, B5 = 0;
};

class TOSSd : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TOSSd)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();
    // Reads the current row; false, record unchanged, on a missing or bad column.
    bool ReadFomDS(const ksb::memtable::TFDMemTable &pDS);

    // The line's own key, separate from the doc_ fields below that name a booked document line.
    // Both groups start at -1.
    int Jaar = -1, Volgnr = -1, Lynnr = -1;
    QString IsoAfk, SupplyType, VatRateType;
    double Tarief = 0, Omzet = 0, Btw = 0;
    int doc_bjnr = -1, doc_volgnr = -1, doc_lynnr = -1, doc_lynnr2 = -1;
    QString doc_soortdoc, doc_dagb;
    // Starts true, so a line that is made in code and not read from a row counts as such from the
    // beginning.
    bool Manmod = true;
};

class TFicheDataItem : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TFicheDataItem)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    QString FZone;
    double BBasis = 0;
    QString Oms;
};

class TFiche : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TFiche)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    // FicheVolgnr starts at -1, but at 0 in TAfdrukFICHESPars; the other two numbers start at 0 in
    // both.
    int Jaar = 0, JaarVolgnr = 0, FicheVolgnr = -1;
    QString Fiche, FicheModel, NaamGem;
    int SelStatus = 0;
    std::unique_ptr<KsbObjectList<TFicheDataItem>> FicheData = std::make_unique<KsbObjectList<TFicheDataItem>>();
};

class TUBLBTWCat : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TUBLBTWCat)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // The result must be tested: after false the object still shows its earlier category, which
    // looks just like a successful read.
    bool ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
    void Assign(const TUBLBTWCat &pCat);

    QString Soortdoc, FC, ID, Name, Brs, Bvrst;
    double Procent = 0;
};

// ---- booking document header -----------------------------------------------------------

class TDOCh : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDOCh)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Every field but BetWijze to its default.
    void Initialiseren();
    // Copies every field but BetWijze.
    void Assign(const TDOCh &pDoch);
    // Fills the header from the current row. All columns or none: on a missing or
    // unconvertible column it returns false and the header keeps its previous values,
    // so a header never mixes two rows.
    bool ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    // The named values of a new header row, in the order of the insert statement:
    // status, lock and acceptance always 0, listing amounts derived from total and VAT
    // (listing amounts in base currency rounded to the dossier's decimals).
    std::vector<std::pair<QString, QVariant>> InsertParams(int pDefaultDec) const;
    // File name of the next attached file: bjnr_soortdoc_dagb_volgnr_NNNN + pExt, where
    // NNNN is pHighestFileNr + 1 with at least four digits.
    QString NextFileName(int pHighestFileNr, const QString &pExt) const;
    // Where that file is stored: the dossier's folder "Files/KSB/" on the file-store root
    // of pVars. The name is made safe as one path component (a journal code or an
    // extension can never leave that folder).
    QString GetNextFilename(int pHighestFileNr, const QString &pExt, const TKSBVar &pVars) const;

    // NextFileName builds the file name from this key, so complete Bjnr, SoortDoc, Dagb and Volgnr
    // first. For the counter at the end, a highest number of 41 gives 0042, and 9999 gives 10000
    // with five digits.
    int Bjnr = 0;
    QString SoortDoc, Dagb;
    int Volgnr = 0;
    QString Doc, Revisie;
    double BDatum = 0, FDatum = 0, VDatum = 0, LDatum = 0;
    QString BTWSoort = QStringLiteral("N");
    double BTWOp = 0;
    QString FC = QStringLiteral("F");
    // Held as an int with start value -1, while TDOCd1 and TBvrst hold their Bvrst as text.
    // Convert explicitly when looking one up with the other.
    int Bvrst = -1;
    QString Klnr;
    int Btwt = 1;
    // Neither Initialiseren() nor Assign touches this field. A header object that is reused
    // therefore carries the payment method of the earlier document until someone sets it.
    int BetWijze = 0;
    QString Ref, GM;
    QString Munt = QStringLiteral("EUR");
    // Starts at 1.0, so amounts in the base currency need no conversion.
    double Koers = 1.0;
    double Totaal = 0, Btw = 0, Bs = 0, Es = 0;
    // InsertParams derives the listing amounts from the total and the VAT, so values placed here
    // do not steer what a new row receives.
    double LOmzDoc = 0, LBtwDoc = 0, LOmzBasis = 0, LBtwBasis = 0;
    QString BtwrMan = QStringLiteral("N");
    // These values describe an existing document; a new row built with InsertParams starts at 0
    // whatever they hold.
    int Status = 0, LockStatus = 0, AccStatus = 0;
    QString Comm;
};

// ---- ledger, proposal, payment and centralisation records ----------------------------
// These start zeroed; a caller that wants the defaults calls Initialiseren.

class TBvrst : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBvrst)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Not run at creation, as this class has no kInitialiseOnCreate. Call it before filling in a
    // new record by hand.
    void Initialiseren();
    // Every field from its column, trimmed. Throws on a missing column (record unchanged).
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    QString SoortDoc, Fc, Bvrst, isActief, Oms, HandBtw, HandMC, HandIC, HandVERL, HandUitv, HandPrive,
        IsInts, ICLCode;
};

class TAr : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TAr)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Separate from ReadFromDS, which fills every field from the row and so needs no reset
    // beforehand.
    void Initialiseren();
    // Every field from its column, texts trimmed. Throws on a missing or bad column
    // (record unchanged).
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    QString Brs;
    int Groep = 0;
    QString Islocked, Oms, BtwCa, BtwCv, BtwCf, BtwCd, Ca, Cv, Cf, Cd, Zoek;
    double AftrekP = 0;
    int Btwt = 0;
    QString Hoev, Anal, F28150, AfPunt;
    int Soort = 0;
    QString Oms2, Oms3, Oms4;
    double FPPrive = 0, FBPrive = 0, FPVerworpen = 0, FBVerworpen = 0, FBManueel = 0;
};

class TDocD4 : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TDocD4)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();
    // Every field from its column, texts untrimmed. Throws on a missing or bad column
    // (record unchanged).
    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    int Bjnr = 0;
    QString SoortDoc, Dagb;
    int Volgnr = 0, Lynnr = 0, Lynnr2 = 0, Volgnr2 = 0;
    // Read untrimmed, unlike the texts of TAr and TBvrst. A code that was padded to "A " does not
    // equal "A", so trim it before comparing.
    QString HerkBest, Oorsprong, Vervoer, IncoTerm, Regio, Aard, BtwNr, Gc;
    double Massa = 0, Aanv = 0;
    QString AanvE;
    double WDoc = 0;
};

class TBETpmt : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBETpmt)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    int PmtId = 0, PmtSoort = 0, DbtrId = 0;
    QString PmtOms, PmtMtd, PmtTpInf_InstrPrty, PmtTpInf_SvcLvl_Cd, PmtTpInf_SvcLvl_Prtry, PmtTpInf_ClrChanl,
        PmtTpInf_CtgyPurp, ChrgBr, ChrgsAcct_id_Iban, ChrgsAcct_id_bban, ChrgsAcct_Ccy;
    int Reqdexctn = 0;
};

class TBETd2 : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBETd2)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    int BetNr = 0, PayId = 0, Volgnr = 0, Status = 0;
    QString EndtoEndId, Amt_InstAmt_Ccy;
    // Belongs to the currency text with the same prefix. The Amt_EqvtAmt_ fields form a second
    // amount with a currency of its own, and the record does not check which of the two is filled.
    double Amt_InstAmt_Amt = 0;
    QString Amt_EqvtAmt_Ccy;
    double Amt_EqvtAmt_Amt = 0;
    QString Amt_EqvtAmt_CcyOfTrf, XChgRateInf_CtrctId, ChqInstr_ChqTp, ChqDlvryMtd_Cd, IntrMyAgt1_Bic,
        FinInstnId_Bic, FinInstnId_ClrSysMMBid_Id, FinInstnId_Nm, FinInstnId_AdrLine1, FinInstnId_AdrLine2,
        FinInstnId_Ctry, Cdtr_Nm, Cdtr_AdrLine1, Cdtr_AdrLine2, Cdtr_Ctry, CdtrAcct_Id_Iban, CdtrAcct_Id_Bban,
        InstrForCdtrAgt_Cd, InstrForCdtrAgt_InstrInf, InstrForDbtrAgt;
    int SoortMed = 0;
    QString RmtInf_Ustrd, RmtInf_Strd_Cd, RmtInf_Strd_Issr, RmtInf_Strd_CdtrRef, KLAfp, KLAfpCode;
    double Verschil_Amt = 0;
    QString Verschil_Brs;
    // The DOC_ fields refer to a document line and start at 0 and empty, not at -1. Fill or reset
    // them as one group.
    int DOC_Bjnr = 0;
    QString DOC_SoortDoc, DOC_Dagb;
    int DOC_Volgnr = 0, DOC_lynnr = 0, DOC_lynnr2 = 0;
    QString DOC_Kl, DOC_Klnr;
};

class TOpenBoeking : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TOpenBoeking)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();

    QString KL, Naam, BtwNr, SoortDoc, Dagb, Doc, Revisie;
    double FDatum = 0, VDatum = 0;
    QString FC;
    double TotaalDoc = 0, Omzet = 0, Btw = 0;
    QString Munt;
    // Starts at 0, unlike the 1.0 of TDOCh, so dividing by it before it is set gives no usable
    // amount.
    double Koers = 0;
    QString Ref, Gm, Comm;
};

class TCentRek : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TCentRek)
public:
    // Kept beside the constructor with arguments so that an empty entry can still be created and
    // filled later.
    TCentRek() = default;
    // Copies the arguments straight into the fields and runs no check, so a negative number or an
    // empty account is accepted as given.
    TCentRek(int pNr, const QString &pBrs, const QString &pOms) : nr(pNr), Brs(pBrs), Oms(pOms) {}
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    int nr = 0;
    QString Brs, Oms;
};

class TParCent : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TParCent)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Empties the list, freeing its entries.
    void Initialiseren();

    // A TListOf and not a KsbObjectList, so it travels under the name of the generic list. It owns
    // its entries even so, and pointers to them end with Initialiseren().
    std::unique_ptr<ksb::objects::TListOf<TCentRek>> CentList = std::make_unique<ksb::objects::TListOf<TCentRek>>();
};

class TBTWResult : public TResult {
    KSB_RECORD(KSB500Objects, TBTWResult)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // The result defaults and the first four counters; the per-kind counters stay.
    void Initialiseren() override;

    int xStatus0 = 0, xStatus1 = 0, xNotAssigned = 0, xAssigned = 0;
    // Initialiseren() leaves these four as they are. When one result object serves several runs
    // they keep adding up, so set them to 0 by hand or take a new object for counts of one run.
    int xAANKerr = 0, xVERKerr = 0, xFINerr = 0, xDIVerr = 0;
};

// ---- CODA transaction code ----------------------------------------------------------

// The four parts of an eight-digit CODA transaction code and their Dutch descriptions.
class TCodaVerrichting : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TCodaVerrichting)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Splits pCode (type 1, family 2, transaction 2, category 3 digits) and fills the
    // descriptions. A part that is no decimal number gives false with the four numbers 0
    // and the four descriptions empty, so no text of an earlier code stays on screen.
    bool AnalyseerVerrichting(const QString &pCode);

    // The code "00150000" splits into "0", "01", "50" and "000" and gives 0, 1, 50 and 0. Leading
    // zeros are lost in the numbers, so pad them to 1, 2, 2 and 3 digits to rebuild the code. Four
    // zeros also result from a failed call, so rely on the return value.
    int Vtype = 0, Familie = 0, Verrichting = 0, Rubriek = 0;
    QString VtypeOms, FamilieOms, VerrichtingOms, RubriekOms;
};

// ---- VAT return and its checks ------------------------------------------------------

class TBTWaangifte : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TBTWaangifte)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    // Rates in percent.
    void StelInBtwT(double p1, double p2, double p3, double p4);
    // Stores pValue under pRooster; an amount of exactly 0 is dropped again unless the
    // trimmed code is "71" or "91".
    void Add(const QString &pRooster, double pValue);
    // The amount of the trimmed code, 0 when absent.
    double Get(const QString &pRooster) const;
    // Loads the grids from every row of pData (code in "Rooster", amount in pVeld),
    // switching its filter off, then derives the totals (LeidTotalenAf). Throws the
    // table's error on a missing column, keeping the grids loaded so far.
    void Inlezen(ksb::memtable::TFDMemTable &pData, const QString &pVeld);
    // Derives the totals XX and YY, the balance 71 or 72 and XX-YY from the grids, each
    // only when it is not there yet.
    void LeidTotalenAf();
    // Records the codes of the failing checks in Errors and Warnings.
    void ControleV1(bool pVolledig, double pVerschil, int pPrecisie);
    bool GetIsNihil() const;

    // Whether a code is present matters, not just its amount. LeidTotalenAf skips a total that is
    // already there, so after changing a grid the old totals must be erased before deriving again.
    // Read with Get and not with operator[], which inserts an entry of 0 for an absent code and
    // would make a total look present.
    std::map<QString, double> Roosters;
    // Plain counters beside the lists below. Nothing in their declaration ties them to the list
    // lengths, so code that adds a code by hand must take care of the count as well.
    int xCrErr = 0, xErr = 0, xWarn = 0;
    QStringList CrErrors, Errors, Warnings;
    // Held as fractions: 0.21 stands for 21 percent, while the arguments of StelInBtwT are
    // percentages. Assigning 21 here directly would make the calculated VAT a hundred times too
    // high.
    double Btwt1 = 0, Btwt2 = 0.06, Btwt3 = 0.12, Btwt4 = 0.21;
};

// ---- import documents ---------------------------------------------------------------

class TIMPD2Detail : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TIMPD2Detail)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    QString Brs, ARek, Z28150;
    // Two separate amounts; the record does not check that F28150 stays within Bedrag.
    double Bedrag = 0, F28150 = 0;
};

class TIMPD4Detail : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TIMPD4Detail)
public:
    void visitFields(ksb::datasnap::FieldVisitor &v) override;

    QString HerkBest, Vervoer, Incoterm, Regio, Aard, Gc, AanvE;
    double Massa = 0, Aanv = 0, WDoc = 0;
};

// Readers of the import documents return false on any error and then leave the
// document exactly as it was before the call.
class TIMPVerkDoc : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TIMPVerkDoc)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();
    // Works from a single table with one row per document. The caller puts the table on the right
    // row and moves on, and on false it can report the row and continue with the next.
    bool ReadFromExcelCDS(const ksb::memtable::TFDMemTable &pDS);
    // The first table is const, but the other three are not, so the call may change their position
    // or filter. Do not rely on their current row afterwards; set it again before using them
    // elsewhere.
    bool ReadFromFTPCDS(const ksb::memtable::TFDMemTable &pDS, ksb::memtable::TFDMemTable &pDSa,
                        ksb::memtable::TFDMemTable &pDSd, ksb::memtable::TFDMemTable &pDSi);

    QString Doc, Revisie, Dagb, FC = QStringLiteral("F"), Klnr;
    double FDatum = 0, VDatum = 0, LDatum = 0;
    double Totaal = 0, Btw = 0;
    QString Munt, VatHandling, VatCountry, PDFDocument;
    // Starts at 0 and not at 1.0, so a document that was filled by hand needs a rate before
    // amounts are converted.
    double Koers = 0;
    // One field per VAT grid, each starting at 0. An amount of 0 and a grid that was not supplied
    // look the same afterwards.
    double Basis00 = 0, Basis01 = 0, Basis02 = 0, Basis03 = 0, Basis44 = 0, Basis45 = 0, Basis46 = 0,
           Basis47 = 0, Basis48 = 0, Basis49 = 0, BasisDIV = 0;
    QString Bvrst, Gm, Ref, Comm;
    QString KLBtwp, KLBtwnr, KLNaam1, KLNaam2, KLNaam3, KLAdres, KLpc, KLGem, KLIsoLand;
    QString PlanKode;
    // Both detail lists belong to this document and exist from construction. Because the readers
    // work on all or nothing, a failed read leaves the lines of the earlier content in them too.
    std::unique_ptr<KsbObjectList<TIMPD2Detail>> D2Detail = std::make_unique<KsbObjectList<TIMPD2Detail>>();
    std::unique_ptr<KsbObjectList<TIMPD4Detail>> D4Detail = std::make_unique<KsbObjectList<TIMPD4Detail>>();
};

// Built along the lines of TIMPVerkDoc but without a shared base. A field common to both has to be
// added, reset and read in each class separately.
class TIMPAankDoc : public ksb::datasnap::Record {
    KSB_RECORD(KSB500Objects, TIMPAankDoc)
public:
    static constexpr bool kInitialiseOnCreate = true;
    void visitFields(ksb::datasnap::FieldVisitor &v) override;
    void Initialiseren();
    bool ReadFromExcelCDS(const ksb::memtable::TFDMemTable &pDS);
    bool ReadFromFTPCDS(const ksb::memtable::TFDMemTable &pDS, ksb::memtable::TFDMemTable &pDSa,
                        ksb::memtable::TFDMemTable &pDSd, ksb::memtable::TFDMemTable &pDSi);
    // A row of the import staging table (texts trimmed); bases and lines are not read.
    bool ReadFromDS(const ksb::memtable::TFDMemTable &pDS);

    // Starts at -1, so a document that did not come from the staging table does not look like
    // import 0. TIMPVerkDoc has no such number.
    int ImpNr = -1;
    QString Doc, Revisie, Dagb, FC = QStringLiteral("F"), Klnr;
    double FDatum = 0, VDatum = 0, LDatum = 0;
    double Totaal = 0, Btw = 0;
    QString Munt;
    double Koers = 0;
    // ReadFromDS does not fill these. A new document that has been through that reader alone shows
    // bases of 0 beside a filled Totaal, so do not check the total against the bases then.
    double Basis81 = 0, Basis82 = 0, Basis83 = 0, BasisDIV = 0;
    // Starts as the text "BTW" and not empty, so a test with isEmpty() does not show whether a
    // source supplied the value.
    QString BTWAfh = QStringLiteral("BTW");
    QString Bvrst, Gm, Ref, Comm, VatCountry, PDFDocument;
    QString KLBtwp, KLBtwnr, KLNaam1, KLNaam2, KLNaam3, KLAdres, KLpc, KLGem, KLIsoLand;
    QString PlanKode;
    // Not filled by ReadFromDS, so an empty list after that call does not mean that the document
    // has no lines.
    std::unique_ptr<KsbObjectList<TIMPD2Detail>> D2Detail = std::make_unique<KsbObjectList<TIMPD2Detail>>();
    std::unique_ptr<KsbObjectList<TIMPD4Detail>> D4Detail = std::make_unique<KsbObjectList<TIMPD4Detail>>();
};

// Registers every record class of this unit by its qualified name.
void RegisterKSB500ObjectsClasses();
