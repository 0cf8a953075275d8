/*
 * Edits one document text in ten memos, one per language slot, and turns it into a record for the
 * caller. FillFields loads an existing row and is skipped for a new text; done() copies the
 * controls into CurrDocTeksten as the dialog ends. The position in Memos links the parts: the same
 * index picks the tab, the table column and the record field.
 */
#include "KSB9055b.h"
#include "KSB9055c.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MemTable.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "WindowKit.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace ksb::settings;

// The record exists from the start, so done() can dereference it without a check.
TKSB9055bForm::TKSB9055bForm(const QStringList &languages, QWidget *owner)
    : QDialog(owner), CurrDocTeksten(ksb::datasnap::makeRecord<TDocTeksten>())
{
    setObjectName(QStringLiteral("KSB9055bForm"));
    setWindowTitle(QStringLiteral("Documenttekst"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto *v = new QVBoxLayout(this);
    PANELtop = named<QWidget>(this, "PANELtop");
    auto *tf = new QFormLayout(PANELtop);
    tf->setContentsMargins(0, 0, 0, 0);
    EDtitel = textEdit(PANELtop, "EDtitel");
    EDtitel->setMaxLength(30);
    tf->addRow(QStringLiteral("Titel : "), EDtitel);
    v->addWidget(PANELtop);
    TC = named<QTabWidget>(this, "TC");
    TC->setTabPosition(QTabWidget::South);
    for (int i = 1; i <= 10; ++i) {
        auto *tab = new QWidget;
        tab->setObjectName(QStringLiteral("TabItem%1").arg(i));
        auto *tv = new QVBoxLayout(tab);
        auto *memo = new QPlainTextEdit(tab);
        memo->setObjectName(QStringLiteral("Memo%1").arg(i));
        tv->addWidget(memo);
        Memos << memo;
        // Slots beyond the given languages fall back to the object name: with three languages,
        // tabs 4 to 10 read TabItem4 to TabItem10.
        TC->addTab(tab, i - 1 < languages.size() && i - 1 < 10 ? languages[i - 1] : tab->objectName());
    }
    TC->setCurrentIndex(0);
    v->addWidget(TC, 1);
    auto *b = new QHBoxLayout;
    BTNhelp = button(this, "BTNhelp", QStringLiteral("Help"));
    BTNok = button(this, "BTNok", QStringLiteral("Ok"));
    BTNcancel = button(this, "BTNcancel", QStringLiteral("Annuleren"));
    b->addWidget(BTNhelp);
    b->addStretch(1);
    b->addWidget(BTNok);
    b->addWidget(BTNcancel);
    v->addLayout(b);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTNhelp, &QPushButton::clicked, this, &TKSB9055bForm::BTNhelpClick);
    // Enter moves on from the title; in the memos it makes a new line.
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(640, ClientVar::UserSchaal), ksb::ui::scaled(460, ClientVar::UserSchaal));
}

// Defined here, where TDocTeksten is a complete type; the header only declares it forward, and the
// unique_ptr cannot delete an incomplete type.
TKSB9055bForm::~TKSB9055bForm() = default;

// Meant for a freshly built editor, as the texts are appended to the memos and do not replace what
// is there.
void TKSB9055bForm::FillFields(const ksb::memtable::TFDMemTable &pDS)
{
    EDtitel->setText(pDS.FieldByName(QStringLiteral("titel")).AsString().trimmed());
    for (int i = 0; i < 10; ++i) {
        // The first column has no number: index 0 reads tekst, index 1 tekst2 and index 9 tekst10.
        // A column that the table lacks leaves its memo empty.
        const QString column = i == 0 ? QStringLiteral("tekst") : QStringLiteral("tekst%1").arg(i + 1);
        if (const auto *field = pDS.FindField(column))
            Memos[i]->appendPlainText(field->AsString());
    }
    PANELtop->setEnabled(false);
}

void TKSB9055bForm::BTNhelpClick()
{
    TKSB9055cForm help(this);
    // Each tab page holds a single plain text edit, so the search by type finds the memo of the
    // open language.
    if (auto *tab = TC->currentWidget())
        help.CallbackMemo = tab->findChild<QPlainTextEdit *>();
    ksb::ui::Presenter::instance().exec(&help);
}

// Accept and reject both end here, so the record is filled on cancel as well and the caller must
// look at the dialog result. Copying comes before the base call so that the record is complete
// when the finished and accepted signals go out.
void TKSB9055bForm::done(int result)
{
    TDocTeksten &t = *CurrDocTeksten;
    t.Titel = EDtitel->text();
    // The order must match Memos: Memos[0] goes to Tekst, Memos[1] to Tekst2 and so on up to
    // Tekst10.
    QString *texts[] = {&t.Tekst, &t.Tekst2, &t.Tekst3, &t.Tekst4, &t.Tekst5,
                        &t.Tekst6, &t.Tekst7, &t.Tekst8, &t.Tekst9, &t.Tekst10};
    for (int i = 0; i < 10; ++i)
        *texts[i] = Memos[i]->toPlainText();
    QDialog::done(result);
}
