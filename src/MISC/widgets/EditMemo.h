#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// A small modal editor for a list of text lines under a title. The caller fills it with
// Stelin, shows it through the presenter, reads Lines() when the result is 1 and stores
// them itself. Escape and "Annuleren" give 2, F12 and "Ok" give 1; Enter starts a new line.
class TEditMemoForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEditMemoForm)
public:
    explicit TEditMemoForm(QWidget *owner = nullptr);

    // Caption := title; the memo gets a copy of the lines (empty for none) and the focus.
    void Stelin(const QString &pTitel, const QStringList *pLines);
    QStringList Lines() const;
    QString Text() const;

    QWidget *PanelScale;
    QPlainTextEdit *MEMO;
    QWidget *Panel3;
    QPushButton *BTNOk;
    QPushButton *BTNCancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
