/*
 * Edits a list of lines as one text in a fixed-size dialog. Stelin joins the lines into the memo
 * and Lines splits the memo's text again, so the caller's list is never written to. The buttons
 * and the key release handler end in done() with 1 or 2, and resizeEvent applies the user's scale
 * to the panel that holds the controls.
 */
#include "EditMemo.h"

#include "WindowKit.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEditMemoForm::TEditMemoForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("EditMemoForm"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PanelScale = new QWidget(this);
    PanelScale->setObjectName(QStringLiteral("PanelScale"));
    outer->addWidget(PanelScale);
    auto *layout = new QVBoxLayout(PanelScale);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MEMO = new QPlainTextEdit(PanelScale);
    MEMO->setObjectName(QStringLiteral("MEMO"));
    auto *memoBox = new QVBoxLayout;
    memoBox->setContentsMargins(5, 5, 5, 5);
    memoBox->addWidget(MEMO);
    layout->addLayout(memoBox, 1);

    Panel3 = new QWidget(PanelScale);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(44);
    layout->addWidget(Panel3);
    auto *buttons = new QHBoxLayout(Panel3);
    buttons->setContentsMargins(0, 6, 12, 16);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    BTNOk = new QPushButton(QStringLiteral("Ok"), Panel3);
    BTNOk->setObjectName(QStringLiteral("BTNOk"));
    BTNCancel = new QPushButton(QStringLiteral("Annuleren"), Panel3);
    BTNCancel->setObjectName(QStringLiteral("BTNCancel"));
    for (QPushButton *b : { BTNOk, BTNCancel }) {
        b->setFixedSize(80, 22);
        ksb::ui::makePlainButton(b);
        buttons->addWidget(b);
    }
    connect(BTNOk, &QPushButton::clicked, this, [this]() { done(1); });
    connect(BTNCancel, &QPushButton::clicked, this, [this]() { done(2); });

    ksb::ui::installKeyUpPreview(this);
    // 640 by 480 is the unscaled size. The window itself lies outside PanelScale, so its own size
    // is scaled here.
    const int scale = ksb::ui::userScale();
    setFixedSize(ksb::ui::scaled(640, scale), ksb::ui::scaled(480, scale));
}

void TEditMemoForm::Stelin(const QString &pTitel, const QStringList *pLines)
{
    setWindowTitle(pTitel);
    // A null list also clears what an earlier call left in the memo.
    MEMO->setPlainText(pLines ? pLines->join(QLatin1Char('\n')) : QString());
    MEMO->setFocus();
}

QStringList TEditMemoForm::Lines() const
{
    const QString text = MEMO->toPlainText();
    // Splitting an empty text would give one empty line, hence the special case. The text "a\n"
    // gives "a" and an empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString TEditMemoForm::Text() const
{
    return MEMO->toPlainText();
}

void TEditMemoForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) { // closes when released
        event->accept();
        return;
    }
    // Goes past QDialog, whose handler would press the default button on Enter.
    QWidget::keyPressEvent(event);
}

void TEditMemoForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        done(2);
    else if (event->key() == Qt::Key_F12)
        done(1);
    else
        QWidget::keyReleaseEvent(event);
}

void TEditMemoForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PanelScale, ksb::ui::userScale());
}
