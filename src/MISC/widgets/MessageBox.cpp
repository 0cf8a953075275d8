/*
 * Builds and runs the modal message dialogs that answer with Ja, Nee, Ok or Annuleren. A Msg
 * function picks an icon and a button set by number and goes through showForm, which creates one
 * form, has DLG or ExDLG fill it, and deletes it afterwards. Both gather the message in m_lines,
 * from which showLines fills the memo and DesignHeight derives the height. run comes last, because
 * it sizes and places the filled dialog before executing it. Buttons and keys end the dialog
 * through done, and the presenter's result goes back to the caller. runReportingFailure takes the
 * same road to show an exception.
 */
#include "MessageBox.h"

#include "Exceptions.h"

#include "BASE500Objects.h"
#include "Presenter.h"
#include "ResourceStrings.h"
#include "WindowKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTime>
#include <QVBoxLayout>

// Qt does not allow Q_INIT_RESOURCE inside a namespace, so this wrapper stands outside the
// anonymous one.
static void initWidgetIcons()
{
    Q_INIT_RESOURCE(ksb_misc_ui_icons);
}

namespace {

constexpr int kDesignWidth = 550;
constexpr int kLineHeight = 18;
// Used both as the fixed height of LYdetails and in DesignHeight, so the dialog grows by exactly
// what the details strip takes.
constexpr int kDetailsHeight = 118;

// Cuts text into lines whatever its line endings. "a\r\nb\n" gives "a" and "b"; an empty text
// gives one empty line, which is why callers test isBlank first.
QStringList splitLines(const QString &text)
{
    QString t = text;
    // The pair goes first: replacing a lone \r earlier would turn each \r\n into two breaks and
    // add empty lines.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A closing line break ends the last line rather than starting another; without this it would
    // add an empty line to the message and to its height.
    if (t.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

bool isBlank(const QString &s)
{
    return s.trimmed().isEmpty();
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(80, 33);
    QFont f = b->font();
    f.setPixelSize(14);
    b->setFont(f);
    ksb::ui::makePlainButton(b);
    // An explicit hide keeps the button hidden when the dialog itself is shown;
    // applyIconAndButtons then shows the ones of the chosen set.
    b->hide();
    return b;
}

// Only 255 gives an empty name, which applyIconAndButtons reads as "no icon". An unknown code such
// as 0 or 9 falls to the warning icon.
QString iconFile(int icon)
{
    switch (icon) {
    case 1:
        return QStringLiteral(":/ksb/icons/ok_green.svg");
    case 2:
        return QStringLiteral(":/ksb/icons/Error_red.svg");
    case 3:
        return QStringLiteral(":/ksb/icons/Info.svg");
    case 4:
        return QStringLiteral(":/ksb/icons/warning_red.svg");
    case 5:
        return QStringLiteral(":/ksb/icons/stop2_red.svg");
    case 255:
        return QString();
    default:
        return QStringLiteral(":/ksb/icons/warning_red.svg"); // as laid out
    }
}

} // namespace

// The parent is the owner's top-level window, not the widget passed in, so the dialog is deleted
// along with that window. The answer buttons and the details strip start hidden; DLG or ExDLG
// shows what the message needs.
TMessageBoxForm::TMessageBoxForm(QWidget *owner)
    : QDialog(owner ? owner->window() : nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_owner(owner ? owner->window() : nullptr)
{
    initWidgetIcons();
    setObjectName(QStringLiteral("MessageBoxForm"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    auto *scaleLayout = new QVBoxLayout(PANELscale);
    scaleLayout->setContentsMargins(0, 0, 0, 0);
    scaleLayout->setSpacing(0);

    PANELmessage = new QWidget(PANELscale);
    PANELmessage->setObjectName(QStringLiteral("PANELmessage"));
    scaleLayout->addWidget(PANELmessage, 1);
    auto *messageLayout = new QVBoxLayout(PANELmessage);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(0);

    auto *LYh = new QWidget(PANELmessage);
    LYh->setObjectName(QStringLiteral("LYh"));
    messageLayout->addWidget(LYh, 1);
    auto *hLayout = new QHBoxLayout(LYh);
    hLayout->setContentsMargins(0, 0, 0, 0);
    hLayout->setSpacing(0);

    LYh_empty = new QWidget(LYh);
    LYh_empty->setObjectName(QStringLiteral("LYh_empty"));
    LYh_empty->setFixedWidth(65);
    auto *iconLayout = new QVBoxLayout(LYh_empty);
    iconLayout->setContentsMargins(10, 10, 10, 10);
    IMGsymbool = new QSvgWidget(LYh_empty);
    IMGsymbool->setObjectName(QStringLiteral("IMGsymbool"));
    IMGsymbool->setFixedSize(45, 45);
    IMGsymbool->load(iconFile(4));
    iconLayout->addWidget(IMGsymbool, 0, Qt::AlignTop);
    iconLayout->addStretch(1);
    hLayout->addWidget(LYh_empty);

    MEMOmessage = new QPlainTextEdit(LYh);
    MEMOmessage->setObjectName(QStringLiteral("MEMOmessage"));
    MEMOmessage->setReadOnly(true);
    MEMOmessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MEMOmessage->setFrameShape(QFrame::NoFrame);
    MEMOmessage->setFocusPolicy(Qt::ClickFocus);
    // Transparent through the palette: a style sheet here would stop the scaled font.
    QPalette clear = MEMOmessage->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    MEMOmessage->setPalette(clear);
    auto *memoBox = new QVBoxLayout;
    memoBox->setContentsMargins(5, 5, 5, 5);
    memoBox->addWidget(MEMOmessage);
    hLayout->addLayout(memoBox, 1);

    LYdetails = new QWidget(PANELmessage);
    LYdetails->setObjectName(QStringLiteral("LYdetails"));
    LYdetails->setFixedHeight(kDetailsHeight);
    auto *detailsLayout = new QHBoxLayout(LYdetails);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->setSpacing(0);
    auto *LYdetails_button = new QWidget(LYdetails);
    LYdetails_button->setObjectName(QStringLiteral("LYdetails_button"));
    LYdetails_button->setFixedWidth(65);
    auto *detailsButtonLayout = new QVBoxLayout(LYdetails_button);
    detailsButtonLayout->setContentsMargins(5, 10, 2, 2);
    BTNDetails = new QPushButton(QStringLiteral("Details"), LYdetails_button);
    BTNDetails->setObjectName(QStringLiteral("BTNDetails"));
    BTNDetails->setFixedSize(58, 22);
    ksb::ui::makePlainButton(BTNDetails);
    detailsButtonLayout->addWidget(BTNDetails, 0, Qt::AlignTop);
    detailsButtonLayout->addStretch(1);
    detailsLayout->addWidget(LYdetails_button);
    MemoInt = new QPlainTextEdit(LYdetails);
    MemoInt->setObjectName(QStringLiteral("MemoInt"));
    MemoInt->setReadOnly(true);
    auto *intBox = new QVBoxLayout;
    intBox->setContentsMargins(20, 10, 10, 10);
    intBox->addWidget(MemoInt);
    detailsLayout->addLayout(intBox, 1);
    // Hidden on its own account, so showing LYdetails in ExDLG brings up the "Details" button but
    // leaves the text closed until it is clicked.
    MemoInt->hide();
    messageLayout->addWidget(LYdetails);
    LYdetails->hide();
    connect(BTNDetails, &QPushButton::clicked, this, [this]() { BTNDetailsClick(); });

    PANELbuttons = new QWidget(PANELscale);
    PANELbuttons->setObjectName(QStringLiteral("PANELbuttons"));
    PANELbuttons->setFixedHeight(43);
    auto *buttons = new QHBoxLayout(PANELbuttons);
    buttons->setContentsMargins(0, 5, 4, 5);
    buttons->setSpacing(4);
    buttons->addStretch(1);
    BTNja = makeButton(PANELbuttons, "BTNja", QStringLiteral("Ja"));
    BTNnee = makeButton(PANELbuttons, "BTNnee", QStringLiteral("Nee"));
    BTNok = makeButton(PANELbuttons, "BTNok", QStringLiteral("Ok"));
    BTNcancel = makeButton(PANELbuttons, "BTNcancel", QStringLiteral("Annuleren"));
    // The order here is the order on screen, left to right, pushed to the right edge by the
    // stretch above. The init-capture copies the code, so each button keeps its own result after
    // the loop ends.
    for (auto [button, result] : { std::pair { BTNja, mrYes }, std::pair { BTNnee, mrNo },
             std::pair { BTNok, mrOk }, std::pair { BTNcancel, mrCancel } }) {
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, r = result]() { done(r); });
    }
    scaleLayout->addWidget(PANELbuttons);

    ksb::ui::installKeyUpPreview(this);
    const int scale = ksb::ui::userScale();
    // This width is final, as applyHeight changes only the height. 130 is also the lower bound in
    // DesignHeight.
    setFixedSize(ksb::ui::scaled(kDesignWidth, scale), ksb::ui::scaled(130, scale));
}

// Buttons are only shown here, not hidden again, so a form serves a single message;
// CreateMessageBoxForm makes a new one for each.
void TMessageBoxForm::applyIconAndButtons(int pIcon, int pButtons, int pCaption)
{
    const QString file = iconFile(pIcon);
    if (file.isEmpty()) {
        IMGsymbool->load(QByteArray());
        IMGsymbool->hide();
    } else {
        IMGsymbool->load(file);
        // An icon that did not load is hidden; its 65 wide column stays, so the text keeps its
        // place.
        IMGsymbool->setVisible(IMGsymbool->renderer()->isValid());
    }
    QPushButton *focus = nullptr;
    switch (pButtons) {
    case 0:
        BTNok->show();
        focus = BTNok;
        break;
    case 1:
        BTNok->show();
        BTNcancel->show();
        focus = BTNok;
        break;
    case 2:
        BTNja->show();
        BTNnee->show();
        // The questions start with the focus on the answer that changes least: Nee here, Annuleren
        // in set 3.
        focus = BTNnee;
        break;
    case 3:
        BTNcancel->show();
        BTNnee->show();
        BTNja->show();
        focus = BTNcancel;
        break;
    default:
        break;
    }
    // An unknown button set shows no buttons and leaves focus null; Escape still closes such a
    // dialog.
    if (focus)
        focus->setFocus();
    setWindowTitle(ksb::ui::resourceString(pCaption));
}

void TMessageBoxForm::addLines(const QString &text)
{
    m_lines += splitLines(text);
}

int TMessageBoxForm::DesignHeight() const
{
    // Three lines give 54 + 75 = 129, raised to 130; four give 147, or 265 with details; 35 give
    // 705, cut to 700. Entries of m_lines are counted, so a line the memo wraps counts once.
    int h = kLineHeight * static_cast<int>(m_lines.size()) + 65 + 5 + 5;
    // isHidden tells the strip's own state. isVisible would be false here before the dialog is on
    // screen, and run calls this before showing it.
    if (!LYdetails->isHidden())
        h += kDetailsHeight;
    return std::clamp(h, 130, 700);
}

void TMessageBoxForm::applyHeight()
{
    setFixedSize(width(), ksb::ui::scaled(DesignHeight(), ksb::ui::userScale()));
}

void TMessageBoxForm::showLines()
{
    MEMOmessage->setPlainText(m_lines.join(QLatin1Char('\n')));
    setProperty("presentedText", m_lines.join(QLatin1Char('\n')));
}

// A blank line parts the ids' lines from each other, but the text follows the last one directly.
// Two ids and the text "x\ny" give five lines: first, empty, second, x, y, so a design height of
// 165.
int TMessageBoxForm::DLG(
    int pIcon, int pButtons, int pCaption, const QList<int> &pIds, const QString &pText)
{
    applyIconAndButtons(pIcon, pButtons, pCaption);
    m_lines.clear();
    for (int id : pIds) {
        if (!m_lines.isEmpty())
            m_lines.append(QString());
        m_lines.append(ksb::ui::resourceString(id));
    }
    if (!isBlank(pText))
        addLines(pText);
    showLines();
    return run(true);
}

int TMessageBoxForm::ExDLG(int pIcon, int pButtons, int pCaption, const QList<int> &pIds,
    const QString &pText, const QString &pExtra, const QString &pDetails)
{
    applyIconAndButtons(pIcon, pButtons, pCaption);
    m_lines.clear();
    if (!isBlank(pText))
        addLines(pText);
    for (int id : pIds) {
        if (!m_lines.isEmpty())
            m_lines.append(QString());
        m_lines.append(ksb::ui::resourceString(id));
    }
    if (!isBlank(pExtra)) {
        // The blank line is added even when nothing stands before it, unlike the one between ids.
        m_lines.append(QString());
        addLines(pExtra);
    }
    if (!isBlank(pDetails)) {
        MemoInt->setPlainText(pDetails);
        // Must happen before run, whose applyHeight counts the strip only when it is no longer
        // hidden.
        LYdetails->show();
        setProperty("presentedDetails", pDetails);
    }
    showLines();
    return run(false);
}

// Places and executes the filled dialog and returns its result. Without an owner it is centred on
// the primary screen even when centreOnOwner is set.
int TMessageBoxForm::run(bool centreOnOwner)
{
    // Comes first because the centring below uses width() and height().
    applyHeight();
    QRect area;
    if (centreOnOwner && m_owner) {
        // The owner's middle minus half the dialog: an owner at left 100 and 800 wide has its
        // middle at 500, so a dialog 550 wide starts at 225.
        const QRect o = m_owner->frameGeometry();
        const int left
            = (2 * o.left() + o.width()) / 2 - static_cast<int>(std::lround(width() / 2.0));
        const int top
            = (2 * o.top() + o.height()) / 2 - static_cast<int>(std::lround(height() / 2.0));
        move(left, top);
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2,
            area.top() + (area.height() - height()) / 2);
    }
    QPointer<TMessageBoxForm> alive(this);
    const int result = ksb::ui::Presenter::instance().exec(this);
    // An owner's window that closed while the message was up took this dialog with it.
    if (alive && m_owner) {
        m_owner->show();
        m_owner->activateWindow();
    }
    return result;
}

// Opens or closes only the memo. DesignHeight looks at LYdetails, so the dialog keeps its size.
void TMessageBoxForm::BTNDetailsClick()
{
    MemoInt->setVisible(MemoInt->isHidden());
    applyHeight();
}

// Enter answers Ok on the press; Ja waits for the release. Enter and Escape are accepted in every
// case, and other keys go to QWidget, not QDialog, so QDialog's own handling of default button and
// Escape stays out of play.
void TMessageBoxForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!BTNok->isHidden())
            done(mrOk);
        event->accept();
        return;
    case Qt::Key_Escape: // handled when released
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Answers by key, but only for a button that is shown: "n" on a box with just Ok goes to the base
// class. Escape is the exception and gives mrCancel even without Annuleren, so a Ja/Nee question
// can return a third value.
void TMessageBoxForm::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    const QString text = event->text();
    const bool yesKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F12
        || text == QLatin1String("J") || text == QLatin1String("j") || text == QLatin1String("Y")
        || text == QLatin1String("y");
    const bool noKey = text == QLatin1String("N") || text == QLatin1String("n");
    if (key == Qt::Key_Escape)
        done(mrCancel);
    else if (yesKey && !BTNja->isHidden())
        done(mrYes);
    else if (noKey && !BTNnee->isHidden())
        done(mrNo);
    else if (key == Qt::Key_F12 && !BTNok->isHidden())
        done(mrOk);
    else {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
}

// QDialog's own reject would end with 0, which is mrNone here; callers get mrCancel instead.
void TMessageBoxForm::reject()
{
    done(mrCancel);
}

// setFixedSize in the constructor and in applyHeight leads here, so the contents are scaled again
// after a change of size.
void TMessageBoxForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ksb::ui::userScale());
}

void TMessageBoxForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
}

// 09:05:07.042 gives "MessageBoxForm09050742"; a second one in the same millisecond gets "_2".
// Only direct children of pOwner are compared.
QString MessageBoxName(QObject *pOwner, const QTime &pNow)
{
    // hhnnssz: hours, minutes, seconds and the milliseconds without leading zeros.
    const QString base = QStringLiteral("MessageBoxForm") + pNow.toString(QStringLiteral("hhmmss"))
        + QString::number(pNow.msec());
    if (!pOwner)
        return base;
    auto taken = [pOwner](const QString &name) {
        return pOwner->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) != nullptr;
    };
    QString name = base;
    for (int n = 2; taken(name); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

std::unique_ptr<TMessageBoxForm> CreateMessageBoxForm(QWidget *pOwner)
{
    auto form = std::make_unique<TMessageBoxForm>(pOwner);
    // The name is checked against the form's real parent, the owner's window, because that is
    // where earlier dialogs hang.
    form->setObjectName(MessageBoxName(form->parent(), QTime::currentTime()));
    return form;
}

namespace {

// Shows one message dialog and deletes it once: when the owner's window closed while the
// message was up, Qt deleted the dialog with it and the holder lets go of it.
int showForm(QWidget *owner, const std::function<int(TMessageBoxForm &)> &show)
{
    auto form = CreateMessageBoxForm(owner);
    QPointer<TMessageBoxForm> alive(form.get());
    const int result = show(*form);
    // Normally the unique_ptr deletes the form, which then leaves its parent's list of children.
    // If Qt deleted it first, the pointer must be dropped or it would be deleted twice.
    if (!alive)
        (void)form.release();
    return result;
}

int showMessage(
    int icon, int buttons, int caption, const QList<int> &ids, const QString &text, QWidget *owner)
{
    // Capturing by reference works because showForm runs the lambda before it returns.
    return showForm(
        owner, [&](TMessageBoxForm &form) { return form.DLG(icon, buttons, caption, ids, text); });
}

} // namespace

int MsgSuccess(int c, const QList<int> &ids, const QString &t, QWidget *o)
{
    return showMessage(1, 0, c, ids, t, o);
}
int MsgError(int c, const QList<int> &ids, const QString &t, QWidget *o)
{
    return showMessage(2, 0, c, ids, t, o);
}
int MsgInfo(int c, const QList<int> &ids, const QString &t, QWidget *o)
{
    return showMessage(3, 0, c, ids, t, o);
}
int MsgQuestion(int c, const QList<int> &ids, const QString &t, QWidget *o)
{
    return showMessage(3, 2, c, ids, t, o);
}
int MsgQuestionCancel(int c, const QList<int> &ids, const QString &t, QWidget *o)
{
    return showMessage(3, 3, c, ids, t, o);
}
int MsgWarning(int c, const QList<int> &ids, const QString &t, QWidget *o)
{
    return showMessage(4, 1, c, ids, t, o);
}
// Passes the same icon and buttons as MsgWarning, so the two behave alike.
int MsgWarning2(int c, const QList<int> &ids, const QString &t, QWidget *o)
{
    return showMessage(4, 1, c, ids, t, o);
}
// Asks Ja or Nee with the focus on Nee, so the caller has to look at the result.
int MsgStop(int c, const QList<int> &ids, const QString &t, QWidget *o)
{
    return showMessage(5, 2, c, ids, t, o);
}

int MsgErrorEx(int pCaption, const QList<int> &pIds, const QString &pText, const QString &pExtra,
    const QString &pDetails, QWidget *pOwner)
{
    return showForm(pOwner, [&](TMessageBoxForm &form) {
        return form.ExDLG(2, 0, pCaption, pIds, pText, pExtra, pDetails);
    });
}

int MsgErrorEx(int pCaption, const QList<int> &pIds, const QString &pText, const TResult *pResult,
    QWidget *pOwner)
{
    // Without a result both strings are empty, and ExDLG then leaves out the extra lines and the
    // details strip.
    return MsgErrorEx(pCaption, pIds, pText, pResult ? pResult->ExtMss : QString(),
        pResult ? pResult->IntMss : QString(), pOwner);
}

namespace ksb::ui {

QString failureText(const std::exception &e)
{
    if (const auto *rtl = dynamic_cast<const ksb::rtl::Exception *>(&e))
        return rtl->message();
    return QString::fromUtf8(e.what());
}

// Returns false only after the user has closed the message. Only exceptions derived from
// std::exception are caught; others pass through. owner is used after the action has failed, so it
// must outlive the action.
bool runReportingFailure(const std::function<void()> &action, QWidget *owner)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : ") + failureText(e), owner);
    }
    return false;
}

} // namespace ksb::ui
