/*
 * Shows a list of names and addresses beside a map and marks the checked ones. ToonAdres or
 * ToonAdressen fills the tree; ShowOnMap walks it and hands each checked line to GeocodeAndMark,
 * which asks the map for coordinates and adds markers when the answer comes. The dossier's own
 * address takes the same path from a timer, without standing in the tree. The tree holds the
 * address as plain text, and that text is what gets geocoded.
 */
#include "DOSMAP.h"

#include "MapView.h"

#include "ClientVar.h"
#include "GridStyle.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;

TDOSMAPForm::TDOSMAPForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DOSMAPForm"));
    setWindowTitle(QStringLiteral("Google Maps"));
    auto *main = new QVBoxLayout(this);
    LBLtitel = new QLabel(QStringLiteral("Toon Adressen op Google Maps"));
    LBLtitel->setObjectName(QStringLiteral("LBLtitel"));
    LBLtitel->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    main->addWidget(LBLtitel);

    auto *split = new QSplitter;
    auto *left = new QWidget;
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    TV = new QTreeWidget;
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Adres")});
    TV->setRootIsDecorated(false);
    TV->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    StyleTreeView(TV);
    ll->addWidget(TV, 1);
    auto *buttons = new QHBoxLayout;
    // The buttons are made without a parent; the dialog's widgets take ownership once the layouts
    // holding them are installed, so a button added here must also be put in a layout.
    const auto button = [](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        ksb::ui::makePlainButton(b);
        return b;
    };
    BTNvernieuwen = button("BTNvernieuwen", QStringLiteral("Toon op Kaart"), QString());
    BTNselectall = button("BTNselectall", QStringLiteral("Alles"),
                          QStringLiteral("Selecteer alle adressen voor weergave op kaart"));
    BTNdeselectall = button("BTNdeselectall", QStringLiteral("Geen"),
                            QStringLiteral("schakel alle adressen uit voor weergave op kaart"));
    BTNmap_refresh = button("BTNmap_refresh", QStringLiteral("\u21bb"), QStringLiteral("Toon op Kaart"));
    buttons->addWidget(BTNselectall);
    buttons->addWidget(BTNdeselectall);
    buttons->addStretch();
    buttons->addWidget(BTNvernieuwen);
    ll->addLayout(buttons);
    split->addWidget(left);

    auto *right = new QWidget;
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    auto *mapBar = new QHBoxLayout;
    mapBar->addStretch();
    mapBar->addWidget(BTNmap_refresh);
    rl->addLayout(mapBar);
    MAP = new ksb::relations::MapView;
    MAP->setObjectName(QStringLiteral("MAP"));
    rl->addWidget(MAP, 1);
    split->addWidget(right);
    split->setChildrenCollapsible(false);
    left->setMinimumWidth(260);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 5);
    // The two widths add up to 1100, the width the dialog is given below; the stretch factors
    // favour the map when the window grows.
    split->setSizes({340, 760});
    main->addWidget(split, 1);

    // A starting view only: the first address found moves the centre.
    MAP->setCentre(51.049, 3.7421056);
    MAP->setZoom(12);
    MAP->setServices(ksb::relations::MapServices::fromSettings(ParFolder));

    connect(BTNvernieuwen, &QPushButton::clicked, this, [this] { ShowOnMap(); });
    connect(BTNmap_refresh, &QPushButton::clicked, this, [this] { ShowOnMap(); });
    connect(BTNselectall, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(BTNdeselectall, &QPushButton::clicked, this, [this] { SetAllChecked(false); });

    // The dossier's own address, once, a second after opening.
    TimerHomeAddress = new QTimer(this);
    TimerHomeAddress->setObjectName(QStringLiteral("TimerHomeAddress"));
    TimerHomeAddress->setInterval(1000);
    // The timer would repeat every second, so it is stopped before the request. The dossier's name
    // and address are read when it fires, not when the dialog is built.
    connect(TimerHomeAddress, &QTimer::timeout, this, [this] {
        TimerHomeAddress->stop();
        GeocodeAndMark(DossierNaam, DossierAdres + u' ' + DossierPC + u' ' + DossierGem);
    });
    TimerHomeAddress->start();
    ksb::ui::installEnterAsTab(this);
    resize(1100, 700);
}

// Giving TV as parent appends the line and makes the tree its owner, so TV->clear() deletes it.
// The check box belongs to column 0, where ShowOnMap and SetAllChecked look for it.
void TDOSMAPForm::AddNode(const QString &pNaam, const QString &pAdres, bool pChecked)
{
    auto *item = new QTreeWidgetItem(TV, {pNaam, pAdres});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, pChecked ? Qt::Checked : Qt::Unchecked);
}

void TDOSMAPForm::ToonAdres(const QString &pNaam, const QString &pAdres)
{
    TV->clear();
    AddNode(pNaam, pAdres, true);
}

// Replaces the whole list and moves the cursor of the caller's table: after -1 it stands past the
// last row, otherwise on pRecno. A caller that still needs its own row must go back to it.
void TDOSMAPForm::ToonAdressen(ksb::memtable::TFDMemTable &pDS, int pRecno)
{
    TV->clear();
    const auto value = [&pDS](const char *name) { return pDS.FieldByName(QLatin1String(name)).AsString(); };
    if (pRecno == -1) {
        // The parts are trimmed and joined by single spaces: "Kerkstraat 1", "BE", "9000" and
        // "Gent" give "Kerkstraat 1 BE 9000 Gent". An empty part leaves a double space.
        for (pDS.First(); !pDS.Eof(); pDS.Next())
            AddNode(value("naam1").trimmed(), value("adres").trimmed() + u' ' + value("isoland").trimmed() + u' '
                                                  + value("pc").trimmed() + u' ' + value("gem").trimmed(),
                    false);
        return;
    }
    pDS.SetRecNo(pRecno);
    AddNode(value("naam1"), value("adres") + u' ' + value("isoland") + u' ' + value("gem"), true);
}

void TDOSMAPForm::SetAllChecked(bool pChecked)
{
    for (int i = 0; i < TV->topLevelItemCount(); ++i)
        TV->topLevelItem(i)->setCheckState(0, pChecked ? Qt::Checked : Qt::Unchecked);
}

// CurrMAPNaam and CurrMAPAddress are set at the request, so after several requests they hold the
// last one asked, whichever answer arrives first. The name goes no further than that field;
// markers carry the address from the result.
void TDOSMAPForm::GeocodeAndMark(const QString &pNaam, const QString &pAdres)
{
    CurrMAPNaam = pNaam;
    CurrMAPAddress = pAdres;
    // pAdres is captured by value because the answer may come after this method has returned, when
    // the caller's string could be gone.
    MAP->geocode(pAdres, [this, pAdres](const QList<ksb::relations::GeoResult> &results, const QString &error) {
        // An error leaves the map as it is; only an answer without results puts a notice on it.
        if (!error.isEmpty())
            return;
        if (results.isEmpty()) {
            MAP->addNotice(QStringLiteral("Adres niet gevonden: ") + pAdres.simplified());
            return;
        }
        // One address can give several results and each gets a marker, while the centre goes to
        // the first. With several addresses checked, each answer moves the centre again, so the
        // map ends on the one answered last.
        for (const auto &r : results)
            MAP->addMarker(r.latitude, r.longitude, r.address);
        MAP->setCentre(results.first().latitude, results.first().longitude);
    });
}

void TDOSMAPForm::ShowOnMap()
{
    // The limit counts all lines in the tree, checked or not: 10 lines pass without the text, 11
    // show it.
    if (TV->topLevelItemCount() > 10)
        MsgSuccess(0, {},
                   QStringLiteral("Het weergeven van meerdere adressen kan enige tijd duren (ongeveer 1 minuut per 60 "
                                  "adressen)"),
                   this);
    // Markers of the previous run go first, including that of the dossier's own address, which
    // this method does not add again. The services are then built anew from ParFolder instead of
    // reusing those set in the constructor.
    MAP->clearMarkers();
    MAP->setServices(ksb::relations::MapServices::fromSettings(ParFolder));
    for (int i = 0; i < TV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = TV->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            GeocodeAndMark(item->text(0), item->text(1));
    }
}

void TDOSMAPForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
