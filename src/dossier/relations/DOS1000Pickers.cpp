// The relations window as the program's relation picker: the entry points that put it in
// selection mode and search, the read-out of the current relation, and the lookup of
// one relation by kind, number, name and VAT number.
#include "DOS1000.h"
#include "RelationText.h"

#include "DMForm.h"

#include "DOS500Objects.h"
#include "Presenter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace {

// A whole number in the first 6 characters (the number search of ZoekAdres2).
bool startsWithNumber(const QString &text)
{
    bool ok = false;
    const int n = text.left(6).trimmed().toInt(&ok);
    return ok && n != -1;
}

} // namespace

int TDOS1000Form::ZoekAdres(const QString &pOpstartParam, const QString &pSel, int pSelop, int pPersoon)
{
    FOpstartParam = pOpstartParam;
    SetFormModus(QStringLiteral("S"));
    setWindowState(Qt::WindowNoState);
    const QString sel = pSelop == 2 ? ksb::relations::RelationNumberForm(pSel) : pSel;
    SetPersoon(pPersoon);
    EDsel->setText(sel);
    CBsel->setCurrentIndex(pSelop == -1 ? qBound(0, ClientVar::AdrSelectieVeld, CBsel->count() - 1)
                                        : qBound(0, pSelop, CBsel->count() - 1));
    LoadGroupTree();
    CurrGroep = pOpstartParam;
    CurrFrom = 1;
    RefreshList(-1);
    const int count = CDSadr.Active() ? CDSadr.RecordCount() : 0;
    if (count > 0)
        GRIDadr->setFocus();
    else
        EDsel->setFocus();
    return count;
}

int TDOS1000Form::ZoekAdres2(const QString &pOpstartParam, const QString &pSel, int pSelop, int pPersoon)
{
    setWindowState(Qt::WindowNoState);
    FOpstartParam = pOpstartParam;
    SetFormModus(QStringLiteral("S"));
    SetPersoon(pPersoon);
    LoadGroupTree();
    CurrGroep = pOpstartParam;
    CurrFrom = 1;
    setResult(0);
    const auto count = [this] { return CDSadr.Active() ? CDSadr.RecordCount() : 0; };
    if (startsWithNumber(pSel) || pSelop == 2) {
        EDsel->setText(ksb::relations::RelationNumberForm(pSel));
        CBsel->setCurrentIndex(2);
        RefreshList(-1);
        if (count() == 1)
            return 1; // the delayed read is pending; GetCurrAdr reads it
    }
    CBsel->setCurrentIndex(0);
    EDsel->setText(pSel);
    RefreshList(-1);
    if (count() == 1)
        return 1;
    CBsel->setCurrentIndex(0);
    EDsel->setText(pSel);
    if (count() == 0) {
        EDsel->setFocus();
        EDsel->selectAll();
    } else if (!pSel.isEmpty()) {
        GRIDadr->setFocus();
    } else {
        EDsel->setFocus();
    }
    return ShowModal();
}

int TDOS1000Form::ShowModal()
{
    // A window shown without being modal (the main menu's) runs modally for the pick.
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    const int result = ksb::ui::Presenter::instance().exec(this);
    if (wasVisible && FFormModus != QLatin1String("S"))
        show();
    return result;
}

TADR *TDOS1000Form::GetCurrAdr()
{
    if (!CurrADR || TMadr->isActive())
        LoadCurrentRelation();
    if (!CurrADR)
        CurrADR = ksb::datasnap::makeRecord<TADR>();
    return CurrADR.get();
}

TADRKSB *TDOS1000Form::GetCurrKSB()
{
    if (!CurrKSB)
        LoadCurrentRelation();
    return CurrKSB.get();
}

TADRContact *TDOS1000Form::GetCurrContact()
{
    if (!CurrContact)
        LoadCurrentRelation();
    if (!CurrContact)
        CurrContact = ksb::datasnap::makeRecord<TADRContact>();
    return CurrContact.get();
}

std::unique_ptr<TADR> TDOS1000Form::D_ADR_ZoekKl(const QString &pKL, const QString &pKLNR, const QString &pNaam,
                                                 const QString &pVat)
{
    if (!pKLNR.isEmpty()) {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return ksb::datasnap::makeRecord<TADR>();
        auto adr = proxy->D_ADR_Read(pKL, pKLNR);
        return adr ? std::move(adr) : ksb::datasnap::makeRecord<TADR>();
    }
    auto adr = ksb::datasnap::makeRecord<TADR>();
    adr->Initialiseren();
    // Kind, name and VAT number travel as quoted literals, which the table read binds.
    const QString where = QStringLiteral("KL = %1 AND NAAM1 = %2 AND btwnr = %3")
                              .arg(QuotedSQL(pKL), QuotedSQL(pNaam), QuotedSQL(pVat));
    if (m_dm->Open_aTBL(QStringLiteral("DOSADR"), QStringLiteral("*"), where, QString(), -1, -1)
        && m_dm->aTBL.Active() && !m_dm->aTBL.IsEmpty()) {
        m_dm->aTBL.First();
        if (m_dm->aTBL.FieldByName(QStringLiteral("naam1")).AsString() == pNaam
            && m_dm->aTBL.FieldByName(QStringLiteral("btwnr")).AsString() == pVat)
            adr->ReadFromDS(m_dm->aTBL);
    }
    m_dm->aTBL.Close();
    return adr;
}
