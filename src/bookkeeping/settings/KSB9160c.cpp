/*
 * Builds the miscellaneous journal dialog on top of JournalDialog. The constructor leaves it ready
 * for adding, with currencies, codes and defaults loaded; FillFields then overwrites these with a
 * stored row when a journal is changed. Values takes the shared fields and adds the currency text
 * and the kind.
 */
#include "KSB9160c.h"
#include "SettingsWidgets.h"

#include "DMForm.h"
#include "QV5Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

using namespace ksb::settings;

TKSB9160cForm::TKSB9160cForm(TDMForm *dm, QWidget *owner) : JournalDialog(dm, owner, "KSB9160cForm")
{
    setWindowTitle(QStringLiteral("Toevoegen Divers Dagboek"));
    m_form->addRow(QStringLiteral("Omschrijving : "), EDoms);
    // The list position is stored as dtype, so the order of these items must stay as it is.
    CBdtype = combo(this, "CBdtype",
                    {QStringLiteral("Gewoon Divers Dagboek"), QStringLiteral("Verbeteringsdagboek"),
                     QStringLiteral("Dagboek voor Afschrijvingen"),
                     QStringLiteral("Dagboek voor Openingen/Tijdelijke Overdracht"),
                     QStringLiteral("Dagboek voor SODA verwerking")});
    m_form->addRow(QStringLiteral("Soort Dagboek : "), CBdtype);
    CBmu = combo(this, "CBmu", {});
    m_form->addRow(QStringLiteral("Munt : "), CBmu);
    CHBdefault->setText(QStringLiteral("Dagboek instellen als 'Default' Dagboek"));
    m_form->addRow(QString(), CHBlcent);
    m_form->addRow(QString(), CHBdefault);
    m_form->addRow(QStringLiteral("Map Scanning : "), EDscandagb);
    finishLayout(false);
    connect(EDscandagb, &QLineEdit::textChanged, this, &TKSB9160cForm::CheckFields);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex; code
    // that sets the kind has to call CheckFields itself, as the constructor and FillFields do.
    connect(CBdtype, &QComboBox::activated, this, &TKSB9160cForm::CheckFields);

    FillCurrencies(CBmu);
    ReadCodes(QStringLiteral("D"));
    CurrMode = QStringLiteral("I");
    CBdtype->setCurrentIndex(0);
    CHBlcent->setChecked(true);
    CheckFields();
}

// The result follows CurrMode at the moment of the call: true while a journal is being added,
// false in another mode.
bool TKSB9160cForm::NormalizesCode() const
{
    return CurrMode == QLatin1String("I");
}

void TKSB9160cForm::FillFields(const QString &pSoortDoc, const QString &pDagb)
{
    setWindowTitle(QStringLiteral("Wijzigen Divers Dagboek"));
    if (ReadRow(pSoortDoc, pDagb)) {
        FillShared();
        const auto &t = m_dm->aTBL;
        CBdtype->setCurrentIndex(t.FieldByName(QStringLiteral("dtype")).AsInteger());
        // The currency is found by its exact text. A currency that is not in the list gives -1, an
        // empty combo, and Values then returns an empty string for it.
        CBmu->setCurrentIndex(CBmu->findText(t.FieldByName(QStringLiteral("munt")).AsString().trimmed(), Qt::MatchExactly));
    }
    m_dm->aTBL.Close();
    CheckFields();
}

JournalValues TKSB9160cForm::Values() const
{
    JournalValues v = JournalDialog::Values();
    v.munt = CBmu->currentIndex() >= 0 ? CBmu->currentText() : QString();
    v.dtype = CBdtype->currentIndex();
    return v;
}
