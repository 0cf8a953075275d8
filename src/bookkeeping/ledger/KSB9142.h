#pragma once

// "Structuurrregel": one line of a balance structure. The action chosen decides which
// fields show; the dossier's subtotals are offered for a line that prints one. The dialog
// sends nothing and checks nothing: the line window reads its controls after Ok.
// Keys: Escape cancels, F12 confirms at once, Enter moves to the next field.

#include <QDialog>
#include <QHash>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDMForm;

namespace ksb::memtable {
class TFDMemTable;
}

// The key of one subtotal header, as an item of the subtotal choice (its text is the
// subtotal's trimmed description).
struct TSubTotaal {
    QString Text;
    int Dossier = 0;
    int Volgnr = 0;
};

class TKSB9142Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9142Form)
public:
    // dm: the data module whose table read lists the subtotals (not owned).
    explicit TKSB9142Form(TDMForm *dm, QWidget *parent = nullptr);

    // Fills the dialog from the current row of the line table; false when anything in it
    // fails (the steps done so far stay done).
    bool LoadFormDS(const ksb::memtable::TFDMemTable &pDS);
    // The line's printed text, by action.
    QString RegelTekst() const;
    // Reads the dossier's subtotals into CBbalh and chooses (pDossier, pSubtot), else the first.
    void VulSubtotalen(int pDossier, int pSubtot);
    // The chosen subtotal item, when there is one.
    std::optional<TSubTotaal> GekozenSubtotaal() const;
    int Actie() const;

    QLineEdit *EDlyn, *EDtitel, *edvan, *edtot;
    QComboBox *CBactie, *CBbalh, *CBsectie, *CBhistoriek;
    QSpinBox *EDniv;
    QPushButton *BTNOk, *BTNCancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void ActieGewijzigd();
    void SubtotaalGewijzigd();
    void SectieGewijzigd();
    void Show(QWidget *field, bool visible);

    TDMForm *m_dm; // not owned
    QHash<QWidget *, QLabel *> m_labels;
};
