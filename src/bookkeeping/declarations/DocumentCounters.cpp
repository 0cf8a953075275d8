/*
 * Shows the outcome of a document pre-check and asks whether to go on in spite of it. A creation
 * dialog clears the counters, runs the server's check under the wait window, and shows the total
 * separately, since the check fills in just the four journal kinds. The read-only fields are
 * themselves the store of the counts, and the label property that of the icon names, so there is
 * no second copy to keep in step. The two question functions work from the numbers passed to them
 * and do not read the counters.
 */
#include "DocumentCounters.h"

#include "DMForm.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Wait.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

TDocumentCounters::TDocumentCounters(QWidget *parent) : QGroupBox(parent)
{
    // Registers the icons before SetIcon looks them up by resource path; doing so again after
    // program start does no harm.
    Q_INIT_RESOURCE(declarations);
    setObjectName(QStringLiteral("GRBcontrole"));
    auto *form = new QFormLayout(this);
    // The last two parameters are references to the member pointers, so each call creates the
    // widgets and stores them in the members that edit() and icon() read.
    const auto row = [&](const char *editName, const char *iconName, const QString &label, QLineEdit *&e, QLabel *&i) {
        e = new QLineEdit(QStringLiteral("0"));
        e->setObjectName(QLatin1String(editName));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaximumWidth(60);
        i = new QLabel;
        i->setObjectName(QLatin1String(iconName));
        i->setFixedSize(20, 20);
        auto *line = new QHBoxLayout;
        line->addWidget(e);
        line->addWidget(i);
        line->addStretch();
        form->addRow(label, line);
    };
    row("EDonafgewerkt", "BMPafgewerkt", QStringLiteral("Voorlopig geboekte en/of SCAN documenten : "), EDonafgewerkt,
        BMPafgewerkt);
    row("EDaank", "BMPaank", QStringLiteral("Aankoop :"), EDaank, BMPaank);
    row("EDverk", "BMPverk", QStringLiteral("Verkoop :"), EDverk, BMPverk);
    row("EDfin", "BMPfin", QStringLiteral("Financieel :"), EDfin, BMPfin);
    row("EDdiv", "BMPdiv", QStringLiteral("Divers :"), EDdiv, BMPdiv);
}

QLineEdit *TDocumentCounters::edit(Kind kind) const
{
    // The order must be that of the enum Kind, whose value is the index; a new kind needs its
    // place here and in icon() alike.
    QLineEdit *const edits[] = {EDonafgewerkt, EDaank, EDverk, EDfin, EDdiv};
    return edits[kind];
}

QLabel *TDocumentCounters::icon(Kind kind) const
{
    QLabel *const icons[] = {BMPafgewerkt, BMPaank, BMPverk, BMPfin, BMPdiv};
    return icons[kind];
}

void TDocumentCounters::SetCount(Kind kind, int count)
{
    edit(kind)->setText(QString::number(count));
}

int TDocumentCounters::Count(Kind kind) const
{
    // Text that is not a number counts as 0.
    return edit(kind)->text().toInt();
}

void TDocumentCounters::SetIcon(Kind kind, const QString &name)
{
    QLabel *l = icon(kind);
    // A pixmap cannot tell which icon it came from, so the name is kept beside it for Icon() to
    // return.
    l->setProperty("icon", name);
    l->setPixmap(name.isEmpty() ? QPixmap() : QIcon(QStringLiteral(":/declarations/icons/") + name).pixmap(18, 18));
}

QString TDocumentCounters::Icon(Kind kind) const
{
    return icon(kind)->property("icon").toString();
}

// Clearing also removes the total's icon, which differs from ToonTotaal(0, 0): that shows the
// green one as the result of a check that found nothing.
void TDocumentCounters::Wis()
{
    for (Kind k : {Totaal, Aankoop, Verkoop, Financieel, Divers}) {
        SetCount(k, 0);
        SetIcon(k, QString());
    }
}

void TDocumentCounters::ToonTotaal(int errors, int warnings)
{
    // With 2 errors and 3 warnings the total reads 5 with the error icon; with 0 and 3 it reads 3
    // with the warning icon.
    SetCount(Totaal, errors + warnings);
    SetIcon(Totaal, errors > 0     ? QStringLiteral("Error_red.svg")
                    : warnings > 0 ? QStringLiteral("warning_red.svg")
                                   : QStringLiteral("ok_green.svg"));
}

bool MakeDespiteFindings(int caption, int errors, int warnings, const QString &what, QWidget *owner)
{
    const QChar cr(13);
    // Errors go first, so with both kinds present a single question names both numbers and offers
    // a provisional document. An answer other than Yes counts as a refusal.
    if (errors > 0)
        return MsgQuestion(caption, {},
                           QStringLiteral("Er zijn nog %1 fout(en) en %2 waarschuwing(en).").arg(errors).arg(warnings) + cr
                               + QStringLiteral("Een voorlopige %1 opmaken? ").arg(what),
                           owner)
               == mrYes;
    if (warnings > 0)
        return MsgQuestion(caption, {},
                           QStringLiteral("Er zijn nog %1 waarschuwing(en).").arg(warnings) + cr
                               + QStringLiteral("%1 toch opmaken? ").arg(what),
                           owner)
               == mrYes;
    return true;
}

bool MakeWithErrorsLeft(int errors, const QString &question, QWidget *owner)
{
    if (errors <= 0)
        return true;
    return MsgQuestion(0, {}, QStringLiteral("Er zijn nog %1 Fout(en).").arg(errors) + QChar(13) + question, owner) == mrYes;
}

// The constructor shows the window and the destructor hides it, so an early return or an exception
// during the check cannot leave it on screen. Both do nothing when there is no wait window.
TDocumentCheckWait::TDocumentCheckWait()
{
    if (WaitForm) {
        WaitForm->Stelin(QStringLiteral("Controle Documenten"), QStringLiteral("Controle van de documenten in de boekhouding."),
                         false);
        WaitForm->show();
    }
}

TDocumentCheckWait::~TDocumentCheckWait()
{
    if (WaitForm)
        WaitForm->hide();
}

// `tellers` and `flagged` are used without a test and must not be null. A returned result does not
// mean success: the caller still has to look at IsSuccess.
std::unique_ptr<TBTWResult> ControleerIcDocumenten(TDMForm *dm, const QDate &van, const QDate &tot,
                                                   const QString &failureText, bool (*flagged)(int),
                                                   TDocumentCounters *tellers, QWidget *owner)
{
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return nullptr;
    auto r = proxy->B_ICL_Check(ksb::rtl::dateToDateTime(van), ksb::rtl::dateToDateTime(tot));
    // A failed answer and a missing one are both reported, but only the missing one ends here. A
    // failed answer goes on, so its counts are still shown.
    if (!r || !r->IsSuccess)
        MsgErrorEx(0, {}, failureText, r.get(), owner);
    if (!r)
        return nullptr;
    const std::pair<TDocumentCounters::Kind, int> counts[] = {{TDocumentCounters::Aankoop, r->xAANKerr},
                                                              {TDocumentCounters::Verkoop, r->xVERKerr},
                                                              {TDocumentCounters::Financieel, r->xFINerr},
                                                              {TDocumentCounters::Divers, r->xDIVerr}};
    for (const auto &[kind, n] : counts) {
        tellers->SetCount(kind, n);
        tellers->SetIcon(kind, flagged(n) ? QStringLiteral("warning_red.svg") : QString());
    }
    return r;
}
