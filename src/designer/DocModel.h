#pragma once

// The layout document of the letter designer: a page made of sections that hold drawing
// objects. Positions, sizes, line heights and margins are held in centimetres; the page
// is laid out in points (1/72 inch). Pure logic on Qt Core: the scene layer
// (DocGenerator.h) draws what this model computes and is told of every change through
// TDocument::OnObjectChanged.
//
// Ownership: a document owns its sections, a section owns its objects. TDrawList and
// ActiveSections hold references only.
//
// Errors: nothing here shows a message. Operations that need a missing section return
// false or nullptr; the stored forms (DocRows.h, DocFile.h) state their own failures.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDocument;
class TSectie;
class TSimpleDrawObject;

// cm × 28.3464 to the nearest whole point, a half going to the even neighbour.
int CmToPt(double cm);
// Points to centimetres to two decimals, rounded as CmToPt.
double PtToCm(double pt);
// Rectangles overlap when they share any point; touching edges count.
bool RectsOverlap(const QRectF &a, const QRectF &b);
// Keeps the proportion OldH : OldW when H or W changed (H first); nothing when an old
// side is 0.
void KeepAspect(double &H, double &W, double OldH, double OldW);
// Shrinks the box H × W to the proportions of an image ImgH × ImgW pixels (0 counts as 1).
void FitToImage(double &H, double &W, int ImgH, int ImgW);

// Page-level section codes: their sections cover the whole page.
bool IsDesignCode(const QString &code);
// The order in which sections are stacked; codes outside it keep their place.
const QStringList &ArrangementOrder();

using TDrawList = QList<TSimpleDrawObject *>; // references, never owning

// How a line control paints its rectangle: along the top edge, the left edge or the
// diagonal from top-left to bottom-right.
enum class TLineType { TopEdge, LeftEdge, Diagonal };
struct TLineShape {
    QRectF rect;            // in points, relative to the section's area
    TLineType type = TLineType::Diagonal;
    double rotation = 0;    // degrees around rect's top-left
};

// The common part of every drawing object (Kode: 1 translated text, 2/7/8 text, 3 image,
// 4 frame, 5/10 text box, 6 line, 12 settings text of section "AA").
class TSimpleDrawObject {
public:
    TSimpleDrawObject(int pKode, TSectie *pSectie);
    virtual ~TSimpleDrawObject() = default;
    TSimpleDrawObject(const TSimpleDrawObject &) = delete;
    TSimpleDrawObject &operator=(const TSimpleDrawObject &) = delete;

    // The class every reader and the engine make for a Kode; nullptr for Kodes without
    // an object (11 and unknown ones). Defaults are set.
    static std::unique_ptr<TSimpleDrawObject> Make(int pKode, TSectie *pSectie);

    double Xpos = 0;
    double Ypos = 0;
    int Kode = 0;
    int LynNr = 0;
    QString Sectie;
    double Var5 = 0, Var6 = 0, Var7 = 0, Var8 = 0;
    QString Var9;
    QString FntName;
    int FntSize = 0;
    int FntStyle = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    quint32 FntFColor = 0xFF000000u;
    quint32 FntBColor = 0xFFFFFFFFu;
    TSectie *SectieObj = nullptr; // not owned
    bool Selected = false;

    virtual QString Var1() const { return fVar1; }
    virtual void SetVar1(const QString &v);
    QString Var2() const { return fVar2; }
    void SetVar2(const QString &v);
    double Var3() const { return fVar3; }
    virtual void SetVar3(double v);
    double Var4() const { return fVar4; }
    virtual void SetVar4(double v);
    int Lijn() const { return fLijn; }
    void SetLijn(int v);
    // Stores texts and sizes without the setters' rules (readers of images and the base
    // text of translated texts).
    void StoreVar1(const QString &v) { fVar1 = v; }
    void StoreSize(double h, double w) { fVar3 = h; fVar4 = w; }

    virtual void InitDefaults() = 0;
    // Applies the fields to the view; with pAddColor the two colours join the used ones.
    virtual void Update(bool pAddColor);
    // The object's place on its section's area in points: left and top, and the size
    // where the kind has one of its own (texts report 0 × 0: their label sizes itself).
    virtual QRectF Placement() const;
    // The object's short caption: a text's first ten characters.
    virtual QString Caption() const;
    // The object's name in the tree: the caption with the whole text.
    QString TreeName() const;
    virtual void Assign(const TSimpleDrawObject &pObj);

    // Top of the object in points on its section's area (the line it is bound to, plus
    // Ypos).
    int TopInPoints() const;
    // Moves the object to a point on its section's area: Xpos, and Ypos unless it is
    // bound to a line.
    void SetLocalPosition(const QPointF &p);
    // Reads position and size back from a control placed at `r` (points).
    void ReadFromRect(const QRectF &r);
    // Sizes the object from a pointer at `p` (points, section area) relative to its
    // control at `control`.
    virtual void Edit(const QPointF &p, const QRectF &control);

    bool IsTextKind() const;

protected:
    // The caption with at most `textLength` characters of the text (-1: all of it).
    QString CaptionOf(int textLength) const;
    // The defaults of frames and images: 1 × 1 cm, stroke 1 solid, black on white, off
    // the page, not filled.
    void BoxDefaults(const QString &var1);
    QString fVar1, fVar2;
    double fVar3 = 0, fVar4 = 0;
    int fLijn = 0;
};

// Texts (Kode 2, 7, 8) show "#" + the variable's name, or "(" + name + ")" with Var9 "T".
class TTextObj : public TSimpleDrawObject {
public:
    using TSimpleDrawObject::TSimpleDrawObject;
    void InitDefaults() override;
    // The text the label shows.
    virtual QString ShownText() const;
    // Left: the right edge for "R"/"N"; centred texts are placed by the view.
    QString Alignment() const; // "L", "R" or "C"
};

// Rectangles: frames (Kode 4) and text boxes (Kode 5, 10).
class TRectObj : public TTextObj {
public:
    using TTextObj::TTextObj;
    QRectF Placement() const override;
};

class TTekstVakObj : public TRectObj {
public:
    using TRectObj::TRectObj;
    void InitDefaults() override;
    QString ShownText() const override { return QStringLiteral("#") + fVar1; }
    // The text's area inside the box (points, relative to the box).
    QRectF LabelRect() const;
};

class TKaderObj : public TRectObj {
public:
    using TRectObj::TRectObj;
    void InitDefaults() override;
    QString ShownText() const override { return QString(); }
};

// Fixed texts with nine translations (Kode 1) and the settings texts of "AA" (Kode 12).
class TVertaaldObject : public TTextObj {
public:
    TVertaaldObject(int pKode, TSectie *pSectie);
    void InitDefaults() override;

    // The current display language of every document: 0 the base text, 1 to 9 the
    // translations Vertaling2 to Vertaling10; other values act as 0.
    static void Taal(int pValue);
    static int CurrentTaal();

    QString Vertaling(int pTaal) const;           // pTaal: 0-based line
    void SetVertaling(int pTaal, const QString &v); // pTaal: language 1 to 9
    QString VertalingN(int n) const { return Vertaling(n - 2); }       // n 2..10
    void SetVertalingN(int n, const QString &v) { SetVertaling(n - 1, v); }
    bool IsVertaald() const;
    void SetIsVertaald(bool v);

    // By the current language: a translation, or the base text and every translation
    // that still follows it.
    void SetVar1(const QString &v) override;
    QString ShownText() const override;
    void Assign(const TSimpleDrawObject &pObj) override;

private:
    std::array<QString, 9> fVertaling;
};

// Dossier images (Kode 3): Var1 the image's name, Var5/Var6 its pixels, Var8 its type.
class TBitmapObj : public TSimpleDrawObject {
public:
    using TSimpleDrawObject::TSimpleDrawObject;
    void InitDefaults() override;
    QRectF Placement() const override;
    void SetVar3(double v) override;
    void SetVar4(double v) override;
    // The dossier image was found: its size and type, and the box fitted to it.
    void ApplyImage(int heightPx, int widthPx, int type);
};

// Lines (Kode 6): Xpos/Ypos the start, Var4 the horizontal and Var3 the vertical extent
// (negative when the end lies above the start).
class TLijnObj : public TSimpleDrawObject {
public:
    using TSimpleDrawObject::TSimpleDrawObject;
    void InitDefaults() override;
    QRectF Placement() const override;
    // The start and end points (points, section area).
    QPointF StartPoint() const;
    QPointF EndPoint() const;
    TLineShape Shape() const;
    // True when p lies on an end handle (4 × 4 points); remembers which.
    bool Hittest(const QPointF &p);
    // Moves the end handle being dragged to p; handles swap when the start passes the end.
    void Edit(const QPointF &p, const QRectF &control) override;
    bool Draw1 = false, Draw2 = false;
};

// A section: a page-level overlay (design codes) or a band in the body whose height is
// its number of lines × its line height.
class TSectie {
public:
    TSectie(const QString &pSectie, TDocument *pDocument, double pLijnHoogteCm);
    ~TSectie();
    TSectie(const TSectie &) = delete;
    TSectie &operator=(const TSectie &) = delete;

    QString Sectie;
    TDocument *Document; // not owned
    double Top = 0;      // points: the band's top in the body (body sections)
    bool Active = true;  // opaque, taking part in hit tests (see TDocument)

    bool IsDesignSectie() const { return IsDesignCode(Sectie); }
    int AantalLijnen() const { return fAantalLijnen; }
    void SetAantalLijnen(int n);
    double LijnHoogteInCM() const { return fLijnHoogte; }
    void SetLijnHoogteInCM(double v);
    // Height in points of a body band.
    int HeightInPoints() const;

    const std::vector<std::unique_ptr<TSimpleDrawObject>> &Objects() const { return fObjects; }
    int IndexOf(const TSimpleDrawObject *o) const;
    // Adds an object (taking ownership) or refreshes one already present: a body
    // section binds an unbound object to a line; an equal non-zero LynNr replaces.
    TSimpleDrawObject *AddControl(std::unique_ptr<TSimpleDrawObject> pObj);
    // Removes and frees an object; false in "AA" and for an object not in the list.
    bool RemoveObject(TSimpleDrawObject *pObj);
    // Takes an object out without freeing it.
    std::unique_ptr<TSimpleDrawObject> Take(TSimpleDrawObject *pObj);
    TSimpleDrawObject *GetItem(int pLynnr) const;
    void MoveToFront(TSimpleDrawObject *o);
    void MoveToBack(TSimpleDrawObject *o);
    void MoveTo(TSimpleDrawObject *o, int index);

private:
    friend class TDocument;
    std::vector<std::unique_ptr<TSimpleDrawObject>> fObjects;
    int fAantalLijnen = 1;
    double fLijnHoogte = 0.5;
};

// A section code and its caption in the tree.
struct TSectionItem {
    QString code;
    QString caption;
};

class TDocument {
public:
    TDocument(double pBodyStart, double pBodyStart2, double pBottomMarge, const QString &pLayout,
              const QString &pSize);
    virtual ~TDocument();
    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    // The section codes the kind allows, in tree order, with their captions.
    virtual QList<TSectionItem> SectionItems() const = 0;
    virtual QString RootCaption() const = 0;
    // Whether the kind is stored as a model on the server.
    virtual bool HeeftModel() const = 0;
    // The order in which sections are stacked (ArrangementOrder unless the kind adds
    // codes of its own).
    virtual QStringList ArrangeOrder() const { return ArrangementOrder(); }

    std::vector<std::unique_ptr<TSectie>> AllSections;
    TDrawList Objects() const; // every object in section order
    QList<TSectie *> ActiveSections;
    QString CurrentSectie;
    int AantalKaders = 0, AantalLijnen = 0;
    bool IsDrawing = false, IsEditing = false;
    bool Modified = false;
    QList<quint32> *UsedColors = nullptr; // the engine's; not owned

    // Told of every object update (placement, colours, text) and of section changes.
    std::function<void(TSimpleDrawObject *)> OnObjectChanged;
    std::function<void()> OnSectionsChanged;
    std::function<void(TSectie *)> OnSectieChange;

    TSectie *ActieveSectie() const;
    QString Titel() const { return fTitel; }
    void SetTitel(const QString &v) { fTitel = v; }
    double BodyStart() const { return fBodyStart; }
    void SetBodyStart(double v);
    double BodyStart2() const { return fBodyStart2; }
    void SetBodyStart2(double v) { fBodyStart2 = v; }
    double BottomMarge() const { return fBottomMarge; }
    void SetBottomMarge(double v);
    QString Layout() const { return fLayout; }
    void SetLayout(const QString &v);
    QString PaperSize() const { return fPaperSize; }
    void SetPaperSize(const QString &v);
    int PageWidth() const { return fPageW; }
    int PageHeight() const { return fPageH; }
    int BodyTop() const { return CmToPt(fBodyStart); }
    int BodyHeight() const { return fPageH - CmToPt(fBodyStart + fBottomMarge); }
    QString FactuurOms() const { return SettingsText(1); }
    void SetFactuurOms(const QString &v) { SetSettingsText(1, v); }
    QString CredietNotaOms() const { return SettingsText(2); }
    void SetCredietNotaOms(const QString &v) { SetSettingsText(2, v); }

    bool HasSectionItem(const QString &code) const;
    TSectie *AddSectie(const QString &pSectie);
    TSectie *Findlist(const QString &pSectie) const;
    TSectie *FindOrAdd(const QString &pSectie);
    TSimpleDrawObject *GetItem(const QString &pSectie, int pLynnr) const;
    void SetSection(const QString &pSectie);
    void ShowAllSections();
    void ArrangeSections();
    bool MoveToSection(TSimpleDrawObject *pObj, const QString &pSectie);
    void ChangeSectie(const TDrawList &pItems, const QString &pSectie);
    // An object dropped in the tree onto a section (appended) or onto an object of a
    // section (taking that object's place): moved as "Verplaats Naar" moves it. False
    // when it stays where it was.
    bool DropObject(TSimpleDrawObject *pObj, const QString &pSectie, const TSimpleDrawObject *pBefore);
    bool DeleteObject(TSimpleDrawObject *pObj);
    // The section area's top-left on the page (points).
    QPointF SectionOrigin(const TSectie *s) const;
    // Width of a section's area (points).
    int SectionWidth(const TSectie *s) const { return fPageW; }

    void NotifyChanged(TSimpleDrawObject *o);
    void NotifySections();

private:
    bool MoveKeepingPlace(TSimpleDrawObject *o, const QString &pSectie);
    QString SettingsText(int lynnr) const;
    void SetSettingsText(int lynnr, const QString &v);

    QString fLayout, fPaperSize, fTitel;
    QString fFactuurOms, fCredietNotaOms;
    double fBodyStart = 0, fBodyStart2 = 0, fBottomMarge = 0;
    int fPageW = 0, fPageH = 0;
};

// A reminder-letter template: its level (0 "1ste Rappel" .. 3 "Alle Andere") and model.
class TRappelDoc : public TDocument {
public:
    TRappelDoc();
    int Soort = 0;
    int Model = 0;
    QList<TSectionItem> SectionItems() const override;
    QString RootCaption() const override { return QStringLiteral("Alle Secties"); }
    bool HeeftModel() const override { return true; }
    QStringList ArrangeOrder() const override;
};
