/*
 * Builds the dialog and sends one booking request to the server per click on BTNboeken. The
 * constructor fills the journal list through ReadPar; StelIn then has to run before a booking,
 * because it sets CurrVolgnr, the return that BoekCentralisatie sends. CheckOKButton guards both
 * the button and the booking with the same test on the chosen journal. Nothing is closed or
 * cleared after a booking, so outcomes pile up in MEMOresult.
 */
#include "KSB3513.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TKSB3513Form::TKSB3513Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB3513Form"));
    setWindowTitle(QStringLiteral("Boeken BTW Centralisatiejournaalpost"));
    CBdagb = new QComboBox;
    CBdagb->setObjectName(QStringLiteral("CBdagb"));
    EDbdatum = new TQVCalendar;
    EDbdatum->setObjectName(QStringLiteral("EDbdatum"));
    EDbdatum->setMinimumWidth(120);
    MEMOcomm = new QPlainTextEdit;
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    CHBboekdef = new QCheckBox(QStringLiteral("Journaalpost ook Definitief Boeken"));
    CHBboekdef->setObjectName(QStringLiteral("CHBboekdef"));
    BTNboeken = new QPushButton(QStringLiteral("Boeken "));
    BTNboeken->setObjectName(QStringLiteral("BTNboeken"));
    ksb::ui::makePlainButton(BTNboeken);
    MEMOresult = new QPlainTextEdit;
    MEMOresult->setObjectName(QStringLiteral("MEMOresult"));
    MEMOresult->setReadOnly(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Boeken in Dagboek : "), CBdagb);
    form->addRow(QStringLiteral("Boekingsdatum : "), EDbdatum);
    form->addRow(QStringLiteral("Commentaar : "), MEMOcomm);
    form->addRow(QString(), CHBboekdef);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(BTNboeken);
    outer->addWidget(MEMOresult, 1);
    connect(CBdagb, &QComboBox::currentIndexChanged, this, [this] { CheckOKButton(); });
    connect(BTNboeken, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { BoekCentralisatie(); }, this); });
    ksb::ui::installEnterAsTab(this);
    const int scale = ClientVar::UserSchaal > 0 ? ClientVar::UserSchaal : 100;
    resize(ksb::ui::scaled(520, scale), ksb::ui::scaled(420, scale));
    // Comes last, because ReadPar fills CBdagb and sets the state of BTNboeken, so both widgets
    // must exist.
    ReadPar();
}

void TKSB3513Form::ReadPar()
{
    // The miscellaneous journals of type 0 from the data module's cache; the one marked
    // as default is chosen (the last when several are), else the first.
    int chosen = -1;
    if (m_dm && m_dm->CDSdagb.Active()) {
        auto &t = m_dm->CDSdagb;
        // CDSdagb belongs to the data module and not to this dialog, so its current record is
        // noted here and put back after the loop.
        const int keep = t.RecNo();
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName(QStringLiteral("soortdoc")).AsString().trimmed() != QLatin1String("D")
                || t.FieldByName(QStringLiteral("dtype")).AsInteger() != 0)
                continue;
            // addItem and the append to SLdagb go together: BoekCentralisatie finds the code by
            // the combo's index, so an entry in only one of the two would shift all later
            // journals.
            CBdagb->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            SLdagb << t.FieldByName(QStringLiteral("dagb")).AsString().trimmed();
            if (t.FieldByName(QStringLiteral("isdefault")).AsString() == QLatin1String("J"))
                chosen = SLdagb.size() - 1;
        }
        if (keep > 0)
            t.SetRecNo(keep);
    }
    CBdagb->setCurrentIndex(chosen >= 0 ? chosen : (SLdagb.isEmpty() ? -1 : 0));
    // Called explicitly because the index signal is not enough: the first addItem already selects
    // index 0 while SLdagb is still empty, which disables the button, and setting index 0 again
    // emits nothing.
    CheckOKButton();
}

bool TKSB3513Form::CheckOKButton()
{
    const bool ok = CBdagb->currentIndex() >= 0 && CBdagb->currentIndex() < SLdagb.size();
    BTNboeken->setEnabled(ok);
    return ok;
}

bool TKSB3513Form::StelIn(int pVolgnr)
{
    CurrVolgnr = pVolgnr;
    // The header is read through aTBL, the data module's table, which is closed again once both
    // values are copied.
    if (!m_dm->Open_aTBL(QStringLiteral("KSBbtwah"), QStringLiteral("*"), QStringLiteral("volgnr=%1").arg(pVolgnr),
                         QStringLiteral("volgnr"), -1, -1)
        || !m_dm->aTBL.Active() || m_dm->aTBL.RecordCount() == 0)
        return false;
    m_dm->aTBL.First();
    MEMOcomm->setPlainText(QStringLiteral("BTW Centralisatiejournaalpost\n")
                           + m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed());
    EDbdatum->SetDate(m_dm->aTBL.FieldByName(QStringLiteral("tot")).AsDateTime());
    m_dm->aTBL.Close();
    return true;
}

void TKSB3513Form::BoekCentralisatie()
{
    if (!CheckOKButton())
        return;
    QString comm;
    // Each line gets CR LF, the last one too: the lines a and b go out as a, CR LF, b, CR LF.
    // split gives one empty part for an empty memo, so comm is then a single CR LF.
    for (const QString &line : MEMOcomm->toPlainText().split(QLatin1Char('\n')))
        comm += line + QStringLiteral("\r\n");
    auto r = m_dm->RequireKSBServerMethodsClient(false)->B_BTWA_BTWCentralisatie(
        CurrVolgnr, SLdagb.at(CBdagb->currentIndex()), comm, EDbdatum->Date(), CHBboekdef->isChecked());
    // A null r counts as a failure. A success with xErr other than 0 is still reported as booked,
    // followed by the server's text.
    if (r && r->IsSuccess) {
        if (r->xErr != 0) {
            MEMOresult->appendPlainText(QStringLiteral("BTW Centralisatiejournaalpost geboekt"));
            MEMOresult->appendPlainText(r->ExtMss);
        } else {
            MEMOresult->appendPlainText(QStringLiteral("BTW Centralisatiejournaalpost Succesvol geboekt "));
        }
        MEMOresult->appendPlainText(r->DPar1 == 1
                                        ? QStringLiteral("BTW Centralisatiejournaalpost werd tevens Defintief geboekt !")
                                        : QStringLiteral("BTW Centralisatiejournaalpost werd NIET definitief geboekt !"));
    } else {
        MEMOresult->appendPlainText(QStringLiteral("FOUT : BTW Centralisatiejournaalpost kon niet worden geboekt !"));
        MEMOresult->appendPlainText(r ? r->ExtMss : QString());
        MEMOresult->appendPlainText(r ? r->IntMss : QString());
    }
}
