/*
 * Collects the choices for an address list and keeps them as plain texts on the dialog. The
 * constructor fills three of the four tick lists from fixed column tables; the fourth depends on
 * the list kind and stays empty until StelIn fills it. On OK, Accept walks the lists beside the
 * same column tables, so a tick is tied to its column by position alone. The state date and the
 * result format are not copied into the kept texts but stay in their widgets.
 */
#include "DOS1100.h"

#include "AddressListColumns.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ksb::objects::ListColumn;

namespace {

// The list is made without a parent; the tab widget takes ownership when the constructor adds it
// as a page. The list is also the context object of its own connection, so the lambda cannot
// outlive the pointer it captures.
QListWidget *fieldList(const char *name)
{
    auto *list = new QListWidget;
    list->setObjectName(QLatin1String(name));
    // A double click inverts every tick of the list.
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    return list;
}

// Items are made in the order of the columns, and tickedCodes relies on that order to find the
// code of an item. The clear lets StelIn fill the same list again for another kind without leaving
// old items behind.
void fill(QListWidget *list, std::span<const ListColumn> columns)
{
    list->clear();
    for (const ListColumn &c : columns) {
        // Giving the list to the constructor appends the item and hands over its ownership.
        auto *item = new QListWidgetItem(QString::fromUtf8(c.item), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box only appears once the item has a check state, so an unticked item needs
        // this explicit value.
        item->setCheckState(Qt::Unchecked);
    }
}

// The codes of the ticked items in item order, each followed by CR LF.
QString tickedCodes(const QListWidget *list, std::span<const ListColumn> columns)
{
    QString out;
    // Item i belongs to columns[i]; the second bound keeps the index inside the span when the list
    // is the longer of the two. With three columns and the first and third ticked, the result
    // holds two codes and two line ends; with nothing ticked it is empty.
    for (int i = 0; i < list->count() && i < static_cast<int>(columns.size()); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out += QLatin1String(columns[i].code) + QStringLiteral("\r\n");
    return out;
}

} // namespace

TDOS1100Form::TDOS1100Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DOS1100Form"));
    setWindowTitle(QStringLiteral("Algemene Adressenlijst"));
    auto *main = new QVBoxLayout(this);
    TCvelden = new QTabWidget;
    TCvelden->setObjectName(QStringLiteral("TCvelden"));
    LBadr = fieldList("LBadr");
    LBadrcontacts = fieldList("LBadrcontacts");
    LBadrksb = fieldList("LBadrksb");
    LBadrcom = fieldList("LBadrcom");
    fill(LBadr, ksb::objects::kAdrColumnsOfList);
    fill(LBadrcontacts, ksb::objects::kContactColumnsOfList);
    fill(LBadrksb, ksb::objects::kKsbColumnsOfList);
    TCvelden->addTab(LBadr, QStringLiteral("Velden Adressen"));
    TCvelden->addTab(LBadrcontacts, QStringLiteral("Velden Contactgegevens"));
    TCvelden->addTab(LBadrksb, QStringLiteral("Velden Boekhouding"));
    // The page is the list itself. StelIn finds the tab through this widget, so its number does
    // not depend on the order of the addTab calls.
    TIadrcom = LBadrcom;
    TCvelden->addTab(LBadrcom, QStringLiteral("Velden Commercieel Beheer"));
    main->addWidget(TCvelden, 1);

    auto *form = new QFormLayout;
    EDtoestand = new QLineEdit;
    EDtoestand->setObjectName(QStringLiteral("EDtoestand"));
    CBrtype = new QComboBox;
    CBrtype->setObjectName(QStringLiteral("CBrtype"));
    CBrtype->addItems({QStringLiteral("XML-Formaat"), QStringLiteral("HTML-Formaat")});
    CBrtype->setCurrentIndex(1);
    MEMOes = new QPlainTextEdit;
    MEMOes->setObjectName(QStringLiteral("MEMOes"));
    MEMOes->setMaximumHeight(90);
    form->addRow(QStringLiteral("Toestand op : "), EDtoestand);
    form->addRow(QStringLiteral("Resultaat : "), CBrtype);
    form->addRow(QStringLiteral("Extra Selecties : "), MEMOes);
    main->addLayout(form);

    auto *buttons = new QHBoxLayout;
    BTNok = new QPushButton(QStringLiteral("Rapport Opmaken"));
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNannuleren = new QPushButton(QStringLiteral("Annuleren"));
    BTNannuleren->setObjectName(QStringLiteral("BTNannuleren"));
    buttons->addStretch();
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNannuleren);
    main->addLayout(buttons);
    // The button goes through Accept and not straight to QDialog::accept, because the kept texts
    // are gathered there. Annuleren leaves them as they were.
    connect(BTNok, &QPushButton::clicked, this, [this] { Accept(); });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    ksb::ui::installEnterAsTab(this);
    resize(560, 560);
}

// Can be called again for another kind: only the commercial list is rebuilt and loses its ticks,
// the other three keep theirs.
void TDOS1100Form::StelIn(const QString &pKL)
{
    CurrKL = pKL;
    const auto com = ksb::objects::comColumnsOfList(pKL);
    fill(LBadrcom, com);
    // Without commercial columns the tab is hidden, not removed, so a later kind that has them can
    // show the same page again.
    TCvelden->setTabVisible(TCvelden->indexOf(TIadrcom), !com.empty());
    TCvelden->setCurrentIndex(0);
}

void TDOS1100Form::Accept()
{
    VeldenLijstADR = tickedCodes(LBadr, ksb::objects::kAdrColumnsOfList);
    VeldenLijstADRcontacts = tickedCodes(LBadrcontacts, ksb::objects::kContactColumnsOfList);
    VeldenLijstADRksb = tickedCodes(LBadrksb, ksb::objects::kKsbColumnsOfList);
    // The columns are looked up by CurrKL again, so CurrKL must still be the kind with which
    // StelIn filled the list; otherwise positions and codes no longer match.
    VeldenLijstADRcom = tickedCodes(LBadrcom, ksb::objects::comColumnsOfList(CurrKL));
    ExtraSelecties = MEMOes->toPlainText();
    // Comes last, because it ends the dialog and the texts must be complete by then.
    accept();
}

void TDOS1100Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
