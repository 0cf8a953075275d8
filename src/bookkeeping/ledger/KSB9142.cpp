/*
 * Shows one balance line in a dialog whose visible fields follow the chosen action. The
 * constructor connects three combo boxes before it fills them, so filling them already runs the
 * change handlers, which copy choices into the title and level fields. LoadFormDS sets off the
 * same handlers while it puts a stored row into the controls, so the order of its assignments
 * matters. The outcome is taken from the controls themselves or through Actie, RegelTekst and
 * GekozenSubtotaal. Hidden fields keep their values.
 */
#include "KSB9142.h"

#include "BalanceKit.h"

#include "DMForm.h"
#include "MemTable.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using ksb::balance::named;

TKSB9142Form::TKSB9142Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9142Form"));
    setWindowTitle(QStringLiteral("Structuurrregel"));
    EDlyn = named(new QLineEdit, "EDlyn");
    EDlyn->setValidator(new QIntValidator(0, 999999999, EDlyn));
    CBactie = named(new QComboBox, "CBactie");
    EDtitel = named(new QLineEdit, "EDtitel");
    EDtitel->setMaxLength(80);
    // The validator limits typing only. A title set from code through setText bypasses it and may
    // hold other characters, such as a slash.
    EDtitel->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 _!.\\-]*")), EDtitel));
    edvan = named(new QLineEdit, "edvan");
    edvan->setMaxLength(6);
    edtot = named(new QLineEdit, "edtot");
    edtot->setMaxLength(6);
    EDniv = named(new QSpinBox, "EDniv");
    // The spin box clamps to this range: a stored level of 7 would show as 4.
    EDniv->setRange(0, 4);
    CBbalh = named(new QComboBox, "CBbalh");
    CBsectie = named(new QComboBox, "CBsectie");
    CBhistoriek = named(new QComboBox, "CBhistoriek");
    CBhistoriek->addItems({QStringLiteral("Geen afdruk van Historiek"), QStringLiteral("Wel afdruk van Historiek")});
    BTNOk = ksb::balance::textButton("BTNOk", QStringLiteral("Ok"));
    BTNCancel = ksb::balance::textButton("BTNCancel", QStringLiteral("Annuleren"));

    auto *form = new QFormLayout;
    // Keeps each label under its field so that Show can switch both. The rows must exist before
    // the first ActieGewijzigd, or the labels would stay visible.
    const auto row = [&](const QString &label, QWidget *field) {
        auto *l = new QLabel(label);
        form->addRow(l, field);
        m_labels.insert(field, l);
    };
    row(QStringLiteral("Lijn :"), EDlyn);
    row(QStringLiteral("Soort :"), CBactie);
    row(QStringLiteral("Sectie :"), CBsectie);
    row(QStringLiteral("Niveau :"), EDniv);
    row(QStringLiteral("Titel :"), EDtitel);
    row(QStringLiteral("Subtotaal :"), CBbalh);
    row(QStringLiteral("Van :"), edvan);
    row(QStringLiteral("Tot :"), edtot);
    row(QStringLiteral("Historiek : "), CBhistoriek);
    ksb::balance::okCancelFrame(this, form, BTNOk, BTNCancel);
    connect(CBactie, &QComboBox::currentIndexChanged, this, [this] { ActieGewijzigd(); });
    connect(CBbalh, &QComboBox::currentIndexChanged, this, [this] { SubtotaalGewijzigd(); });
    connect(CBsectie, &QComboBox::currentIndexChanged, this, [this] { SectieGewijzigd(); });

    ksb::balance::sizeAndCentre(this, 420, 340);
    // Adding to an empty combo box selects its first item and raises the signal, so the handler
    // can run here already; the direct call below settles the starting layout in any case.
    CBactie->addItems(ksb::balance::actionTexts());
    CBactie->setCurrentIndex(0);
    ActieGewijzigd();
    VulSubtotalen(0, 0);
    CBsectie->addItems(ksb::balance::sectionTexts());
    CBsectie->setCurrentIndex(0);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDlyn->setFocus();
}

int TKSB9142Form::Actie() const
{
    return CBactie->currentIndex();
}

// A field without an entry in m_labels is switched alone, since the lookup then gives a null
// pointer.
void TKSB9142Form::Show(QWidget *field, bool visible)
{
    field->setVisible(visible);
    if (QLabel *l = m_labels.value(field))
        l->setVisible(visible);
}

// Hides six fields and then shows those the action needs, so a case need not undo the previous
// one. CBhistoriek is not among the six: cases 0 to 4 each set it themselves.
void TKSB9142Form::ActieGewijzigd()
{
    for (QWidget *w : {static_cast<QWidget *>(CBbalh), static_cast<QWidget *>(EDniv), static_cast<QWidget *>(edvan),
                       static_cast<QWidget *>(edtot), static_cast<QWidget *>(EDtitel), static_cast<QWidget *>(CBsectie)})
        Show(w, false);
    switch (Actie()) {
    case 0:
        Show(EDniv, true);
        Show(edvan, true);
        Show(edtot, true);
        Show(CBhistoriek, true);
        break;
    case 1:
        for (QWidget *w : {static_cast<QWidget *>(EDniv), static_cast<QWidget *>(edvan), static_cast<QWidget *>(edtot),
                           static_cast<QWidget *>(EDtitel)})
            Show(w, true);
        Show(CBhistoriek, false);
        break;
    case 2:
        Show(EDniv, true);
        Show(EDtitel, true);
        Show(CBbalh, true);
        Show(CBhistoriek, false);
        break;
    case 3:
        Show(EDtitel, true);
        Show(CBhistoriek, false);
        break;
    case 4:
        Show(CBsectie, true);
        // The title field stays hidden for this action but is filled all the same, so that it
        // agrees with the section.
        EDtitel->setText(CBsectie->currentText());
        Show(CBhistoriek, false);
        break;
    default: // a new page or a rule: nothing further, the history choice as it was
        break;
    }
    // Only the exact text "E" is dropped on leaving action 2; an account typed earlier survives a
    // change of action.
    if (Actie() != 2 && edvan->text() == QLatin1String("E"))
        edvan->clear();
}

void TKSB9142Form::SubtotaalGewijzigd()
{
    // Only an empty title is filled, so that browsing through the subtotals does not overwrite a
    // title already entered.
    if (EDtitel->text().isEmpty() && CBbalh->currentIndex() >= 0 && Actie() == 2)
        EDtitel->setText(CBbalh->currentText());
}

void TKSB9142Form::SectieGewijzigd()
{
    if (Actie() != 4)
        return;
    // The section's index doubles as the level: the third section gives level 2. LoadFormDS
    // likewise takes both from NIV.
    EDniv->setValue(CBsectie->currentIndex());
    EDtitel->setText(CBsectie->currentText());
}

// The rows come through the data module's shared aTBL and are copied into the items at once. A
// failed read leaves the list empty with no choice.
void TKSB9142Form::VulSubtotalen(int pDossier, int pSubtot)
{
    const bool read = m_dm && m_dm->Open_aTBL(QStringLiteral("KSBBALSUBH"), QStringLiteral("Dossier,VOLGNR,OMS"),
                                                QString(), QStringLiteral("OMS"), -1, -1);
    CBbalh->clear();
    int chosen = -1;
    if (read) {
        ksb::memtable::TFDMemTable &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            const int dossier = t.FieldByName(QStringLiteral("Dossier")).AsInteger();
            const int volgnr = t.FieldByName(QStringLiteral("VOLGNR")).AsInteger();
            // The key travels with the item as a pair, in the order in which GekozenSubtotaal
            // unpacks it.
            CBbalh->addItem(t.FieldByName(QStringLiteral("OMS")).AsString().trimmed(), QList<QVariant>{dossier, volgnr});
            // The item just added has index count() - 1, so a match on the third row gives 2. If a
            // key occurs twice, the last one wins.
            if (dossier == pDossier && volgnr == pSubtot)
                chosen = CBbalh->count() - 1;
        }
    }
    if (chosen < 0 && CBbalh->count() > 0)
        chosen = 0;
    CBbalh->setCurrentIndex(chosen);
}

std::optional<TSubTotaal> TKSB9142Form::GekozenSubtotaal() const
{
    const int i = CBbalh->currentIndex();
    if (i < 0)
        return std::nullopt;
    const QList<QVariant> key = CBbalh->itemData(i).toList();
    if (key.size() != 2)
        return std::nullopt;
    return TSubTotaal{CBbalh->itemText(i), key[0].toInt(), key[1].toInt()};
}

// For action 0 with 100000 and 199999 this gives "Van 100000 tot 199999"; actions after 4 print no
// text.
QString TKSB9142Form::RegelTekst() const
{
    switch (Actie()) {
    case 0:
        return QStringLiteral("Van ") + edvan->text() + QStringLiteral(" tot ") + edtot->text();
    case 1:
    case 2:
    case 3:
        return EDtitel->text();
    case 4:
        return CBsectie->currentText();
    default:
        return QString();
    }
}

bool TKSB9142Form::LoadFormDS(const ksb::memtable::TFDMemTable &pDS)
{
    try {
        const auto field = [&pDS](const char *name) -> ksb::memtable::TField & {
            return pDS.FieldByName(QLatin1String(name));
        };
        EDlyn->setText(field("lynnr").AsString().trimmed());
        // Runs ActieGewijzigd, so Actie() below answers for this row. A number outside the list
        // clears the choice and Actie() becomes -1.
        CBactie->setCurrentIndex(field("ACTIE").AsInteger());
        if (Actie() != 2)
            edvan->setText(field("van").AsString().trimmed());
        edtot->setText(field("tot").AsString().trimmed());
        // Set before the subtotals are read: filling that list raises its signal, and
        // SubtotaalGewijzigd would put a description into a title that is still empty.
        EDtitel->setText(field("Paroms").AsString().trimmed());
        EDniv->setValue(field("NIV").AsInteger());
        if (field("ACTIE").AsInteger() == 2)
            VulSubtotalen(field("dossier").AsInteger(), field("subtot").AsInteger());
        CBsectie->setCurrentIndex(field("NIV").AsInteger());
        CBhistoriek->setCurrentIndex(field("ht").AsInteger());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TKSB9142Form::keyReleaseEvent(QKeyEvent *event)
{
    if (!ksb::balance::confirmOnF12(this, event))
        QDialog::keyReleaseEvent(event);
}
