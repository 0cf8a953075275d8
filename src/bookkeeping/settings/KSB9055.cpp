/*
 * Lists the document texts in a grid laid over the data module's own table and sends additions,
 * changes and deletions to the server. The grid, the buttons and Tekst all read that one shared
 * table. Edits do not touch it directly: Edit and Verwijderen call the server, and Lezen then
 * loads the table anew and puts the cursor back. The button handlers run inside
 * runReportingFailure, while errors raised during a server call are caught on the spot and shown
 * in a message.
 */
#include "KSB9055.h"
#include "KSB9055b.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ksb::settings;

TKSB9055Form::TKSB9055Form(TDMForm *dm, QWidget *owner) : QDialog(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9055Form"));
    setWindowTitle(QStringLiteral("Parameters - Beheer Documentteksten"));
    auto *v = new QVBoxLayout(this);
    GRIDh = grid(this, "GRIDh", &m_dm->CDSksbteksten, {{QStringLiteral("titel"), QStringLiteral("Titel")}});
    GRIDh->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(GRIDh, 1);
    auto *buttons = new QHBoxLayout;
    BTNinsert = button(this, "BTNinsert", QStringLiteral("Toevoegen"));
    BTNedit = button(this, "BTNedit", QStringLiteral("Wijzigen"));
    BTNdelete = button(this, "BTNdelete", QStringLiteral("Verwijderen"));
    for (QPushButton *b : {BTNinsert, BTNedit, BTNdelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(BTNinsert, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Toevoegen(); }, this); });
    connect(BTNedit, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Wijzigen(); }, this); });
    connect(BTNdelete, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Verwijderen(); }, this); });
    // Connected before the first Lezen below, so the buttons also follow the cursor moves made by
    // that read.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TKSB9055Form::ZetKnoppen);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(420, ClientVar::UserSchaal), ksb::ui::scaled(460, ClientVar::UserSchaal));
    Mode = 0;
    Lezen(-1);
}

// A record number below 1 counts as no current record, so an open table without rows gives an
// empty string too.
QString TKSB9055Form::Tekst() const
{
    const auto &t = m_dm->CDSksbteksten;
    if (!t.Active() || t.RecNo() < 1)
        return QString();
    return t.FieldByName(QStringLiteral("titel")).AsString();
}

// A read that returns false is turned into an exception, so a refusal and a thrown error end in
// the same message. ZetKnoppen stands after the catch because the buttons must match the table
// whether or not the read succeeded.
void TKSB9055Form::Lezen(int pPosition)
{
    try {
        if (!m_dm->LeesKSBPar(true, false, false, false, false))
            throw std::runtime_error("Kon teksten niet laden");
        placeCursor(GRIDh, m_dm->CDSksbteksten, pPosition);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Bij openen teksten"), QString(), ksb::session::failureText(e), this);
    }
    ZetKnoppen();
}

// Adding needs only an open table, while changing and deleting also need a current record. With an
// open, empty table just BTNinsert is enabled.
void TKSB9055Form::ZetKnoppen()
{
    const auto &t = m_dm->CDSksbteksten;
    BTNinsert->setEnabled(t.Active());
    BTNedit->setEnabled(t.Active() && t.RecNo() > 0);
    BTNdelete->setEnabled(t.Active() && t.RecNo() > 0);
}

// True means the editor was accepted, not that the server stored the text: a refusal or an
// exception is shown and still returns true. The callers therefore read the list again after every
// accepted edit.
bool TKSB9055Form::Edit(bool adding)
{
    TKSB9055bForm editor(m_dm->SLtaal, this);
    // A new text starts from an empty editor; a change copies the current record into it, so the
    // caller must have checked that there is one.
    if (!adding)
        editor.FillFields(m_dm->CDSksbteksten);
    if (ksb::ui::Presenter::instance().exec(&editor) != QDialog::Accepted)
        return false;
    const QString refused = adding ? QStringLiteral("FOUT : Tekst kon niet worden toegevoegd !")
                                   : QStringLiteral("FOUT : Tekst kon niet worden gewijzigd !");
    const QString failed = adding ? QStringLiteral("FOUT : Toevoegen niet mogelijk !")
                                  : QStringLiteral("FOUT : Wijzigen niet mogelijk !");
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server.");
        // The editor's done() has filled CurrDocTeksten by the time exec returns. The record stays
        // owned by the editor, which lives until the end of this method.
        const auto result = proxy->B_PARteksten_InsertUpdate(adding ? QStringLiteral("I") : QStringLiteral("U"),
                                                            editor.CurrDocTeksten.get());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, refused, result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, failed, ksb::session::failureText(e), QString(), this);
    }
    return true;
}

void TKSB9055Form::Toevoegen()
{
    if (Edit(true))
        Lezen(-1);
}

void TKSB9055Form::Wijzigen()
{
    const auto &t = m_dm->CDSksbteksten;
    if (!t.Active() || t.RecNo() < 1)
        return;
    // Taken before the editor opens, because Lezen reloads the table and the old cursor is needed
    // to return to the same row.
    const int position = t.RecNo();
    if (Edit(false))
        Lezen(position);
}

// The title alone identifies the text to the server. A refusal or an error is shown, and the list
// is read again in both cases.
void TKSB9055Form::Verwijderen()
{
    const auto &t = m_dm->CDSksbteksten;
    if (!t.Active() || t.RecNo() < 1)
        return;
    // Any answer other than 6 leaves the text alone.
    if (MsgQuestion(0, {}, QStringLiteral("Weet u het zeker ? "), this) != 6)
        return;
    // Aims at the row above the deleted one: deleting record 5 reads the list again with the
    // cursor on record 4.
    const int before = t.RecNo() - 1;
    try {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server.");
        const auto result = proxy->B_PARteksten_Delete(t.FieldByName(QStringLiteral("titel")).AsString());
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Documenttekst kon niet worden verwijderd !"), result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk !"), ksb::session::failureText(e), QString(),
                   this);
    }
    Lezen(before);
}

void TKSB9055Form::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F5: {
        // The position is fixed before the reload; with a closed table there is none, and -1 asks
        // for the first row.
        const int position = m_dm->CDSksbteksten.Active() ? m_dm->CDSksbteksten.RecNo() : -1;
        ksb::session::runReportingFailure([this, position] { Lezen(position); }, this);
        return;
    }
    // Outside pick mode the key is consumed without effect, since the return is reached either
    // way.
    case Qt::Key_F12:
        if (Mode == 1)
            accept();
        return;
    default:
        QDialog::keyReleaseEvent(event);
    }
}
