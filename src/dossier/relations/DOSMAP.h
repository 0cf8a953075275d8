#pragma once

// "Google Maps": relations' addresses as markers on a map. The tree lists the relations
// (name, address) with a check box each; "Toon op Kaart" clears the map and geocodes every
// checked address, adding a marker per result as the answers arrive. About one second
// after opening, the dossier's own address is geocoded and marked, and the map centred on
// it. The tile source and the geocoder are settings of the installation (MapView.h).

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace ksb::memtable {
class TFDMemTable;
}
namespace ksb::relations {
class MapView;
}

class TDOSMAPForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOSMAPForm)
public:
    explicit TDOSMAPForm(QWidget *parent = nullptr);

    // One checked relation.
    void ToonAdres(const QString &pNaam, const QString &pAdres);
    // pRecno -1: every row, unchecked; otherwise that record only, checked.
    void ToonAdressen(ksb::memtable::TFDMemTable &pDS, int pRecno);
    // "Toon op Kaart".
    void ShowOnMap();

    QString CurrMAPNaam, CurrMAPAddress;
    QLabel *LBLtitel;
    QTreeWidget *TV;
    ksb::relations::MapView *MAP;
    QPushButton *BTNvernieuwen, *BTNmap_refresh, *BTNselectall, *BTNdeselectall;
    QTimer *TimerHomeAddress;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void AddNode(const QString &pNaam, const QString &pAdres, bool pChecked);
    void SetAllChecked(bool pChecked);
    void GeocodeAndMark(const QString &pNaam, const QString &pAdres);
};
