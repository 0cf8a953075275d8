/*
 * Shows one user's agenda and acts on the activity selected in it. Load asks the timeline frame
 * for the current user; the frame answers through OnChange, which copies its selection into
 * FSelectedActiviteit and sets the buttons. Buttons work on that borrowed pointer through the data
 * module and then call Load, which replaces the activities. The pointer is therefore valid only
 * until the next load, and OnChange must be in place before the first one at the end of the
 * constructor.
 */
#include "DOS3010.h"

#include "CrmKit.h"
#include "DOS3000CRMUnit.h"
#include "DOS3005.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MessageBox.h"
#include "PlatformCode.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using ksb::crm::named;
using ksb::crm::roundButton;

TDOS3010Form::TDOS3010Form(TdmCRM *crm, QWidget *parent) : QDialog(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("DOS3010"));
    setWindowTitle(QStringLiteral("Overzicht"));
    setWindowFlags(Qt::Window);
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Gebruiker :"), this));
    CBUser = named(new QComboBox(this), "CBUser");
    top->addWidget(CBUser, 1);
    BTNPin = roundButton(this, "BTNPin", QStringLiteral("attachment.svg"), QString(), QStringLiteral("Altijd bovenaan"));
    BTNPin->setCheckable(true);
    top->addWidget(BTNPin);
    root->addLayout(top);
    CRMFrame = new TCRMFrame(crm, this);
    CRMFrame->setObjectName(QStringLiteral("CRMFrame"));
    root->addWidget(CRMFrame, 1);
    auto *bar = new QHBoxLayout;
    for (QToolButton *b : ksb::crm::roundButtons(this, {{&BTNRefresh, "BTNRefresh", "refresh.svg", "Refresh"},
                                                         {&BTNAddActiviteit, "BTNAddActiviteit", "add.svg", "Toevoegen"},
                                                         {&BTNEditProj, "BTNEditProj", "edit.svg", "Wijzigen"},
                                                         {&BTNFinnishProj, "BTNFinnishProj", "ok.svg", "Afwerken"},
                                                         {&BTNDelProj, "BTNDelProj", "delete.svg", "Verwijderen"},
                                                         {&BTNProject, "BTNProject", "open.svg", "Openen"}}))
        bar->addWidget(b, b == BTNProject ? 1 : 0);
    root->addLayout(bar);

    // The users, the logged-in user chosen.
    m_filling = true;
    // The row number in the box is later passed to Users.GetLogin, so names and logins must keep
    // the same order.
    if (crm)
        CBUser->addItems(crm->Users.GetNames());
    CBUser->setCurrentIndex(crm ? crm->Users.GetIndexLogin(ClientVar::UserLoginName) : -1);
    m_filling = false;
    // Set by hand because the box's handler is connected further down and does not see the choice
    // made above.
    CurrGebruiker = ClientVar::UserLoginName;
    Place();
    CRMFrame->OnChange = [this] {
        FSelectedActiviteit = CRMFrame->SelectedActiviteit();
        UpdateButtons();
    };

    connect(CBUser, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || !m_crm || index < 0)
            return;
        // If the login lookup throws, the previous user and agenda stay.
        try {
            CurrGebruiker = m_crm->Users.GetLogin(index);
        } catch (const std::exception &) {
            return;
        }
        Load();
    });
    connect(BTNPin, &QToolButton::toggled, this, [this](bool on) {
        // Qt hides a window when its flags change, so a visible one has to be shown again.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
    });
    connect(BTNRefresh, &QToolButton::clicked, this, [this] { Load(); });
    connect(BTNAddActiviteit, &QToolButton::clicked, this, [this] {
        // The new activity takes over the relation of the selected one, or starts with empty keys,
        // and in either case gets no project (-1).
        const TCRMActiviteit *a = FSelectedActiviteit;
        if (m_crm && m_crm->AddActiviteit(0, a ? a->KL : QString(), a ? a->KLNR : QString(), 0, -1))
            Load();
    });
    connect(BTNEditProj, &QToolButton::clicked, this, [this] {
        if (m_crm && FSelectedActiviteit && m_crm->EditActiviteit(FSelectedActiviteit))
            Load();
    });
    connect(BTNFinnishProj, &QToolButton::clicked, this, [this] {
        if (!m_crm || !FSelectedActiviteit)
            return;
        // The result is not looked at: the agenda reloads either way.
        m_crm->FinishActiviteit(FSelectedActiviteit);
        Load();
    });
    connect(BTNDelProj, &QToolButton::clicked, this, [this] {
        if (!m_crm || !FSelectedActiviteit)
            return;
        if (MsgQuestion(0, {}, QStringLiteral("Activiteit verwijderen?"), this) == 6
            && m_crm->DeleteActiviteit(FSelectedActiviteit))
            Load();
    });
    connect(BTNProject, &QToolButton::clicked, this, [this] {
        if (m_crm && FSelectedActiviteit)
            m_crm->OpenProj(FSelectedActiviteit);
    });
    UpdateButtons();
    Load();
}

// With a screen of 1080 and a bar of 48 this gives 1080 - 48 - 40 = 992; with a bar of 1080 at the
// side it gives 1040. A bar reported taller than the screen falls back to the designed height.
int TDOS3010Form::DockedHeight(const QRect &screen, const QRect *taskbar, int designed)
{
    if (!taskbar)
        return designed;
    if (screen.height() > taskbar->height())
        return screen.height() - taskbar->height() - 40;
    if (screen.height() == taskbar->height())
        return screen.height() - 40;
    return designed;
}

void TDOS3010Form::Place()
{
    // The scale is a percentage, and zero or less counts as 100. At 125 the height is 797 * 1.25 =
    // 996.25, rounded to 996.
    const double scale = ClientVar::UserSchaal > 0 ? ClientVar::UserSchaal / 100.0 : 1.0;
    int height = int(797 * scale + 0.5);
    QRect bar;
    // A known task bar replaces the scaled height; otherwise the scaled one stands. The width is
    // fixed at 450.
    if (GetTaskbarRect(bar)) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            height = DockedHeight(screen->geometry(), &bar, height);
    }
    resize(450, height);
    // Left plus width puts the window against the main window's right edge: left 100 and width
    // 1200 give 1300.
    if (QWidget *main = parentWidget())
        move(main->geometry().left() + main->geometry().width(), main->geometry().top());
}

void TDOS3010Form::Load()
{
    CRMFrame->LoadGebruiker(CurrGebruiker, -1, 25);
}

void TDOS3010Form::UpdateButtons()
{
    for (QToolButton *b : {BTNAddActiviteit, BTNEditProj, BTNFinnishProj, BTNDelProj, BTNProject})
        b->setEnabled(false);
    BTNAddActiviteit->setEnabled(true);
    // At status 1 in project 12, finishing and opening are possible, editing and deleting are not.
    // Without a positive ProjID there is no project to open.
    if (const TCRMActiviteit *a = FSelectedActiviteit) {
        BTNEditProj->setEnabled(a->Verwerkstatus == 0);
        BTNDelProj->setEnabled(a->Verwerkstatus == 0);
        BTNFinnishProj->setEnabled(true);
        BTNProject->setEnabled(a->ProjID > 0);
    }
}

void TDOS3010Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        Load();
        return;
    case Qt::Key_F7:
        CRMFrame->Prev();
        return;
    case Qt::Key_F8:
        CRMFrame->Next();
        return;
    // Handled here because QDialog would close the window on Escape; it goes back to the timeline
    // instead.
    case Qt::Key_Escape:
        CRMFrame->ResetTab();
        return;
    // Swallowed, as QDialog would otherwise press its default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
