/*
 * Builds the purchase and sales journal dialog on top of JournalDialog. The constructor lays out
 * the rows once; after that StelIn prepares a new journal, or FillFields loads a stored one
 * through the shared table m_dm->aTBL. Both finish with CheckFields, which changes of the document
 * choice and the scanning folder also trigger. ExtraChecks and Values add what this kind of
 * journal has beyond the shared fields, the two combo positions.
 */
#include "KSB9160b.h"
#include "SettingsWidgets.h"

#include "DMForm.h"
#include "JournalParams.h"
#include "QV5Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

using namespace ksb::settings;

TKSB9160bForm::TKSB9160bForm(TDMForm *dm, QWidget *owner) : JournalDialog(dm, owner, "KSB9160bForm")
{
    setWindowTitle(QStringLiteral("Toevoegen Dagboek"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_form->addRow(QStringLiteral("Omschrijving  :"), EDoms);
    // The position in this list is what Values stores as dsoort and FillFields reads back, so
    // reordering or inserting items changes the meaning of stored journals.
    CBdsoort = combo(this, "CBdsoort",
                     {QStringLiteral("Gewoon Dagboek"), QStringLiteral("Dagboek voor inlezen PEPPOL facturen en creditnota´s"),
                      QStringLiteral("Dagboek voor inlezen PEPPOL facturen "),
                      QStringLiteral("Dagboek voor inlezen PEPPOL creditnota´s")});
    CBdsoort->setCurrentIndex(0);
    m_form->addRow(QStringLiteral("Soort Dagboek : "), CBdsoort);
    CBdtype = combo(this, "CBdtype",
                    {QStringLiteral("Zowel Facturen als Creditnota's"), QStringLiteral("Enkel Facturen"),
                     QStringLiteral("Enkel Creditnota's")});
    // Starts without a choice: ExtraChecks reports an error until one is made, whereas 0 would
    // already mean invoices and credit notes together.
    CBdtype->setCurrentIndex(-1);
    m_form->addRow(QStringLiteral("Documenten : "), CBdtype);
    CHBdefault->setText(QStringLiteral("Dagboek als 'Default' Instellen"));
    m_form->addRow(QString(), CHBlcent);
    m_form->addRow(QString(), CHBdefault);
    m_form->addRow(QStringLiteral("Map Scanning : "), EDscandagb);
    finishLayout(true);
    connect(CBdtype, &QComboBox::currentIndexChanged, this, &TKSB9160bForm::CheckFields);
    connect(EDscandagb, &QLineEdit::textChanged, this, &TKSB9160bForm::CheckFields);
}

void TKSB9160bForm::StelIn(const QString &pSoort)
{
    CurrMode = QStringLiteral("I");
    const bool purchase = pSoort == QLatin1String("A");
    setWindowTitle(purchase ? QStringLiteral("Toevoegen Aankoopdagboek") : QStringLiteral("Toevoegen Verkoopdagboek"));
    // Appended behind the four kinds from the constructor, so the POS journal gets index 4 and is
    // stored as dsoort 4.
    if (!purchase)
        CBdsoort->addItem(QStringLiteral("Verkoopdagboek voor POS Dagontvangsten"));
    CBaddpar->clear();
    CBaddpar->addItems(JournalParamTemplates(purchase ? QStringLiteral("A") : QStringLiteral("V")));
    ReadCodes(pSoort);
    CheckFields();
}

void TKSB9160bForm::FillFields(const QString &pSoortDoc, const QString &pDagb)
{
    // When the row can't be read the controls keep their contents; the table is closed either way.
    if (ReadRow(pSoortDoc, pDagb)) {
        FillShared();
        const auto &t = m_dm->aTBL;
        CBdsoort->setCurrentIndex(t.FieldByName(QStringLiteral("dsoort")).AsInteger());
        CBdtype->setCurrentIndex(t.FieldByName(QStringLiteral("dtype")).AsInteger());
    }
    m_dm->aTBL.Close();
    CheckFields();
}

void TKSB9160bForm::ExtraChecks(QStringList &errors) const
{
    // The server keeps the choice as a number of the kind's list; none is no journal.
    if (CBdtype->currentIndex() < 0)
        errors << QStringLiteral("FOUT : Nog geen keuze bij Documenten");
}

JournalValues TKSB9160bForm::Values() const
{
    JournalValues v = JournalDialog::Values();
    v.dtype = CBdtype->currentIndex();
    v.dsoort = CBdsoort->currentIndex();
    return v;
}
