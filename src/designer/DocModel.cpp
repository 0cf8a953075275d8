/*
 * Keeps a layout as sections that own their drawing objects, in centimetres, and works out where
 * each object lies on the page in whole points. Section and object setters change the fields;
 * changes reach the window through the document, either as an object change, which also sets
 * Modified, or as a section change. Positions mean different things per section: in a design
 * section Ypos is measured on the page, in a body section it is an offset within a line of the
 * band. Reordering moves owning pointers, so raw pointers to sections and objects stay valid until
 * their owner drops them.
 */
#include "DocModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by every document in the process. 1 to 9 select a translation; other values select the
// base text. Changing it notifies nobody, so a redraw has to come from the caller.
int CurrentLanguage = 0;

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode: half to even
}

bool isOneOf(int kode, std::initializer_list<int> kodes)
{
    return std::find(kodes.begin(), kodes.end(), kode) != kodes.end();
}

// The line height of an object's section in points (0 without a section).
int lineHeightPt(const TSimpleDrawObject &o)
{
    // The height of one line is rounded before it is multiplied, so lines form a regular grid of
    // whole points. A height of 0.5 cm gives 14 points per line.
    return o.SectieObj ? CmToPt(o.SectieObj->LijnHoogteInCM()) : 0;
}

} // namespace

int CmToPt(double cm)
{
    return roundHalfEven(cm * 28.3464);
}

// Rounds to hundredths of a centimetre, so a round trip through points can lose a little: 1 cm
// becomes 28 points, and 28 points become 0.99 cm.
double PtToCm(double pt)
{
    return roundHalfEven(pt * 2.54 / 72 * 100) / 100.0;
}

// Rectangles that merely touch count as overlapping, and so do those without width or height. A
// horizontal line, whose rectangle has height 0, can therefore still be hit.
bool RectsOverlap(const QRectF &a, const QRectF &b)
{
    return a.left() + a.width() >= b.left() && b.left() + b.width() >= a.left() && a.top() + a.height() >= b.top()
        && b.top() + b.height() >= a.top();
}

// H and W hold the wanted size on entry. A changed height wins over a changed width: from 2 high
// by 4 wide, asking for height 3 gives width 6 whatever W was. With an old side of 0 there is no
// ratio, and both values stay as asked.
void KeepAspect(double &H, double &W, double OldH, double OldW)
{
    if (OldH == 0 || OldW == 0)
        return;
    if (H != OldH)
        W = OldW * H / OldH;
    else if (W != OldW)
        H = OldH * W / OldW;
}

// Shrinks one side of the box to the proportions of the image and never enlarges either. A box of
// 10 by 10 for an image 100 high and 200 wide has scales 0.1 and 0.05, so H becomes 5 and W stays
// 10. A pixel size of 0 counts as 1 to avoid dividing by zero.
void FitToImage(double &H, double &W, int ImgH, int ImgW)
{
    const double ih = ImgH == 0 ? 1 : ImgH;
    const double iw = ImgW == 0 ? 1 : ImgW;
    const double sw = W / iw;
    const double sh = H / ih;
    if (sw > sh)
        W = sh * iw;
    else if (sh > sw)
        H = sw * ih;
}

bool IsDesignCode(const QString &code)
{
    static const QStringList design{"DE", "HE", "PH", "FO", "PF", "VV", "AA", "KV"};
    return design.contains(code);
}

const QStringList &ArrangementOrder()
{
    static const QStringList order{"DE", "HE", "BH", "SH", "UH", "BO", "BS", "BK", "BG", "BL", "BC", "UF",
                                   "SF", "BR", "B2", "IN", "BE", "BF", "WH", "WB", "WF", "PF", "FO", "VV"};
    return order;
}

// ---- TSimpleDrawObject ----

TSimpleDrawObject::TSimpleDrawObject(int pKode, TSectie *pSectie) : Kode(pKode), SectieObj(pSectie)
{
    if (pSectie)
        Sectie = pSectie->Sectie;
}

// The code picks the class, and an unknown code gives null, which callers must check. The defaults
// are filled in after construction, when the object already has its final class.
std::unique_ptr<TSimpleDrawObject> TSimpleDrawObject::Make(int pKode, TSectie *pSectie)
{
    std::unique_ptr<TSimpleDrawObject> o;
    switch (pKode) {
    case 1:
    case 12: o = std::make_unique<TVertaaldObject>(pKode, pSectie); break;
    case 2:
    case 7:
    case 8: o = std::make_unique<TTextObj>(pKode, pSectie); break;
    case 3: o = std::make_unique<TBitmapObj>(pKode, pSectie); break;
    case 4: o = std::make_unique<TKaderObj>(pKode, pSectie); break;
    case 5:
    case 10: o = std::make_unique<TTekstVakObj>(pKode, pSectie); break;
    case 6: o = std::make_unique<TLijnObj>(pKode, pSectie); break;
    default: return nullptr;
    }
    o->InitDefaults();
    return o;
}

void TSimpleDrawObject::SetVar1(const QString &v)
{
    if (v == fVar1)
        return;
    fVar1 = v;
    Update(true);
}

void TSimpleDrawObject::SetVar2(const QString &v)
{
    fVar2 = v.trimmed();
    Update(true);
}

// Code 5 may hold a negative height because Edit stores -1 there, and code 6 because a line may
// rise to the right. The setter does not notify; the caller follows with Update.
void TSimpleDrawObject::SetVar3(double v)
{
    fVar3 = (isOneOf(Kode, {4, 10}) && v < 0) ? 0 : v;
}

void TSimpleDrawObject::SetVar4(double v)
{
    fVar4 = (isOneOf(Kode, {4, 5, 6, 10}) && v < 0) ? 0 : v;
}

void TSimpleDrawObject::SetLijn(int v)
{
    const bool body = SectieObj && !SectieObj->IsDesignSectie();
    if (fLijn == 0 && v == 1 && body) {
        const double lh = SectieObj->LijnHoogteInCM();
        int line = lh > 0 ? static_cast<int>(std::trunc(Ypos / lh)) + 1 : 1;
        line = std::max(line, 1);
        if (line > 1)
            Ypos -= lh * (line - 1);
        fLijn = line;
    } else {
        fLijn = v;
    }
    if (SectieObj && fLijn > SectieObj->AantalLijnen())
        SectieObj->SetAantalLijnen(fLijn);
}

// An object outside a section has no document, so nothing is recorded or notified for it. Dragging
// and resizing pass false, which leaves the list of used colours alone.
void TSimpleDrawObject::Update(bool pAddColor)
{
    TDocument *doc = SectieObj ? SectieObj->Document : nullptr;
    if (!doc)
        return;
    if (pAddColor && doc->UsedColors) {
        for (quint32 c : {FntFColor, FntBColor})
            if (!doc->UsedColors->contains(c))
                doc->UsedColors->append(c);
    }
    doc->NotifyChanged(this);
}

int TSimpleDrawObject::TopInPoints() const
{
    if (fLijn > 0)
        return lineHeightPt(*this) * (fLijn - 1) + CmToPt(Ypos);
    return CmToPt(Ypos);
}

QRectF TSimpleDrawObject::Placement() const
{
    QRectF r(CmToPt(Xpos), TopInPoints(), 0, 0);
    if (isOneOf(Kode, {3, 4})) {
        r.setHeight(CmToPt(fVar3));
        r.setWidth(CmToPt(fVar4));
    }
    return r;
}

QString TSimpleDrawObject::Caption() const
{
    return CaptionOf(10);
}

QString TSimpleDrawObject::TreeName() const
{
    return CaptionOf(-1);
}

// A negative length takes the whole text. The codes with a "#" give up one character for it, so
// that the short caption stays within 10 characters.
QString TSimpleDrawObject::CaptionOf(int textLength) const
{
    switch (Kode) {
    case 1:
    case 2:
    case 7:
    case 8: return Var1().left(textLength);
    case 3: return QStringLiteral("Bitmap");
    case 4:
    case 6: return Var1();
    case 5:
    case 10: return QStringLiteral("#") + Var1().left(textLength < 0 ? -1 : textLength - 1);
    case 12:
        return LynNr == 1   ? QStringLiteral("Factuur Omschrijving")
            : LynNr == 2 ? QStringLiteral("Creditnota Omschrijving")
                         : QString();
    default: return QString();
    }
}

// Fields are written directly because the setters would filter or rescale them, or store the text
// under the current language. SectieObj stays as it is although the section's code is copied, so
// the caller must place the object. SetLijn comes last: it may convert the copied Ypos and enlarge
// the section of this object.
void TSimpleDrawObject::Assign(const TSimpleDrawObject &o)
{
    Xpos = o.Xpos;
    Ypos = o.Ypos;
    Kode = o.Kode;
    LynNr = o.LynNr;
    Sectie = o.Sectie;
    fVar1 = o.Var1();
    fVar2 = o.fVar2;
    fVar3 = o.fVar3;
    fVar4 = o.fVar4;
    Var5 = o.Var5;
    Var6 = o.Var6;
    Var7 = o.Var7;
    Var8 = o.Var8;
    Var9 = o.Var9;
    FntName = o.FntName;
    FntSize = o.FntSize;
    FntStyle = o.FntStyle;
    FntFColor = o.FntFColor;
    FntBColor = o.FntBColor;
    SetLijn(o.fLijn);
    Update(true);
}

// The point is in the coordinates of the section. An object bound to a line moves only sideways,
// since its height on the page follows from the line number.
void TSimpleDrawObject::SetLocalPosition(const QPointF &p)
{
    Xpos = PtToCm(p.x());
    if (fLijn == 0)
        Ypos = PtToCm(p.y());
    Update(false);
}

void TSimpleDrawObject::ReadFromRect(const QRectF &r)
{
    const double h = PtToCm(r.height());
    const double w = PtToCm(r.width());
    if (isOneOf(Kode, {3, 4, 5, 6, 10})) {
        Xpos = PtToCm(r.left());
        if (fLijn == 0)
            Ypos = PtToCm(r.top());
        // A line drawn almost straight is made straight: a side of 0.1 cm or less becomes 0.
        if (Kode == 6) {
            SetVar3(h <= 0.1 ? 0 : h);
            SetVar4(w <= 0.1 ? 0 : w);
        } else {
            SetVar3(h);
            SetVar4(w);
        }
    }
    Update(true);
}

void TSimpleDrawObject::Edit(const QPointF &p, const QRectF &control)
{
    const double down = PtToCm(p.y() - control.top());
    const double across = PtToCm(p.x() - control.left());
    if (Kode == 3) {
        double h = down, w = fVar4;
        if (h != fVar3)
            KeepAspect(h, w, fVar3, fVar4);
        double h2 = h, w2 = across;
        if (w2 < w)
            KeepAspect(h2, w2, h, w);
        else
            w2 = w, h2 = h;
        // Written past the setters, which for an image would rescale the other side again.
        fVar3 = h2;
        fVar4 = w2;
    } else if (isOneOf(Kode, {4, 10})) {
        SetVar3(down);
        SetVar4(across);
    } else if (Kode == 5) {
        SetVar3(-1);
        SetVar4(across);
    }
    Update(false);
}

void TSimpleDrawObject::BoxDefaults(const QString &var1)
{
    fVar1 = var1;
    SetVar4(1);
    SetVar3(1);
    Var5 = 1;
    Var6 = 1;
    FntFColor = 0xFF000000u;
    FntBColor = 0xFFFFFFFFu;
    // Far left of the page, so a new object is out of sight until it is given a position.
    Xpos = -100;
    Var7 = 1;
}

bool TSimpleDrawObject::IsTextKind() const
{
    return isOneOf(Kode, {1, 2, 5, 7, 8, 10});
}

// ---- Texts ----

void TTextObj::InitDefaults()
{
    fVar1 = QStringLiteral("Nieuw Item");
    FntSize = 9;
    FntName = QStringLiteral("Arial");
    FntFColor = 0xFF000000u;
    FntBColor = 0xFFFFFFFFu;
    Xpos = -100;
    Var7 = 1;
}

QString TTextObj::ShownText() const
{
    if (Kode == 1)
        return Var1();
    return Var9.trimmed() == QLatin1String("T") ? QStringLiteral("(") + Var1() + QStringLiteral(")")
                                                 : QStringLiteral("#") + Var1();
}

QString TTextObj::Alignment() const
{
    const QString a = fVar2.trimmed();
    if (a == QLatin1String("R") || a == QLatin1String("N"))
        return QStringLiteral("R");
    if (a == QLatin1String("C"))
        return QStringLiteral("C");
    return QStringLiteral("L");
}

// On a line, the box starts at the top of that line and Ypos is ignored. For code 5 the line
// height also replaces fVar3, so the box is always one line high, and 0 high without a section.
QRectF TRectObj::Placement() const
{
    const int top = Lijn() > 0 ? lineHeightPt(*this) * (Lijn() - 1) : CmToPt(Ypos);
    const int height = Kode == 5 ? lineHeightPt(*this) : CmToPt(fVar3);
    return QRectF(CmToPt(Xpos), top, CmToPt(fVar4), height);
}

void TTekstVakObj::InitDefaults()
{
    TTextObj::InitDefaults();
    fVar1 = QStringLiteral("Tekstkader");
    SetVar4(1);
    SetVar3(1);
    Var5 = 1;
    Var6 = 1;
    Var8 = 0;
}

// Relative to the box, not to the page. The single and double margins are rounded separately, so
// the two sides can differ by a point: with Var8 at 0.3 the left margin is 9 and both together are
// 17.
QRectF TTekstVakObj::LabelRect() const
{
    const QRectF box = Placement();
    const int m = CmToPt(Var8);
    const int m2 = CmToPt(2 * Var8);
    return QRectF(m, m, box.width() - m2, box.height() - m2);
}

void TKaderObj::InitDefaults()
{
    BoxDefaults(QStringLiteral("Kader"));
}

// ---- Translated texts ----

TVertaaldObject::TVertaaldObject(int pKode, TSectie *pSectie) : TTextObj(pKode, pSectie) { }

void TVertaaldObject::InitDefaults()
{
    TTextObj::InitDefaults();
}

void TVertaaldObject::Taal(int pValue)
{
    CurrentLanguage = pValue;
}

int TVertaaldObject::CurrentTaal()
{
    return CurrentLanguage;
}

// Counts from 0, while SetVertaling and CurrentTaal count from 1: what SetVertaling(1, v) stores
// is read with Vertaling(0). An index outside the list gives the base text.
QString TVertaaldObject::Vertaling(int pTaal) const
{
    return pTaal >= 0 && pTaal < int(fVertaling.size()) ? fVertaling[pTaal] : fVar1;
}

void TVertaaldObject::SetVertaling(int pTaal, const QString &v)
{
    if (pTaal >= 1 && pTaal <= 9)
        fVertaling[pTaal - 1] = v;
}

bool TVertaaldObject::IsVertaald() const
{
    return std::any_of(fVertaling.begin(), fVertaling.end(), [this](const QString &l) { return l != fVar1; });
}

// Clearing overwrites all translations with the base text. Passing true does nothing, since being
// translated is derived from the texts themselves.
void TVertaaldObject::SetIsVertaald(bool v)
{
    if (!v)
        fVertaling.fill(fVar1);
}

void TVertaaldObject::SetVar1(const QString &v)
{
    const int taal = CurrentLanguage;
    if (taal >= 1 && taal <= 9) {
        fVertaling[taal - 1] = v;
    } else {
        // Translations that are empty or still equal to the old base text follow the new one; real
        // translations stay. With base "Totaal" and lines "Totaal" and "Total", setting "Som"
        // gives "Som" and "Total". The comparison needs the old fVar1, so that is replaced only
        // afterwards.
        for (QString &line : fVertaling)
            if (line == fVar1 || line.isEmpty())
                line = v;
        fVar1 = v;
    }
    Update(true);
}

QString TVertaaldObject::ShownText() const
{
    if (Kode == 12)
        return QString();
    const int taal = CurrentLanguage;
    return taal >= 1 && taal <= 9 ? fVertaling[taal - 1] : fVar1;
}

void TVertaaldObject::Assign(const TSimpleDrawObject &pObj)
{
    TTextObj::Assign(pObj);
    if (auto *t = dynamic_cast<const TVertaaldObject *>(&pObj))
        fVertaling = t->fVertaling;
}

// ---- Images ----

void TBitmapObj::InitDefaults()
{
    BoxDefaults(QStringLiteral("Bitmap"));
}

QRectF TBitmapObj::Placement() const
{
    return TSimpleDrawObject::Placement();
}

// The width follows the height in proportion. Setting 0 makes both sides 0, after which the ratio
// is lost and the next height and width are taken independently.
void TBitmapObj::SetVar3(double v)
{
    double h = v, w = fVar4;
    KeepAspect(h, w, fVar3, fVar4);
    fVar4 = w;
    fVar3 = v;
}

void TBitmapObj::SetVar4(double v)
{
    double h = fVar3, w = v;
    KeepAspect(h, w, fVar3, fVar4);
    fVar3 = h;
    fVar4 = v;
}

void TBitmapObj::ApplyImage(int heightPx, int widthPx, int type)
{
    Var5 = heightPx;
    Var6 = widthPx;
    Var8 = type;
    FitToImage(fVar3, fVar4, heightPx, widthPx);
}

// ---- Lines ----

void TLijnObj::InitDefaults()
{
    fVar1 = QStringLiteral("Lijn");
    SetVar4(1);
    SetVar3(0);
    Xpos = 1;
    Var5 = 1;
    Var6 = 1;
    FntFColor = 0xFF000000u;
    FntBColor = 0xFFFFFFFFu;
    Var7 = 1;
}

QRectF TLijnObj::Placement() const
{
    return QRectF(CmToPt(Xpos), TopInPoints(), CmToPt(fVar4), CmToPt(fVar3));
}

QPointF TLijnObj::StartPoint() const
{
    return Placement().topLeft();
}

QPointF TLijnObj::EndPoint() const
{
    const QRectF r = Placement();
    return QPointF(r.left() + r.width(), r.top() + r.height());
}

// The sign of fVar3 gives the direction: positive falls to the right, negative rises, 0 is
// horizontal. A width under 0.1 cm counts as vertical. Straight lines become one edge of a
// rectangle as thick as the stroke.
TLineShape TLijnObj::Shape() const
{
    const QRectF r = Placement();
    const bool vertical = fVar4 > -0.1 && fVar4 < 0.1;
    const double stroke = std::nearbyint(Var5);
    TLineShape s;
    if (fVar3 > 0) {
        s.rect = r;
        if (vertical) {
            s.type = TLineType::LeftEdge;
            s.rect.setWidth(stroke);
        }
    } else if (fVar3 < 0) {
        const QRectF n = r.normalized();
        // Turned a quarter to the left around the lower-left corner: the diagonal then
        // runs from lower left to upper right.
        s.rect = QRectF(n.left(), n.bottom(), n.height(), n.width());
        s.rotation = -90;
        if (vertical) {
            s.type = TLineType::TopEdge;
            s.rect.setHeight(stroke);
        }
    } else {
        s.rect = QRectF(r.left(), r.top(), r.width(), stroke);
        s.type = TLineType::TopEdge;
    }
    return s;
}

namespace {
QRectF handleAt(const QPointF &centre)
{
    return QRectF(centre - QPointF(2, 2), QSizeF(4, 4));
}
} // namespace

// Besides answering, this remembers which end was hit, and Edit relies on that. The end point is
// tested first, so a line of zero length is grabbed by its end.
bool TLijnObj::Hittest(const QPointF &p)
{
    Draw1 = Draw2 = false;
    if (handleAt(EndPoint()).contains(p)) {
        Draw2 = true;
        return true;
    }
    if (handleAt(StartPoint()).contains(p)) {
        Draw1 = true;
        return true;
    }
    return false;
}

void TLijnObj::Edit(const QPointF &p, const QRectF &)
{
    QPointF start = StartPoint(), end = EndPoint();
    if (Draw1)
        start = p;
    else if (Draw2)
        end = p;
    else
        return;
    // The start must stay the left end, because SetVar4 cuts a negative width to 0. When the
    // dragged end crosses the other, the points swap and so do the flags, so the next mouse move
    // still drags the same end.
    if (start.x() > end.x()) {
        std::swap(start, end);
        const bool oldDraw1 = Draw1;
        Draw2 = oldDraw1;
        Draw1 = !oldDraw1;
    }
    // A line bound to a line of its band keeps its start as an offset within that line.
    const double lineTop = Lijn() > 0 ? lineHeightPt(*this) * (Lijn() - 1) : 0;
    SetVar4(PtToCm(end.x() - start.x()));
    SetVar3(PtToCm(end.y() - start.y()));
    Xpos = PtToCm(start.x());
    Ypos = PtToCm(start.y() - lineTop);
    Update(false);
}

// ---- TSectie ----

TSectie::TSectie(const QString &pSectie, TDocument *pDocument, double pLijnHoogteCm)
    : Sectie(pSectie), Document(pDocument), fLijnHoogte(pLijnHoogteCm)
{
}

TSectie::~TSectie() = default;

void TSectie::SetAantalLijnen(int n)
{
    fAantalLijnen = n;
    if (Document)
        Document->NotifySections();
}

void TSectie::SetLijnHoogteInCM(double v)
{
    fLijnHoogte = v;
    if (Document)
        Document->NotifySections();
}

// Multiplies the rounded line height, so a band matches the lines its objects sit on: 10 lines of
// 0.5 cm are 140 points, not the 142 of 5 cm.
int TSectie::HeightInPoints() const
{
    return CmToPt(fLijnHoogte) * fAantalLijnen;
}

int TSectie::IndexOf(const TSimpleDrawObject *o) const
{
    for (std::size_t i = 0; i < fObjects.size(); ++i)
        if (fObjects[i].get() == o)
            return int(i);
    return -1;
}

// Takes ownership; the returned pointer is only for use. The section is set before SetLijn, which
// needs it to turn Ypos into a line.
TSimpleDrawObject *TSectie::AddControl(std::unique_ptr<TSimpleDrawObject> pObj)
{
    TSimpleDrawObject *o = pObj.get();
    o->SectieObj = this;
    o->Sectie = Sectie;
    if (o->Lijn() == 0 && !IsDesignSectie())
        o->SetLijn(1);
    // A non-zero LynNr is unique within a section, so objects already holding it are destroyed and
    // pointers to them become invalid. This happens before the new object is appended, or it would
    // remove itself. Walking backwards keeps the remaining indexes right while erasing.
    if (o->LynNr != 0) {
        for (std::size_t i = fObjects.size(); i-- > 0;)
            if (fObjects[i]->LynNr == o->LynNr)
                fObjects.erase(fObjects.begin() + std::ptrdiff_t(i));
    }
    fObjects.push_back(std::move(pObj));
    if (o->Lijn() > fAantalLijnen)
        SetAantalLijnen(o->Lijn());
    if (Document)
        Document->NotifySections();
    return o;
}

// Section "AA" refuses removal. The object is destroyed on return, so it still exists while the
// section handler runs, though it is no longer in the list.
bool TSectie::RemoveObject(TSimpleDrawObject *pObj)
{
    if (Sectie == QLatin1String("AA"))
        return false;
    auto taken = Take(pObj);
    if (!taken)
        return false;
    if (Document)
        Document->NotifySections();
    return true;
}

// Hands ownership to the caller and notifies nobody. The object's SectieObj still names this
// section, so whoever places it elsewhere must update it.
std::unique_ptr<TSimpleDrawObject> TSectie::Take(TSimpleDrawObject *pObj)
{
    const int i = IndexOf(pObj);
    if (i < 0)
        return nullptr;
    auto o = std::move(fObjects[std::size_t(i)]);
    fObjects.erase(fObjects.begin() + i);
    return o;
}

TSimpleDrawObject *TSectie::GetItem(int pLynnr) const
{
    for (const auto &o : fObjects)
        if (o->LynNr == pLynnr)
            return o.get();
    return nullptr;
}

// The index counts in the list without o, and values outside it are pulled to the nearest end.
void TSectie::MoveTo(TSimpleDrawObject *o, int index)
{
    auto taken = Take(o);
    if (!taken)
        return;
    index = std::clamp(index, 0, int(fObjects.size()));
    fObjects.insert(fObjects.begin() + index, std::move(taken));
    if (Document)
        Document->NotifySections();
}

void TSectie::MoveToFront(TSimpleDrawObject *o)
{
    MoveTo(o, int(fObjects.size()));
}

void TSectie::MoveToBack(TSimpleDrawObject *o)
{
    MoveTo(o, 0);
}

// ---- TDocument ----

TDocument::TDocument(double pBodyStart, double pBodyStart2, double pBottomMarge, const QString &pLayout,
                     const QString &pSize)
{
    SetBodyStart(pBodyStart);
    SetBodyStart2(pBodyStart2);
    SetBottomMarge(pBottomMarge);
    SetPaperSize(pSize);
    SetLayout(pLayout);
}

TDocument::~TDocument()
{
    // The handlers are dropped first, so nothing can call back into the window while the sections
    // are being destroyed.
    ActiveSections.clear();
    OnObjectChanged = nullptr;
    OnSectionsChanged = nullptr;
}

TDrawList TDocument::Objects() const
{
    TDrawList all;
    for (const auto &s : AllSections)
        for (const auto &o : s->Objects())
            all.append(o.get());
    return all;
}

TSectie *TDocument::ActieveSectie() const
{
    return CurrentSectie.isEmpty() ? nullptr : Findlist(CurrentSectie);
}

void TDocument::SetBodyStart(double v)
{
    fBodyStart = v;
    NotifySections();
}

void TDocument::SetBottomMarge(double v)
{
    fBottomMarge = v;
    NotifySections();
}

// An unknown name is stored, but the page size stays as it was. The sides are assigned according
// to the current layout; SetLayout later only swaps them when the layout really changes.
void TDocument::SetPaperSize(const QString &v)
{
    fPaperSize = v;
    struct Paper {
        const char *name;
        int longSide, shortSide;
    };
    static const Paper papers[] = {{"A4", 845, 595}, {"A5", 595, 419}, {"A6", 419, 295}};
    for (const Paper &p : papers) {
        if (v == QLatin1String(p.name)) {
            const bool portrait = fLayout == QLatin1String("P");
            fPageH = portrait ? p.longSide : p.shortSide;
            fPageW = portrait ? p.shortSide : p.longSide;
        }
    }
    NotifySections();
}

void TDocument::SetLayout(const QString &v)
{
    if (v == fLayout)
        return;
    fLayout = v;
    std::swap(fPageW, fPageH);
    NotifySections();
}

bool TDocument::HasSectionItem(const QString &code) const
{
    const auto items = SectionItems();
    return std::any_of(items.begin(), items.end(), [&](const TSectionItem &i) { return i.code == code; });
}

// Null when this kind of document does not offer the code. An existing section with the same code
// is not looked for; FindOrAdd does that.
TSectie *TDocument::AddSectie(const QString &pSectie)
{
    if (!HasSectionItem(pSectie))
        return nullptr;
    AllSections.push_back(std::make_unique<TSectie>(pSectie, this, 0.5));
    TSectie *s = AllSections.back().get();
    ArrangeSections();
    return s;
}

TSectie *TDocument::Findlist(const QString &pSectie) const
{
    for (const auto &s : AllSections)
        if (s->Sectie == pSectie)
            return s.get();
    return nullptr;
}

TSectie *TDocument::FindOrAdd(const QString &pSectie)
{
    TSectie *s = Findlist(pSectie);
    return s ? s : AddSectie(pSectie);
}

TSimpleDrawObject *TDocument::GetItem(const QString &pSectie, int pLynnr) const
{
    TSectie *s = Findlist(pSectie);
    return s ? s->GetItem(pLynnr) : nullptr;
}

// The code is kept even when the section does not exist; then no section is active and the handler
// receives null.
void TDocument::SetSection(const QString &pSectie)
{
    CurrentSectie = pSectie;
    ActiveSections.clear();
    for (const auto &s : AllSections)
        s->Active = false;
    if (TSectie *s = Findlist(pSectie)) {
        s->Active = true;
        ActiveSections.append(s);
    }
    ArrangeSections();
    if (OnSectieChange)
        OnSectieChange(ActieveSectie());
}

void TDocument::ShowAllSections()
{
    ActiveSections.clear();
    CurrentSectie.clear();
    for (const auto &s : AllSections) {
        s->Active = true;
        ActiveSections.append(s.get());
    }
    ArrangeSections();
}

// Sections named in the order move to the front one by one, and the others end up behind them in
// their old order. From AA, BO, HE, placing HE gives HE, AA, BO, and placing BO gives HE, BO, AA.
// The band tops are recalculated afterwards because they depend on this sequence.
void TDocument::ArrangeSections()
{
    std::size_t k = 0;
    for (const QString &code : ArrangeOrder()) {
        auto it = std::find_if(AllSections.begin(), AllSections.end(),
                               [&](const auto &s) { return s->Sectie == code; });
        if (it == AllSections.end())
            continue;
        const std::size_t at = std::size_t(it - AllSections.begin());
        if (at != k) {
            auto s = std::move(AllSections[at]);
            AllSections.erase(AllSections.begin() + std::ptrdiff_t(at));
            AllSections.insert(AllSections.begin() + std::ptrdiff_t(k), std::move(s));
        }
        ++k;
    }
    // Body bands stack from the top of the body in list order.
    double y = 0;
    for (const auto &s : AllSections) {
        if (s->IsDesignSectie())
            continue;
        s->Top = y;
        y += s->HeightInPoints();
    }
    NotifySections();
}

// Only moves ownership, to the end of the target's list: position, line and Modified are left to
// the caller. The target section is created when the document allows its code.
bool TDocument::MoveToSection(TSimpleDrawObject *pObj, const QString &pSectie)
{
    TSectie *old = Findlist(pObj->Sectie);
    if (!old)
        return false;
    TSectie *target = FindOrAdd(pSectie);
    if (!target)
        return false;
    auto taken = old->Take(pObj);
    if (!taken)
        return false;
    taken->Sectie = pSectie;
    taken->SectieObj = target;
    target->fObjects.push_back(std::move(taken));
    return true;
}

bool TDocument::MoveKeepingPlace(TSimpleDrawObject *o, const QString &pSectie)
{
    // The dossier's settings live in "AA": none leaves it, no object joins it.
    if (o->Sectie == QLatin1String("AA") || pSectie == QLatin1String("AA"))
        return false;
    TSectie *s = Findlist(o->Sectie);
    if (!s)
        return false;
    // Read before the move, because afterwards the object belongs to the target.
    const bool fromDesign = s->IsDesignSectie();
    if (!MoveToSection(o, pSectie))
        return false;
    // A design position is on the page, a body one on a line of its band.
    const bool toDesign = o->SectieObj->IsDesignSectie();
    if (fromDesign && !toDesign) {
        o->Ypos = 0;
        o->SetLijn(1);
    } else if (!fromDesign && toDesign) {
        o->SetLijn(0);
    }
    o->Update(true);
    return true;
}

// The section is created and shown even when no object moves. Objects that may not move are
// skipped without stopping the others.
void TDocument::ChangeSectie(const TDrawList &pItems, const QString &pSectie)
{
    if (!FindOrAdd(pSectie))
        return;
    for (TSimpleDrawObject *o : pItems)
        if (o->Sectie != pSectie)
            MoveKeepingPlace(o, pSectie);
    SetSection(pSectie);
}

// A pBefore outside the target section is refused before anything moves. Without pBefore, an
// object from elsewhere joins the end and one already there keeps its place. Reordering within
// "AA" is possible, since only a change of section is barred.
bool TDocument::DropObject(TSimpleDrawObject *pObj, const QString &pSectie, const TSimpleDrawObject *pBefore)
{
    if (!pObj || pObj == pBefore || (pBefore && pBefore->Sectie != pSectie))
        return false;
    if (pObj->Sectie != pSectie && !MoveKeepingPlace(pObj, pSectie))
        return false;
    TSectie *target = pObj->SectieObj;
    if (pBefore) {
        target->MoveTo(pObj, target->IndexOf(pBefore));
        // MoveTo reports only a section change; this call marks the document as modified.
        NotifyChanged(pObj);
    }
    SetSection(pSectie);
    return true;
}

bool TDocument::DeleteObject(TSimpleDrawObject *pObj)
{
    TSectie *s = Findlist(pObj->Sectie);
    return s && s->RemoveObject(pObj);
}

QPointF TDocument::SectionOrigin(const TSectie *s) const
{
    if (!s || s->IsDesignSectie())
        return QPointF(0, 0);
    return QPointF(0, BodyTop() + s->Top);
}

void TDocument::NotifyChanged(TSimpleDrawObject *o)
{
    Modified = true;
    if (OnObjectChanged)
        OnObjectChanged(o);
}

void TDocument::NotifySections()
{
    if (OnSectionsChanged)
        OnSectionsChanged();
}

QString TDocument::SettingsText(int lynnr) const
{
    auto *t = dynamic_cast<TVertaaldObject *>(GetItem(QStringLiteral("AA"), lynnr));
    if (!t)
        return QString();
    const int taal = TVertaaldObject::CurrentTaal();
    // The language counts from 1 and Vertaling from 0, hence the subtraction.
    return taal >= 1 && taal <= 9 ? t->Vertaling(taal - 1) : t->Var1();
}

void TDocument::SetSettingsText(int lynnr, const QString &v)
{
    auto *t = dynamic_cast<TVertaaldObject *>(GetItem(QStringLiteral("AA"), lynnr));
    if (!t)
        return;
    const int taal = TVertaaldObject::CurrentTaal();
    // Only the base text is mirrored in the document's own fields: number 1 in the first, other
    // numbers in the second. Without a translatable object in "AA" nothing is stored at all.
    if (taal < 1 || taal > 9)
        (lynnr == 1 ? fFactuurOms : fCredietNotaOms) = v;
    t->SetVar1(v);
}

// ---- TRappelDoc ----

TRappelDoc::TRappelDoc() : TDocument(5, 5, 5, QStringLiteral("P"), QStringLiteral("A4")) { }

QList<TSectionItem> TRappelDoc::SectionItems() const
{
    return {{"DE", "Design"},           {"HE", "Header"},           {"PH", "Pagina Header"},
            {"BH", "Body : Header"},    {"BO", "Body : Document"},  {"BD", "Body : Detail"},
            {"BT", "Body : Totaal"},    {"BF", "Body : Footer"},    {"PF", "Pagina Footer"},
            {"FO", "Footer"},           {"AA", "Instellingen"}};
}

QStringList TRappelDoc::ArrangeOrder() const
{
    // The reminder's detail and total bands lie between the document band and the footer.
    QStringList order = ArrangementOrder();
    // Both go directly behind "BO", so the one inserted last comes first: BO, BD, BT.
    order.insert(order.indexOf(QStringLiteral("BO")) + 1, QStringLiteral("BT"));
    order.insert(order.indexOf(QStringLiteral("BO")) + 1, QStringLiteral("BD"));
    return order;
}
