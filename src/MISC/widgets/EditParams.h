#pragma once

#include "DateTime.h"

#include <functional>
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QGroupBox;
class QLabel;
class QPushButton;

// A value read back from the parameter dialog: empty, or one text, floating-point
// number, Boolean, integer or date-time. Read it with the accessor of the kind you
// expect; an empty value reads as an empty text, zero or false.
class TValue {
public:
    enum Kind { vkEmpty, vkString, vkFloat, vkBoolean, vkInteger, vkDateTime };
    TValue() = default;
    static TValue FromString(const QString &v);
    static TValue FromFloat(double v);
    static TValue FromBoolean(bool v);
    static TValue FromInteger(int v);
    static TValue FromDateTime(TDateTime v);

    Kind GetKind() const { return FKind; }
    bool IsEmpty() const { return FKind == vkEmpty; }
    QString AsString() const;
    double AsExtended() const;
    bool AsBoolean() const;
    int AsInteger() const;
    TDateTime AsDateTime() const;

private:
    TValue(Kind kind, double number, const QString &text = QString());

    Kind FKind = vkEmpty;
    QString FText;
    double FNumber = 0;
};

// The generic input dialog: the caller creates it with a caption, creates titled
// groups, adds typed fields to them, optionally sets a check that decides whether Ok may
// be used, runs it through the presenter (1 Ok, 2 Annuleren) and reads the values back
// with GetValue. Field names: "ED" (text, password, relation number, file name), "NUM"
// (number), "SB" (spin box), "CH" (check box), "CB" (combo box), "DT" (date), "ME" (memo)
// followed by the parameter name; captions "LBL" + name.
//
// Keys: Enter moves to the next field (on Ok it confirms when the check allows it);
// Escape cancels; F12 confirms only when a check is set and passes.
class TEditParamsForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEditParamsForm)
public:
    TEditParamsForm(QWidget *pOwner, const QString &pTitel);

    std::function<bool(TEditParamsForm *sender)> OnCheckOkButton;
    std::function<void(TEditParamsForm *sender)> OnOkButton;
    int MyLabelSpace = 100;
    int Myspacing = 10;
    QString GroupStyle = QStringLiteral("groupbox");
    bool IsFirst = true;
    int MyWidth = 486;
    int MyHeight = 36;
    QGroupBox *Lastgroupbox = nullptr; // not owned (a child of panelgroups)

    void SetBounds(int pFormWidth, int pLabelspace, int pVertSpacing);
    void ChangeStyleLookupGroup(const QString &pStylename);
    void CreateGroup(const QString &pName, const QString &pTitle);

    // Each returns false (and adds nothing) when no group has the name pGroep.
    bool AddStringParam(const QString &pGroep, const QString &pNaam, const QString &pOms,
        int pWidth, const QString &pValue, int pLength);
    bool AddPassParam(const QString &pGroep, const QString &pNaam, const QString &pOms, int pWidth,
        const QString &pValue, int pLength);
    // pMax and pMin are not applied to the field.
    bool AddNumberParam(const QString &pGroep, const QString &pNaam, const QString &pOms,
        int pWidth, double pValue, int pDec, double pMax, double pMin, const QString &pMaat);
    bool AddSpinboxParam(const QString &pGroep, const QString &pNaam, const QString &pOms,
        int pWidth, int pValue, int pMax, int pMin);
    bool AddCheckBoxParam(
        const QString &pGroep, const QString &pNaam, const QString &pOms, int pWidth, bool pValue);
    bool AddComboboxParam(const QString &pGroep, const QString &pNaam, const QString &pOms,
        int pWidth, int pIndex, const QStringList &pLines);
    bool AddDateParam(const QString &pGroep, const QString &pNaam, const QString &pOms, int pWidth,
        TDateTime pValue);
    bool AddMemoParam(const QString &pGroep, const QString &pNaam, const QString &pOms, int pWidth,
        const QStringList *pValue, int pHeight);
    bool AddKLNRSelect(const QString &pGroep, const QString &pNaam, const QString &pOms, int pWidth,
        const QString &pKL, const QString &pValue, const QString &pValue2);
    bool AddFilename(const QString &pGroep, const QString &pNaam, const QString &pOms, int pWidth,
        const QString &pFolder, const QString &pFilter, const QString &pValue, bool pOpen);
    // A text line; with an empty pGroep on the dialog above the groups. Always true.
    bool AddTitel(const QString &pGroep, const QString &pTekst);

    // The first field named by pParamnaam in any group (the group does not narrow the
    // search), in group creation order; empty when none.
    TValue GetValue(const QString &pGroep, const QString &pParamnaam) const;

    QWidget *PANELscale;
    QWidget *panelgroups;
    QWidget *Panel3;
    QPushButton *BTNOk;
    QPushButton *BTNCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *FindGroup(const QString &pGroep) const;
    QLabel *MakeLabel(QGroupBox *group, const QString &name, const QString &text);
    bool AddToGroup(const QString &pGroep, QWidget *field, const QList<QWidget *> &companions,
        int height, int bottomLessTop = 0);
    void Place(QWidget *w, int x, int y, int width, int height);
    void PlaceGroups();
    void SizeDialog();
    // A caption longer than its group's label column widens that column to the text: the
    // group's fields move right with it and the dialog grows as much.
    void FitCaption(QGroupBox *group, QLabel *caption);
    int DialogWidth() const { return MyWidth + m_widened; }
    void ParamChanged();
    bool CheckOk();
    void Confirm();

    QWidget *m_titles; // titles placed on the dialog itself
    int m_widened = 0; // design pixels added for captions longer than their column
    QPointer<QWidget> m_activeField; // the first field placed
};
