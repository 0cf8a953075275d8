/*
 * Shows the placeholders in a tree and writes a double-clicked one into the memo that the opener
 * put in CallbackMemo. The braces in each line mark what is inserted; the rest is explanation for
 * the user.
 */
#include "KSB9055c.h"
#include "SettingsWidgets.h"

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TKSB9055cForm::TKSB9055cForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("KSB9055cForm"));
    setWindowTitle(QStringLiteral("Parameters Teksten"));
    auto *v = new QVBoxLayout(this);
    TVHelp = ksb::settings::named<QTreeWidget>(this, "TVHelp");
    TVHelp->setHeaderHidden(true);
    v->addWidget(TVHelp);
    auto *root = new QTreeWidgetItem(TVHelp, {QStringLiteral("Variabelen voor de rappels")});
    // Each entry must start with the placeholder in braces, as TVHelpDblClick cuts it out of this
    // visible text.
    for (const char *text :
         {"{Naam} : Naam van de klant", "{Naam1} : 1ste van de klant", "{Voornaam} : Voornaam van de klant",
          "{Date} : Datum", "{Cust.No} : Klantnummer", "{Debet} : Totaal Debet", "{Credit} :Totaal Credit",
          "{Bedrag} : Totaal Saldo", "{Intrest} : Totale Intrest", "{Administratie} : Totaal Administratiekosten",
          "{Service} : Totaal Servicekosten", "{Rappels} : Aantal rappels al gestuurd",
          "{Dagen} : Aantal dagen oudste factuur", "{Tel} : Telefoon", "{Fax} : Fax ", "{Email} : Email adres"})
        new QTreeWidgetItem(root, {QString::fromUtf8(text)});
    root->setExpanded(true);
    connect(TVHelp, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { TVHelpDblClick(item); });
    resize(360, 420);
}

// Does nothing without a target memo. The root line has no opening brace and is ignored too.
void TKSB9055cForm::TVHelpDblClick(QTreeWidgetItem *item)
{
    if (!CallbackMemo || !item)
        return;
    const QString text = item->text(0);
    const int close = text.indexOf(QLatin1Char('}'));
    if (!text.startsWith(QLatin1Char('{')) || close < 0)
        return;
    // Inserted at the caret, which stays where it was.
    QTextCursor caret = CallbackMemo->textCursor();
    const int at = caret.position();
    // For "{Naam} : Naam van de klant" the closing brace is at index 5, so the first 6 characters,
    // {Naam}, are inserted. As the caret then returns to its old position, choosing {Tel} next
    // gives {Tel}{Naam}.
    caret.insertText(text.left(close + 1));
    caret.setPosition(at);
    CallbackMemo->setTextCursor(caret);
}
