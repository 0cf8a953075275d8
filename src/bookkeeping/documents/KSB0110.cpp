/*
 * Keeps the VAT grid rows of one journal line in CDSd3 and lets the user add, change or remove
 * them through the server. StelIn stores the line key and calls LeesRoosters, which refills CDSd3.
 * The selected grid row sets the current record, and editing and removal start from that record.
 * NieuwRooster and BewerkRooster set CurrMode and open the edit group, BewaarRooster sends the
 * input, and saving and removal both end with a new read. Buttons and keys lead to the same
 * methods, and ZetKnoppen decides which of the list buttons are enabled.
 */
#include "KSB0110.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using ksb::memtable::TableModel;

TKSB0110Frame::TKSB0110Frame(TDMForm *dm, QWidget *owner) : TKSBDocFrame(dm, owner)
{
    setObjectName(QStringLiteral("KSB0110Frame"));
    auto *g = new QGridLayout(this);
    LBLtitel = new QLabel(this);
    LBLtitel->setObjectName(QStringLiteral("LBLtitel"));
    LBLtitel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    GRIDd3 = new QTableView(this);
    GRIDd3->setObjectName(QStringLiteral("GRIDd3"));
    GRIDd3->setModel(new TableModel(&CDSd3,
                                    {{QStringLiteral("rooster"), QStringLiteral("Rooster"), Qt::AlignCenter, {}},
                                     {QStringLiteral("bdoc"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                      QStringLiteral("#,##0.00")}},
                                    this));
    StyleGrid(GRIDd3);
    GRIDd3->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    BTNadd = makeButton("BTNadd", QStringLiteral("+"));
    BTNadd->setToolTip(QStringLiteral("BTW-rooster toevoegen (Ins)"));
    BTNedit = makeButton("BTNedit", QStringLiteral("..."));
    BTNedit->setToolTip(QStringLiteral("BTW-rooster wijzigen (F2)"));
    BTNdelete = makeButton("BTNdelete", QStringLiteral("-"));
    BTNdelete->setToolTip(QStringLiteral("BTW-rooster verwijderen (Del)"));
    GRBedit = new QGroupBox(QStringLiteral("Toevoegen/Wijzigen "), this);
    GRBedit->setObjectName(QStringLiteral("GRBedit"));
    auto *e = new QGridLayout(GRBedit);
    EDrooster = new QLineEdit(GRBedit);
    EDrooster->setObjectName(QStringLiteral("EDrooster"));
    EDrooster->setMaxLength(5);
    EDbedrag = makeAmount("EDbedrag", 2);
    // The group becomes the parent so that hiding GRBedit hides this field as well.
    EDbedrag->setParent(GRBedit);
    LBLmu = new QLabel(GRBedit);
    BTNgrp_ok = makeButton("BTNgrp_ok", QStringLiteral("Ok (F12)"));
    BTNgrp_ok->setParent(GRBedit);
    BTNgrp_cancel = makeButton("BTNgrp_cancel", QStringLiteral("Annuleren"));
    BTNgrp_cancel->setParent(GRBedit);
    e->addWidget(new QLabel(QStringLiteral("Rooster : "), GRBedit), 0, 0);
    e->addWidget(EDrooster, 0, 1);
    e->addWidget(new QLabel(QStringLiteral("Bedrag : "), GRBedit), 1, 0);
    e->addWidget(EDbedrag, 1, 1);
    e->addWidget(LBLmu, 1, 2);
    e->addWidget(BTNgrp_ok, 2, 1);
    e->addWidget(BTNgrp_cancel, 2, 2);
    BTNok = makeButton("BTNok", QStringLiteral("Ok (F12)"));
    auto *icons = new QVBoxLayout;
    icons->addWidget(BTNadd);
    icons->addWidget(BTNedit);
    icons->addWidget(BTNdelete);
    icons->addStretch();
    g->addWidget(LBLtitel, 0, 0, 1, 3);
    g->addWidget(GRIDd3, 1, 0);
    g->addLayout(icons, 1, 1);
    g->addWidget(GRBedit, 1, 2, Qt::AlignTop);
    g->addWidget(BTNok, 2, 2, Qt::AlignRight);
    g->setColumnStretch(0, 1);
    setFixedHeight(355);

    // Qt does not support exceptions that leave a slot, so the five editing actions are handed to
    // runReportingFailure instead of being run directly.
    const auto on = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this,
                [this, action = std::move(action)] { ksb::session::runReportingFailure(action, this); });
    };
    on(BTNadd, [this] { NieuwRooster(); });
    on(BTNedit, [this] { BewerkRooster(); });
    on(BTNdelete, [this] { VerwijderRooster(); });
    on(BTNgrp_ok, [this] { BewaarRooster(); });
    on(BTNgrp_cancel, [this] { AnnuleerRooster(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { FireClose(); });
    // Connected after setModel, which gives the view a new selection model. Grid rows count from 0
    // and records from 1, so selecting row 2 makes record 3 current; BewerkRooster and
    // VerwijderRooster read that record.
    connect(GRIDd3->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        if (idx.isValid() && CDSd3.Active())
            CDSd3.SetRecNo(idx.row() + 1);
        ZetKnoppen();
    });
    GRBedit->hide();
    ZetKnoppen();
}

// Returns false only when an exception was caught; a refused read or a missing connection returns
// true with an empty list. The key fields are set before LeesRoosters because the request is built
// from them.
bool TKSB0110Frame::StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2, const QString &pMunt, const QString &pBrs, const QString &pOms, int pMuntDec,
                           double pKoers)
{
    try {
        CurrBjnr = pBjnr;
        CurrSoortDoc = pSoortDoc;
        CurrDagb = pDagb;
        CurrVolgnr = pVolgnr;
        CurrLynnr = pLynnr;
        CurrLynnr2 = pLynnr2;
        CurrDocDec = pMuntDec;
        CurrMunt = pMunt;
        CurrKoers = pKoers;
        LBLtitel->setText(QStringLiteral("Wijzigen BTW roosters van ") + pBrs.trimmed() + QStringLiteral(" - ")
                          + pOms.trimmed());
        // An entry left open for the previous line must not be saved under the new key.
        GRBedit->hide();
        LBLmu->setText(CurrMunt);
        LeesRoosters();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TKSB0110Frame::LeesRoosters()
{
    // Closed first, so that rows of another line or an older read cannot remain when the request
    // fails.
    CDSd3.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        TDOCInfo info(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr);
        info.D3 = true;
        info.D2lynnr = CurrLynnr;
        info.D2lynnr2 = CurrLynnr2;
        std::unique_ptr<TResult> result;
        auto sets = proxy->B_DOC_GetD(&info, result);
        if (result && result->IsSuccess && sets)
            if (auto *src = sets->GetDataSet(QStringLiteral("KSBDOCD3")))
                CDSd3.AppendData(*src);
    }
    // Selecting the first row signals currentRowChanged, which moves CDSd3 to record 1. The
    // ZetKnoppen call after it covers the cases without that signal, such as an empty list.
    if (CDSd3.Active() && CDSd3.RecordCount() > 0)
        GRIDd3->setCurrentIndex(GRIDd3->model()->index(0, 0));
    ZetKnoppen();
    GRIDd3->setFocus();
}

QWidget *TKSB0110Frame::FirstField() const
{
    return GRIDd3;
}

// Adding needs only an open table; changing and removing also need a current record. An open table
// without one therefore offers just the add button.
void TKSB0110Frame::ZetKnoppen()
{
    const bool open = CDSd3.Active();
    const bool row = open && CDSd3.RecNo() > 0;
    BTNadd->setEnabled(open);
    BTNedit->setEnabled(row);
    BTNdelete->setEnabled(row);
}

void TKSB0110Frame::NieuwRooster()
{
    // The Insert key comes here without passing the button, so the button's state is tested again.
    // BewerkRooster and VerwijderRooster do the same for F2 and Delete.
    if (!BTNadd->isEnabled())
        return;
    CurrMode = QStringLiteral("I");
    EDrooster->clear();
    EDrooster->setEnabled(true);
    EDbedrag->setText(QStringLiteral("0"));
    GRBedit->setTitle(QStringLiteral("Toevoegen BTW-Rooster"));
    GRBedit->show();
    EDrooster->setFocus();
}

void TKSB0110Frame::BewerkRooster()
{
    if (!BTNedit->isEnabled())
        return;
    CurrMode = QStringLiteral("U");
    EDrooster->setText(CDSd3.FieldByName(QStringLiteral("rooster")).AsString().trimmed());
    // The code tells the server which row is meant, so only the amount can be changed here;
    // another code takes a removal and an addition.
    EDrooster->setEnabled(false);
    EDbedrag->setText(QString::number(CDSd3.FieldByName(QStringLiteral("bdoc")).AsFloat(), 'f', 2));
    GRBedit->setTitle(QStringLiteral("Wijzigen BTW-Rooster"));
    GRBedit->show();
    EDbedrag->setFocus();
}

void TKSB0110Frame::BewaarRooster()
{
    // Nothing can be saved while the group is hidden; CurrMode may then still hold the value of an
    // earlier edit.
    if (GRBedit->isHidden())
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const bool adding = CurrMode == QLatin1String("I");
    const QString rooster = adding ? EDrooster->text().trimmed()
                                   : CDSd3.FieldByName(QStringLiteral("rooster")).AsString().trimmed();
    const auto result = proxy->B_DOC_D3_InsertUpdate(CurrMode, CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr,
                                                     CurrLynnr2, rooster, amountOf(EDbedrag), CurrKoers);
    if (result && result->IsSuccess)
        GRBedit->hide();
    else
        MsgErrorEx(1, {},
                   adding ? QStringLiteral("BTW-rooster kon niet worden toegevoegd")
                          : QStringLiteral("BTW-rooster kon niet worden gewijzigd"),
                   result.get(), this);
    LeesRoosters();
}

void TKSB0110Frame::VerwijderRooster()
{
    if (!BTNdelete->isEnabled())
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    const auto result = proxy->B_DOC_D3_Delete(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr, CurrLynnr2,
                                               CDSd3.FieldByName(QStringLiteral("rooster")).AsString().trimmed());
    // The remove button also works while the group is open. A successful removal closes the group,
    // as it may show the row that is now gone.
    if (result && result->IsSuccess)
        GRBedit->hide();
    else
        MsgErrorEx(1, {}, QStringLiteral("BTW-rooster kon niet worden verwijderd !"), result.get(), this);
    LeesRoosters();
}

void TKSB0110Frame::AnnuleerRooster()
{
    GRBedit->hide();
    GRIDd3->setFocus();
}

bool TKSB0110Frame::FrameKey(QKeyEvent *event)
{
    // isHidden looks only at the group's own state, whereas isVisible would also be false while a
    // parent is not shown.
    const bool group = !GRBedit->isHidden();
    std::function<void()> action;
    // Escape and F12 serve the group first and the frame next: with the group open Escape drops
    // the edit and F12 saves it, otherwise both close the frame. Insert and Delete start an action
    // only while the group is closed.
    switch (event->key()) {
    case Qt::Key_Escape:
        if (group)
            AnnuleerRooster();
        else
            FireClose();
        return true;
    case Qt::Key_Insert:
        if (!group)
            action = [this] { NieuwRooster(); };
        break;
    case Qt::Key_Delete:
        if (!group)
            action = [this] { VerwijderRooster(); };
        break;
    case Qt::Key_F2: action = [this] { BewerkRooster(); }; break;
    case Qt::Key_F5: action = [this] { LeesRoosters(); }; break;
    case Qt::Key_F12:
        if (group)
            action = [this] { BewaarRooster(); };
        else
            FireClose();
        break;
    default: return false;
    }
    // The action is empty when the key was already dealt with or does nothing now; calling an
    // empty std::function would throw.
    if (action)
        ksb::session::runReportingFailure(action, this);
    return true;
}
