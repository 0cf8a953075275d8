/*
 * Runs the list of SODA payroll statement files on top of the shared list form: it supplies the
 * captions, status texts, icons and server calls, while the grid, selection tab and paging come
 * from TStatementFilesForm. A step button takes the number of the current row and hands one server
 * call to RunStep, which then reads the list again. The text viewer makes no server step and works
 * on the row already loaded.
 */
#include "KSB1460.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

using namespace ClientVar;

namespace {
}

TKSB1460Form::TKSB1460Form(TDMForm *dm, QWidget *owner) : TStatementFilesForm(dm, owner)
{
    setObjectName(QStringLiteral("KSB1460Form"));
    setWindowTitle(QStringLiteral("Beheer SODA-Bestanden"));
    // Texts and icons are indexed by the file's status, so their order must stay in step: status 2
    // gives "klaar om geboekt te worden" with ok_orange.svg. The button captions double as keys
    // for Button() below, including the trailing space in "Reset SODA-bestand ".
    Build({"SODA2H", "SodaNr", "SODA nr",
           {QStringLiteral("Nieuw SODA-bestand"), QStringLiteral("SODA-bestand met Fouten/Waarschuwingen"),
            QStringLiteral("SODA-bestand klaar om geboekt te worden"), QStringLiteral("SODA-bestand geboekt")},
           {QStringLiteral("ok_red.svg"), QStringLiteral("Error_red.svg"), QStringLiteral("ok_orange.svg"),
            QStringLiteral("ok_green.svg")},
           250, 1000, GridRowHeight},
          {QStringLiteral("Alle SODA-bestanden"), QStringLiteral("Nieuwe SODA-bestanden"),
           QStringLiteral("SODA-bestanden met Fouten/Waarschuwingen"), QStringLiteral("SODA-bestanden die geboekt zijn")},
          {QStringLiteral("SODA-Nr"), QStringLiteral("Datum ")},
          {QStringLiteral("SODA-bestand Verwijderen"), QStringLiteral("SODA-bestand Boeken"),
           QStringLiteral("Bekijk SODA-bestand (tekstformaat)"), QStringLiteral("Alle Foutieve SODA-bestanden Verwijderen"),
           QStringLiteral("SODA-bestand Controleren")},
          {QStringLiteral("Reset SODA-bestand ")});
    resize(ksb::ui::scaled(1173, ksb::ui::userScale()), ksb::ui::scaled(663, ksb::ui::userScale()));

    // The action is captured by value, because the click comes long after this constructor has
    // returned.
    const auto wire = [this](const QString &text, std::function<void()> action) {
        connect(Button(text), &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    const auto confirmed = [this] { return MsgQuestion(9, {5}, QString(), this) == mrYes; };
    // Checking and booking pass CurrentRecNo(), so the cursor returns to the same row; deleting
    // and resetting pass -1 and land on the first row.
    wire(QStringLiteral("SODA-bestand Controleren"), [this] {
        const int nr = Current("SodaNr", -1).toInt();
        RunStep(QStringLiteral("FOUT : Bij controleren van SODA-bestand"), [nr](auto &p) { p.B_SODA2_Check(nr, false); },
                CurrentRecNo());
    });
    wire(QStringLiteral("SODA-bestand Boeken"), [this] {
        const int nr = Current("SodaNr", -1).toInt();
        RunStep(QStringLiteral("FOUT : Bij Boeken van SODA-bestand"), [nr](auto &p) { p.B_SODA2_Boeken(nr); }, CurrentRecNo());
    });
    wire(QStringLiteral("SODA-bestand Verwijderen"), [this, confirmed] {
        if (!confirmed())
            return;
        const int nr = Current("SodaNr", -1).toInt();
        RunStep(QStringLiteral("FOUT : Bij verwijderen van SODA-bestand"), [nr](auto &p) { p.B_SODA2_Delete(nr, -1); }, -1);
    });
    // Needs no current number: it passes -1 as file number and 1 as second argument, where the
    // single delete passes the number and -1.
    wire(QStringLiteral("Alle Foutieve SODA-bestanden Verwijderen"), [this, confirmed] {
        if (confirmed())
            RunStep(QStringLiteral("FOUT : Bij verwijderen van SODA-bestand"), [](auto &p) { p.B_SODA2_Delete(-1, 1); }, -1);
    });
    wire(QStringLiteral("Reset SODA-bestand "), [this, confirmed] {
        if (!confirmed())
            return;
        const int nr = Current("SodaNr", -1).toInt();
        RunStep(QStringLiteral("FOUT : Bij Reset van SODA-bestand"), [nr](auto &p) { p.B_SODA2_Reset(nr); }, -1);
    });
    wire(QStringLiteral("Bekijk SODA-bestand (tekstformaat)"), [this] {
        TEditParamsForm dialog(this, QStringLiteral("Bekijken SODA-bestand"));
        dialog.SetBounds(1050, 100, 10);
        dialog.CreateGroup(QStringLiteral("data"), QString());
        // The pair \r\n is tried before a lone \n, so no carriage return stays behind: "A\r\nB\nC"
        // becomes A, B and C.
        const QStringList lines = Current("SodaData").toString().split(QRegularExpression(QStringLiteral("\r\n|\n")));
        dialog.AddMemoParam(QStringLiteral("data"), QStringLiteral("sodadata"), QStringLiteral("SODA-bestand :"), 900, &lines,
                            600);
        ksb::ui::Presenter::instance().exec(&dialog);
    });
    // The first read is done here and not in the base constructor, because Fetch and
    // ApplyEnableRules only resolve to this class once the base part is complete. Build must have
    // run before it.
    CBstatus->setCurrentIndex(0);
    Zoek();
}

std::unique_ptr<ksb::datasnap::TFDJSONDataSets> TKSB1460Form::Fetch(TKSBServerMethodsClient &proxy, bool &ok)
{
    std::unique_ptr<TResult> r;
    auto sets = proxy.B_SODA2_GetH(-1, CurrStatus, CBsort->currentIndex(), QString(), CurrFrom, CurrTo, r);
    // A missing result counts as a failure, just like one without IsSuccess.
    ok = r && r->IsSuccess;
    return sets;
}

void TKSB1460Form::ApplyEnableRules()
{
    const bool row = CDSh.Active() && CDSh.RecordCount() > 0 && GRIDh->currentIndex().isValid();
    for (QPushButton *b : m_functionButtons)
        b->setEnabled(row);
    // Narrows what the loop has just enabled, so it must come after it. Status 2 can still be
    // booked, 3 (booked) cannot, and the fallback 3 keeps the button off when no value is found.
    if (row)
        Button(QStringLiteral("SODA-bestand Boeken"))->setEnabled(Current("Status", 3).toInt() < 3);
}
