#pragma once

// The dialogs that ask for the header of a payment order (payment kind, description,
// payment-information id and requested execution date): a new payment file with its first
// order (TBET1000bForm), another order in an open file (TBET1000cForm) and a change of an
// order (TBET1000dForm). They store nothing; the window that opens them calls the server.

#include "DateTime.h"

#include <QDate>
#include <QDialog>
#include <QTime>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;
class TQVCalendar;

// A proposed message or payment-information id: the login, "/", the date as yyyyMMdd and
// the time as HHmmss, at most `maxLength` characters (the login is shortened to fit).
QString ProposedPaymentId(const QString &login, const QDate &date, const QTime &time, int maxLength);

// The longest ids the bank accepts as the dialogs propose them.
inline constexpr int kMaxMsgIdLength = 35;
inline constexpr int kMaxPmtInfIdLength = 30;

// What the three dialogs share: the fields of an order and the check that enables "Ok".
class TBETOpdrachtForm : public QDialog {
    Q_OBJECT
public:
    // Returns true when no rule is broken; enables "Ok" exactly then.
    bool Controle();

    QTreeWidget *TV = nullptr; // the payment kinds (not in the change dialog)
    TQVCalendar *EDdatumo = nullptr, *EDExDatum = nullptr;
    QLineEdit *EDmsgid = nullptr, *EDomsopdracht = nullptr, *EDPmtInfId = nullptr;
    QComboBox *CBxmlversie = nullptr;
    QCheckBox *CHBbatch = nullptr;
    QPushButton *BTNok = nullptr, *BTNannuleren = nullptr;

    int SelLevel = -1, SelPmtId = -1;
    bool OpstartOrClosing = true;
    QTreeWidgetItem *RootNode = nullptr, *SepaNode = nullptr, *AlgNode = nullptr;

    // Item data of the tree's nodes.
    enum Roles { LevelRole = Qt::UserRole + 1, PmtIdRole, PmtSoortRole, ReqExctnRole };

protected:
    enum class Kind { NewFile, AddOrder, ChangeOrder };
    TBETOpdrachtForm(TDMForm *dm, Kind kind, QWidget *owner);
    // The root, its two groups and a node per payment kind; false when the kinds could not
    // be read (then only the root and the groups).
    bool VulBoom();
    void TVChange();
    void ZetPmtInfId();
    void keyReleaseEvent(QKeyEvent *event) override;

    TDMForm *m_dm; // not owned
    Kind m_kind;
};

// "Toevoegen Betalingsopdracht XML (3.0)": a new file with its first order.
class TBET1000bForm : public TBETOpdrachtForm {
    Q_OBJECT
public:
    explicit TBET1000bForm(TDMForm *dm, QWidget *owner = nullptr);
};

// "Toevoegen Betalingsopdracht": another order in an open file, dated from the work date.
class TBET1000cForm : public TBETOpdrachtForm {
    Q_OBJECT
public:
    explicit TBET1000cForm(TDMForm *dm, QWidget *owner = nullptr);
};

// "Wijzigen betalingsopdracht": description, payment-information id and execution date of
// one order.
class TBET1000dForm : public TBETOpdrachtForm {
    Q_OBJECT
public:
    explicit TBET1000dForm(TDMForm *dm, QWidget *owner = nullptr);
    // Reads the order; false when there is not exactly one (the opener then closes the
    // dialog unseen).
    bool FillFields(int pBetnr, int pPayId);
};
