#pragma once

#include "DateTime.h"

#include <memory>
#include <optional>
#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidgetItem>

class TPeriode;

// The client's own versions of the combo box, the list box and the edit: every window
// uses them in place of the plain controls so that all get the same keyboard rules.

// Type-ahead shared by the combo and the list: a digit or ASCII letter typed within
// 500 ms of the previous one extends the search text, else starts it anew; the first
// item that begins with the search text (ignoring case) becomes the current one.
struct TTypeAhead {
    QDateTime LastTimeKeydown;
    QString Keys;
    // The index of the matching item, or -1 when the character does not search or no
    // item matches. `count` and `textAt` describe the items.
    int Search(QChar c, int count, const std::function<QString(int)> &textAt);
};

// Combo box: type-ahead, F1 opens the list, Enter while the list is closed is left to
// the window.
class TCombobox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    TTypeAhead TypeAhead;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// List box: type-ahead; Enter is left to the window (which may open or confirm).
class TListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    TTypeAhead TypeAhead;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

enum TEditType {
    etString,
    etNumeric, // whole numbers
    etSignedNumeric, // whole numbers with a sign
    etFloat,
    etSignedFloat,
    etMoney,
    etUppercase,
    etLowercase,
};

// The single-line edit. In the numeric kinds (whole and floating, signed or not): only
// digits, in the floating kinds also ".", "," and blanks, and in the signed kinds a
// leading "-" can be typed; the signs stay as typed until the field reads its text (on
// Enter or when the focus leaves it, ReadAmount), which then shows the value in the
// program's format. A text that is no amount is refused with a message that names the
// field, and the value it held before comes back. "=" opens the calculator on the value
// when the user's "Rekenen" setting is on; "v" pastes the number on the clipboard as the
// value (a clipboard text that is no number leaves the value as it is). The money and
// text kinds get none of these rules.
class TTMSFNCEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TTMSFNCEdit(QWidget *parent = nullptr);

    TEditType EditType() const { return FEditType; }
    void SetEditType(TEditType t) { FEditType = t; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int decimals) { FPrecision = decimals; }
    // The text as an amount (ReadAmount); while the text is no amount, the value the
    // field held before it; 0 for an empty text.
    double FloatValue() const;
    // Shows the value with Precision decimals (whole kinds: rounded to a whole number).
    void SetFloatValue(double value);
    bool IsNumericKind() const;
    // The name a refusal gives the field: its accessible name, else the text of its
    // label, else its object name.
    QString FieldName() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void OpenCalculator();
    void QuickPaste();
    bool Accepts(QChar c) const;
    std::optional<double> Read(const QString &text) const;
    void ReadText();

    TEditType FEditType = etString;
    int FPrecision = 0;
    QString FKeptText; // the text of the value the field holds, brought back on a refusal
};

// ---- tree items carrying bookkeeping data in the tree views ----

class TDOSAdresGroep : public QTreeWidgetItem {
public:
    TDOSAdresGroep(const QString &pKL, const QString &pOMS, const QColor &pColor, int pLevel,
        QTreeWidgetItem *pParent);
    TDOSAdresGroep(const QString &pKL, const QString &pOMS, const QColor &pColor, int pLevel,
        QTreeWidget *pParent);
    int Level = 0;
    QString KL;
    QColor Kleur;
};

class TDOSlandenTVI : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    int Level = 0;
    QString IsoAfk;
    QString Land;
    QString EU;
};

class TTVIBj : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    int BJ = 0;
    TDateTime Van = 0;
    TDateTime Tot = 0;
};

// A period: its text is the title, followed by " (geblokkeerd)" when blocked.
class TTVIPeriode : public QTreeWidgetItem {
public:
    TTVIPeriode(const QString &pOMS, TDateTime pVan, TDateTime pTot, int pNr, int pBJ,
        bool pGeblokkeerd, QTreeWidgetItem *pParent = nullptr);
    ~TTVIPeriode() override;
    std::unique_ptr<TPeriode> Periode;
};

// A journal: its text is Oms, followed by " (n)" with n = Aantal0 + Aantal1 when above 0.
class TKSBDagboekTVI : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QVariant data(int column, int role) const override;

    int Level = 0;
    int DType = 0;
    int DSoort = 0;
    QString Dagb;
    QString SoortDoc;
    QString ScanDagb;
    QString Oms;
    QString Munt;
    QString Brs;
    QString IsDefault;
    QString Params;
    int Aantal0 = 0;
    int Aantal1 = 0;
    int Aantal2 = 0;
    int AantalSCAN = 0;
    int MuntDec = 0;
};
