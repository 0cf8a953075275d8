#pragma once

// The journals of the open fiscal year ("Beheer Dagboeken") as a tree under four headers,
// purchase, sales, financial and miscellaneous, with buttons to add a journal under a
// header and to change or delete the selected journal. Adding and changing go through
// the journal dialog of the kind; a refusal of the server is shown with its texts and the
// tree is built anew after every operation. The opening entry's journal is not listed.

#include <QTreeWidgetItem>
#include <QWidget>

class QPushButton;
class QTreeWidget;
class TDMForm;
namespace ksb::settings {
class JournalDialog;
}

// One item of the tree: a kind header (level 0) or a journal (level 1).
class TTVObj : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    int Niv = 0;
    QString SoortDoc;
    QString Dagb;
    QString Oms;
};

class TKSB9160Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9160Form)
public:
    TKSB9160Form(TDMForm *dm, QWidget *owner);

    // Builds the tree anew; the menu calls it before each showing.
    void LeesDagb();
    void VulBoom();
    TTVObj *MaakItem(const QString &pSoortDoc, const QString &pText, const QString &pDagb, int pNiv,
                     QTreeWidgetItem *pParent);
    // The text of a journal item: the description with the bank account, the currency
    // when it is not the dossier's (financial and miscellaneous journals) and the
    // default mark, as the kind shows them.
    static QString ItemText(const QString &soortDoc, const QString &oms, const QString &iban, const QString &munt,
                            const QString &isDefault, const QString &defaultMunt);

    void BTNtoevoegenClick();
    void BTNwijzigenClick();
    void BTNverwijderenClick();
    void PMh_ToevoegenClick() { BTNtoevoegenClick(); }
    void PMd_WijzigenClick() { BTNwijzigenClick(); }
    void PMd_DeleteClick() { BTNverwijderenClick(); }
    void TVChange();

    TTVObj *Selected() const;
    // The item at a position of the tree read top to bottom, headers included.
    QTreeWidgetItem *ItemAt(int index) const;

    QTreeWidget *TV;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;
    TTVObj *SelectedNode = nullptr;
    TTVObj *ItemA = nullptr, *ItemV = nullptr, *ItemF = nullptr, *ItemD = nullptr;
    int CurrIndex = 0;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DagboekToevoegen();
    void DagboekWijzigen();
    void DagboekVerwijderen();
    // Shows the dialog and sends the journal on OK with the mode; the refusal's text.
    void RunDialog(ksb::settings::JournalDialog &dialog, const QString &mode, const QString &soortDoc,
                   const QString &failureText);
    void SelectIndex(int index);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
