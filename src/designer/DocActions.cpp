// The named actions of the layout designer: document commands and object edits.
#include "DocGenerator.h"
#include "MiscFunctions.h"

#include "MessageBox.h"
#include "Presenter.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

bool kodeIn(int kode, std::initializer_list<int> kodes)
{
    return std::find(kodes.begin(), kodes.end(), kode) != kodes.end();
}

bool isFramedKind(int kode)
{
    return kodeIn(kode, {3, 4, 5, 10});
}

// These lists decide, by Kode, which objects a property applies to. The predicates in
// CreateActions copy only the initializer_list, not its numbers, so a list passed to them must
// live as long as the program, as these do.
const std::initializer_list<int> kTextKinds{1, 2, 5, 7, 8, 10};
// Consulted only when several objects are selected; a single object can be moved whatever its
// kind.
const std::initializer_list<int> kMovable{1, 2, 3, 4, 5, 7, 8, 10};
const std::initializer_list<int> kSized{3, 4, 5, 6, 10};
const std::initializer_list<int> kStroked{4, 5, 6, 10};
// Two forms of one box: VarHoogte turns a 10 into a 5 and back.
const std::initializer_list<int> kBoxes{5, 10};
const std::initializer_list<int> kColoured{1, 2, 3, 4, 5, 6, 7, 8, 10};
const std::initializer_list<int> kTextBearing{1, 2, 3, 4, 5, 6, 7, 8, 10, 12};
const std::initializer_list<int> kDocumentText{2, 5, 10};

// A numeric value of an edit, spin box or slider sender; false for another sender.
bool numberOf(QObject *sender, double &v)
{
    if (auto *d = qobject_cast<QDoubleSpinBox *>(sender))
        return v = d->value(), true;
    if (auto *s = qobject_cast<QSpinBox *>(sender))
        return v = s->value(), true;
    if (auto *e = qobject_cast<QLineEdit *>(sender)) {
        // An empty or unreadable edit counts as no number, so clearing a field leaves the property
        // as it was instead of setting it to 0.
        const std::optional<double> typed = e->text().trimmed().isEmpty() ? std::nullopt : ReadAmount(e->text());
        v = typed.value_or(0.0);
        return typed.has_value();
    }
    return false;
}

} // namespace

// Fills the action list: each entry couples a name to a handler, which gets the control that
// triggered it, and to a condition for its use. Many handlers use ActivePage() without testing it,
// so they may run only while their condition holds. A sender of the wrong type is ignored.
void TDocGenerator::CreateActions()
{
    const auto always = [] { return true; };
    const auto hasDoc = [this] { return ActivePage() != nullptr; };
    const auto hasModel = [this] { return ActivePage() && ActivePage()->HeeftModel(); };
    const auto single = [this](std::initializer_list<int> kinds) {
        return [this, kinds] { return ActiveObject() && kodeIn(ActiveObject()->Kode, kinds); };
    };
    // One fitting object in the selection is enough, so handlers under this condition must test
    // the kind of each object again.
    const auto anyOf = [this](std::initializer_list<int> kinds) {
        return [this, kinds] {
            return std::any_of(ActiveObjects.begin(), ActiveObjects.end(),
                               [kinds](TSimpleDrawObject *o) { return kodeIn(o->Kode, kinds); });
        };
    };
    const auto selected = [this] { return !ActiveObjects.isEmpty(); };
    auto &L = MyActionList;

    // Document and page.
    L.AddAction("NieuwDoc", [this](QObject *) { NewDocument(); }, always);
    L.AddAction("LoadDoc", [this](QObject *s) { OpenDocument(s); }, always);
    L.AddAction("ChangeDoc", [this](QObject *s) {
        if (auto *tabs = qobject_cast<QTabWidget *>(s))
            ChangeDoc(tabs->currentIndex());
    }, always);
    L.AddAction("Opslaan", [this](QObject *) { SaveDocument(CDSrgd); }, hasModel);
    L.AddAction("Opslaan Als", [this](QObject *s) { SaveDocumentAs(s); }, hasDoc);
    L.AddAction("CloseDoc", [this](QObject *) { CloseDoc(); }, hasDoc);
    L.AddAction("ImportXML", [this](QObject *) {
        const QString file = ksb::ui::Presenter::instance().openFileName(PageControl, QString(),
                                                                           QStringLiteral("Layout bestand (*.xml)"));
        if (file.isEmpty())
            return;
        // The result is the error text; an empty one means the import succeeded.
        const QString error = ImportXmlFile(file);
        if (!error.isEmpty())
            MsgError(0, {}, QStringLiteral("Het importeren is gestopt.\r\r") + error, PageControl);
    }, always);
    L.AddAction("ExportXML", [this](QObject *) {
        TDocument *d = ActivePage();
        if (!d)
            return;
        const QString file = ksb::ui::Presenter::instance().saveFileName(
            PageControl, QString(), QStringLiteral("Layout bestand (*.xml)"), d->Titel() + QStringLiteral(".xml"));
        if (!file.isEmpty() && !ExportXmlFile(file))
            MsgError(0, {}, QStringLiteral("Kan het bestand %1 niet schrijven.").arg(file), PageControl);
    }, hasModel);
    L.AddAction("ToggleSectie", [this](QObject *) {
        TDocument *d = ActivePage();
        TSectie *s = d ? d->ActieveSectie() : nullptr;
        if (!s)
            return;
        // removeAll both tests and changes: a count above zero means the section was active and
        // has just been taken out. The list and the section's own flag have to change together.
        if (d->ActiveSections.removeAll(s) > 0) {
            s->Active = false;
        } else {
            d->ActiveSections.append(s);
            s->Active = true;
        }
        m_active->Changed();
    }, [this] { return ActivePage() && ActivePage()->ActieveSectie(); });
    L.AddAction("Zoom", [this](QObject *s) {
        // The slider works in percent, so 150 sets a scale of 1.5.
        if (auto *slider = qobject_cast<QSlider *>(s); slider && m_active)
            m_active->SetSchaal(slider->value() / 100.0);
    }, hasDoc);
    L.AddAction("PaperSize", [this](QObject *s) {
        if (auto *c = qobject_cast<QComboBox *>(s); c && c->currentIndex() >= 0)
            ActivePage()->SetPaperSize(c->currentText());
    }, hasDoc);
    L.AddAction("PageLayout", [this](QObject *s) {
        if (auto *c = qobject_cast<QComboBox *>(s)) {
            if (c->currentIndex() == 0)
                ActivePage()->SetLayout(QStringLiteral("P"));
            else if (c->currentIndex() == 1)
                ActivePage()->SetLayout(QStringLiteral("L"));
        }
    }, hasDoc);
    // One handler serves the three distances; each registration captures its own name, and the
    // sections are arranged again after the change.
    for (const char *name : {"BodyStart", "BodyStart2", "BottomMarge"}) {
        const QString n = QLatin1String(name);
        L.AddAction(n, [this, n](QObject *s) {
            double v = 0;
            if (!numberOf(s, v))
                return;
            TDocument *d = ActivePage();
            if (n == QLatin1String("BodyStart"))
                d->SetBodyStart(v);
            else if (n == QLatin1String("BodyStart2"))
                d->SetBodyStart2(v);
            else
                d->SetBottomMarge(v);
            d->ArrangeSections();
        }, hasDoc);
    }
    L.AddAction("FactuurOms", [this](QObject *s) {
        if (auto *e = qobject_cast<QLineEdit *>(s))
            ActivePage()->SetFactuurOms(e->text());
    }, hasDoc);
    L.AddAction("CredietnotaOms", [this](QObject *s) {
        if (auto *e = qobject_cast<QLineEdit *>(s))
            ActivePage()->SetCredietNotaOms(e->text());
    }, hasDoc);
    L.AddAction("Taal", [this](QObject *s) {
        if (auto *c = qobject_cast<QComboBox *>(s)) {
            // The language is set on the class, not on a document, so every open page is told to
            // redraw, not just the active one.
            TVertaaldObject::Taal(c->currentIndex());
            for (const auto &v : PageList)
                v->Changed();
            if (TDocument *d = ActivePage())
                emit ChangeActiveDocument(d);
        }
    }, always);

    // Objects.
    const auto notDrawing = [this] {
        TDocument *d = ActivePage();
        return d && !d->IsDrawing && !d->IsEditing;
    };
    L.AddAction("DeleteItems", [this](QObject *) { DeleteItems(); },
                [this] { return !ActiveObjects.isEmpty() && ActivePage() && !ActivePage()->CurrentSectie.isEmpty(); });
    // Adding is blocked in section AA, and while another object is still being drawn or edited.
    L.AddAction("Toevoegen", [this](QObject *s) { Toevoegen(s); }, [this] {
        TDocument *d = ActivePage();
        return d && !d->CurrentSectie.isEmpty() && d->CurrentSectie != QLatin1String("AA") && !d->IsDrawing
            && !d->IsEditing;
    });
    // Replaces the copy list with separate objects that belong to no section, so later edits or
    // deletion of the originals do not touch them. Copying with nothing selected empties the list.
    L.AddAction("Copy", [this](QObject *) {
        Copylist.clear();
        for (TSimpleDrawObject *o : ActiveObjects) {
            auto copy = TSimpleDrawObject::Make(o->Kode, nullptr);
            if (!copy)
                continue;
            copy->Assign(*o);
            Copylist.push_back(std::move(copy));
        }
        // Paste depends on the copy list being filled, so its state has to be looked at again.
        UpdateActions();
    }, always);
    L.AddAction("Paste", [this](QObject *) { Paste(); }, [this, notDrawing] { return notDrawing() && !Copylist.empty(); });
    // Takes the objects of the active sections only, not of the whole document.
    L.AddAction("SelectAll", [this](QObject *) {
        ClearSelection();
        for (TSectie *s : ActivePage()->ActiveSections)
            for (const auto &o : s->Objects())
                SelectObject(o.get());
        UpdateActions();
    }, hasDoc);
    L.AddAction("SelectSectie", [this](QObject *) {
        ClearSelection();
        if (TSectie *s = ActivePage()->ActieveSectie())
            for (const auto &o : s->Objects())
                SelectObject(o.get());
        UpdateActions();
    }, [this] { return ActivePage() && ActivePage()->ActieveSectie(); });
    L.AddAction("AlignHorizontaal", [this](QObject *) { Align(true); }, always);
    L.AddAction("AlignVerticaal", [this](QObject *) { Align(false); }, always);
    L.AddAction("ToFront", [this](QObject *) {
        if (TSimpleDrawObject *o = ActiveObject(); o && o->SectieObj)
            o->SectieObj->MoveToFront(o);
    }, [this] { return ActiveObject() != nullptr; });
    L.AddAction("ToBack", [this](QObject *) {
        if (TSimpleDrawObject *o = ActiveObject(); o && o->SectieObj)
            o->SectieObj->MoveToBack(o);
    }, [this] { return ActiveObject() != nullptr; });
    L.AddAction("ChangeSectie", [this](QObject *s) { ChangeSectieAction(s); }, always);

    // Properties of the selected objects.
    L.AddAction("lijn", [this](QObject *s) {
        double v = 0;
        if (!numberOf(s, v))
            return;
        for (TSimpleDrawObject *o : ActiveObjects) {
            // Rounds to a whole number; in the default rounding mode halves go to the even side,
            // so 2.5 becomes 2.
            o->SetLijn(int(std::nearbyint(v)));
            o->Update(false);
        }
    }, selected);
    // Registers XPos and YPos with one handler; x is captured by value, so each keeps its own
    // axis.
    for (const bool x : {true, false}) {
        L.AddAction(x ? "XPos" : "YPos", [this, x](QObject *s) {
            double v = 0;
            if (!numberOf(s, v))
                return;
            for (TSimpleDrawObject *o : ActiveObjects) {
                // In a mixed selection, kinds that cannot be moved along are left where they are.
                if (ActiveObjects.size() > 1 && !kodeIn(o->Kode, kMovable))
                    continue;
                (x ? o->Xpos : o->Ypos) = v;
                o->Update(false);
            }
            // The edit frame is shown anew, since it would otherwise stay at the old position.
            if (TSimpleDrawObject *o = ActiveObject(); o && m_editFrame)
                ShowEditFrame(o);
        }, selected);
    }
    L.AddAction("Breedte", [this](QObject *s) {
        double v = 0;
        TSimpleDrawObject *o = ActiveObject();
        if (!o || !numberOf(s, v))
            return;
        o->SetVar4(v);
        o->Update(true);
        if (m_editFrame)
            ShowEditFrame(o);
        emit ChangeActiveObject();
    }, single(kSized));
    L.AddAction("Hoogte", [this](QObject *s) {
        double v = 0;
        TSimpleDrawObject *o = ActiveObject();
        if (!o || !numberOf(s, v))
            return;
        // Kind 5 keeps -1 in place of a height, so a number typed for it is dropped.
        o->SetVar3(o->Kode == 5 ? -1 : v);
        o->Update(true);
        if (m_editFrame)
            ShowEditFrame(o);
        emit ChangeActiveObject();
    }, single(kSized));
    L.AddAction("MarginX", [this](QObject *s) {
        double v = 0;
        if (TSimpleDrawObject *o = ActiveObject(); o && numberOf(s, v)) {
            o->Var8 = v;
            o->Update(true);
        }
    }, single(kBoxes));
    // Switches the kind of the object itself, which keeps its text, colours and place. Unticking
    // has an effect only on a kind 5, so a kind 10 keeps the height it had.
    L.AddAction("VarHoogte", [this](QObject *s) {
        auto *c = qobject_cast<QCheckBox *>(s);
        TSimpleDrawObject *o = ActiveObject();
        if (!c || !o)
            return;
        if (c->isChecked()) {
            o->Kode = 5;
            o->SetVar3(-1);
        } else if (o->Kode == 5) {
            o->Kode = 10;
            // The -1 left from kind 5 is no usable height, so the box starts at the line height of
            // its section.
            if (o->Var3() <= 0 && o->SectieObj)
                o->SetVar3(o->SectieObj->LijnHoogteInCM());
        }
        o->Update(true);
    }, single(kBoxes));
    auto &var1 = L.AddAction("Var1", [this](QObject *s) {
        TSimpleDrawObject *o = ActiveObject();
        if (!o)
            return;
        if (auto *e = qobject_cast<QLineEdit *>(s))
            o->SetVar1(e->text());
        else if (auto *c = qobject_cast<QComboBox *>(s))
            o->SetVar1(c->currentIndex() >= 0 ? c->currentText() : QString());
        else
            return;
        emit ChangeActiveObject();
    }, single(kTextBearing));
    var1.QuickEdit = true;
    // The position in the combo box picks the letter, so the order of its items must match this
    // array: index 0 stores L, index 3 stores C.
    L.AddAction("Var2", [this](QObject *s) {
        auto *c = qobject_cast<QComboBox *>(s);
        static const char *const codes[] = {"L", "R", "N", "C"};
        if (!c || c->currentIndex() < 0 || c->currentIndex() > 3)
            return;
        for (TSimpleDrawObject *o : ActiveObjects)
            if (kodeIn(o->Kode, kTextKinds))
                o->SetVar2(QLatin1String(codes[c->currentIndex()]));
    }, anyOf(kTextKinds));
    L.AddAction("Var7", [this](QObject *s) {
        if (auto *c = qobject_cast<QCheckBox *>(s); c && ActiveObject()) {
            // Stored the other way round: ticked is 0, unticked is 1.
            ActiveObject()->Var7 = c->isChecked() ? 0 : 1;
            ActiveObject()->Update(true);
        }
    }, single(kColoured));
    L.AddAction("Var9", [this](QObject *s) {
        if (auto *c = qobject_cast<QCheckBox *>(s); c && ActiveObject()) {
            ActiveObject()->Var9 = c->isChecked() ? QStringLiteral("T") : QString();
            ActiveObject()->Update(true);
        }
    }, single(kDocumentText));
    // Looks at the class of the object instead of its Kode, because the translation setters exist
    // only on TVertaaldObject.
    const auto translated = [this] { return dynamic_cast<TVertaaldObject *>(ActiveObject()) != nullptr; };
    L.AddAction("IsVertaald", [this](QObject *s) {
        auto *c = qobject_cast<QCheckBox *>(s);
        if (auto *t = dynamic_cast<TVertaaldObject *>(ActiveObject()); t && c) {
            t->SetIsVertaald(c->isChecked());
            t->Update(true);
        }
    }, translated);
    // Makes the actions Vertaling2 up to and including Vertaling10; n is captured by value, so
    // each one writes its own translation.
    for (int n = 2; n <= 10; ++n) {
        auto &a = L.AddAction(QStringLiteral("Vertaling%1").arg(n), [this, n](QObject *s) {
            auto *e = qobject_cast<QLineEdit *>(s);
            if (auto *t = dynamic_cast<TVertaaldObject *>(ActiveObject()); t && e) {
                t->SetVertalingN(n, e->text());
                t->Update(true);
            }
        }, translated);
        a.QuickEdit = true;
    }
    L.AddAction("FColor", [this](QObject *s) { ApplyColor(s, true); }, single(kColoured));
    L.AddAction("BColor", [this](QObject *s) { ApplyColor(s, false); }, single(kColoured));
    L.AddAction("FontSize", [this](QObject *s) {
        double v = 0;
        if (!numberOf(s, v))
            return;
        for (TSimpleDrawObject *o : ActiveObjects)
            if (kodeIn(o->Kode, kTextKinds)) {
                o->FntSize = int(std::nearbyint(v));
                o->Update(true);
            }
    }, anyOf(kTextKinds));
    L.AddAction("Font", [this](QObject *s) {
        auto *c = qobject_cast<QComboBox *>(s);
        if (!c || c->currentIndex() < 0)
            return;
        for (TSimpleDrawObject *o : ActiveObjects)
            if (kodeIn(o->Kode, kTextKinds)) {
                o->FntName = c->currentText();
                o->Update(true);
            }
    }, anyOf(kTextKinds));
    L.AddAction("FontStyle", [this](QObject *s) {
        auto *b = qobject_cast<QAbstractButton *>(s);
        if (!b)
            return;
        static const QStringList names{"B", "I", "U", "S"};
        static const QStringList long_{"Bold", "Italic", "Underline", "Strike Out"};
        int index = names.indexOf(b->text());
        if (index < 0)
            index = long_.indexOf(b->text());
        if (index < 0)
            return;
        const int bit = 1 << index;
        for (TSimpleDrawObject *o : ActiveObjects)
            if (kodeIn(o->Kode, kTextKinds)) {
                // Only the one bit changes: style 5, bold with underline, becomes 1 when U is
                // switched off.
                o->FntStyle = b->isChecked() ? (o->FntStyle | bit) : (o->FntStyle & ~bit);
                o->Update(true);
            }
    }, anyOf(kTextKinds));
    L.AddAction("LineSize", [this](QObject *s) {
        double v = 0;
        if (TSimpleDrawObject *o = ActiveObject(); o && numberOf(s, v)) {
            o->Var5 = std::nearbyint(v);
            o->Update(true);
        }
    }, single(kStroked));
    L.AddAction("LineStyle", [this](QObject *s) {
        if (auto *c = qobject_cast<QComboBox *>(s); c && ActiveObject()) {
            ActiveObject()->Var6 = c->currentIndex();
            ActiveObject()->Update(true);
        }
    }, single(kStroked));
}

// Starts the drawing of a new object. It is not added to the section here but held in DummyObject,
// selected, with IsDrawing set; that flag also disables Toevoegen and Paste meanwhile.
void TDocGenerator::Toevoegen(QObject *sender)
{
    TDocument *d = ActivePage();
    auto *button = qobject_cast<QAbstractButton *>(sender);
    if (!d || !button)
        return;
    // The current section may have no objects yet and so not exist; it is then created, and made
    // active if no other section is.
    TSectie *s = d->ActieveSectie();
    if (!s)
        s = d->AddSectie(d->CurrentSectie);
    if (!s)
        return;
    if (d->ActiveSections.isEmpty())
        d->SetSection(s->Sectie);
    // Translates the button's Tag to a kind: 2 gives 10 and 5 gives 3. A button without the
    // property reads as 0 and gives kind 1.
    static const int kodes[] = {1, 2, 10, 4, 6, 3};
    const int tag = button->property("Tag").toInt();
    if (tag < 0 || tag > 5)
        return;
    auto o = TSimpleDrawObject::Make(kodes[tag], s);
    o->FntFColor = FFColor;
    o->FntBColor = FBcolor;
    if (o->Kode == 4)
        ++d->AantalKaders;
    if (o->Kode == 6)
        ++d->AantalLijnen;
    // Must come before DummyObject is replaced: the selection holds plain pointers, and the
    // assignment destroys the previous object.
    ClearSelection();
    DummyObject = std::move(o);
    d->IsDrawing = true;
    SelectObject(DummyObject.get());
    if (isFramedKind(DummyObject->Kode))
        ShowEditFrame(DummyObject.get());
    emit ChangeActiveObject();
    UpdateActions();
}

// Places new copies and selects them. The copy list itself is left intact, so the same objects can
// be pasted again.
void TDocGenerator::Paste()
{
    TDocument *d = ActivePage();
    if (!d)
        return;
    ClearSelection();
    for (const auto &source : Copylist) {
        // Each copy goes to the section it came from, not to the current one; in another document
        // that section is added when needed.
        TSectie *s = d->FindOrAdd(source->Sectie);
        if (!s)
            continue;
        auto copy = TSimpleDrawObject::Make(source->Kode, s);
        // Objects of kind 12 can be copied but are not pasted.
        if (!copy || source->Kode == 12)
            continue;
        copy->Assign(*source);
        // Assign took over the number of the source, which the new object must not keep.
        copy->LynNr = 0;
        // AddControl takes ownership and returns the plain pointer that the selection needs.
        SelectObject(s->AddControl(std::move(copy)));
    }
    emit ChangeActiveObject();
    UpdateActions();
}

// Empties the selection while deleting, from the back, so that removing an entry does not shift
// those still to come.
void TDocGenerator::DeleteItems()
{
    TDocument *d = ActivePage();
    m_editFrame = false;
    for (auto i = ActiveObjects.size(); i-- > 0;) {
        TSimpleDrawObject *o = ActiveObjects[i];
        // Taken out of the selection before the deletion, so the list does not hold a pointer to a
        // destroyed object.
        ActiveObjects.removeAt(i);
        // Cleared first because an object that DeleteObject keeps would otherwise stay marked as
        // selected.
        o->Selected = false;
        d->DeleteObject(o); // the settings section keeps its objects
    }
    ClearSelection();
}

// The first selected object is the reference and stays put. Horizontal makes Xpos equal, so
// objects at 2, 5 and 7 all end up at 2; otherwise Ypos is made equal.
void TDocGenerator::Align(bool horizontal)
{
    if (ActiveObjects.isEmpty())
        return;
    const TSimpleDrawObject *first = ActiveObjects[0];
    for (TSimpleDrawObject *o : ActiveObjects) {
        if (horizontal)
            o->Xpos = first->Xpos;
        else
            o->Ypos = first->Ypos;
        o->Update(false);
    }
}

void TDocGenerator::ChangeSectieAction(QObject *sender)
{
    TDocument *d = ActivePage();
    if (!d || !sender)
        return;
    const QString name = sender->objectName();
    // The prefix is 11 characters long, so pm_ChangeToXX yields XX. A sender with another name
    // yields an empty code.
    const QString code = name.startsWith(QLatin1String("pm_ChangeTo")) ? name.mid(11) : QString();
    d->ChangeSectie(ActiveObjects, code);
    ClearSelection();
}

// Sets the foreground or background colour of the active object and remembers it as the default
// that Toevoegen gives to new objects. A sender that supplies no colour applies the remembered
// one.
void TDocGenerator::ApplyColor(QObject *sender, bool foreground)
{
    TSimpleDrawObject *o = ActiveObject();
    if (!o)
        return;
    // References let one body serve both colours; writing to them changes the members directly.
    quint32 &engineColour = foreground ? FFColor : FBcolor;
    quint32 &objectColour = foreground ? o->FntFColor : o->FntBColor;
    // The colour frame has an alpha slider, so its value is taken whole and returns before the
    // step below that makes colours opaque.
    if (sender && sender == ColorFrame && ColorFrameColor) {
        engineColour = ColorFrameColor();
        objectColour = engineColour;
        o->Update(false);
        return;
    }
    if (auto *c = qobject_cast<QComboBox *>(sender); c && c->currentData().isValid()) {
        engineColour = c->currentData().toUInt();
    } else if (auto *a = qobject_cast<QAction *>(sender)) {
        bool ok = false;
        // Strips the mnemonic mark and the hash before reading the text as hexadecimal: &#FF8000
        // becomes FF8000. Text that is no number leaves the remembered colour in place.
        const quint32 v = a->text().remove(QLatin1Char('&')).replace(QLatin1Char('#'), QString()).toUInt(&ok, 16);
        if (ok)
            engineColour = v;
    }
    // Menu and combo colours are forced to full alpha, so FF8000 is stored as 0xFFFF8000.
    engineColour |= 0xFF000000u;
    objectColour = engineColour;
    o->Update(true);
    UpdateActions();
}
