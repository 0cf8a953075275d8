#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The busy window a window shows while it does long work on the user-interface thread:
// a caption, a message, a running busy indicator and, when the work may go on behind
// the user's back, "Verder Werken" to close it. Not modal; the caller shows and closes it.
class TWaitForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWaitForm)
public:
    explicit TWaitForm(QWidget *owner = nullptr);

    // Sets the caption and the message; "Verder Werken" shows exactly when pBackground.
    // Does not show the window.
    void Stelin(const QString &pTitel, const QString &pTekst, bool pBackground);

    void setVisible(bool visible) override;

    QWidget *Panelscale;
    QProgressBar *AniIndicator1;
    QLabel *LBLtekst;
    QPushButton *BTNverder;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// The one wait window, created hidden by the program's start and alive until its end.
extern TWaitForm *WaitForm; // not owned here
