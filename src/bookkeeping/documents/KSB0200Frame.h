#pragma once

// What the frames that edit one part of an open statement or entry share: the document
// key, the amount decimals, the close event the host listens to, and the frame's own key
// handler, to which the host hands every key while the frame is shown.

#include <QFrame>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class TDMForm;
class TResult;

namespace ksb::documents {

class TKSBDocFrame : public QFrame {
    Q_OBJECT
public:
    explicit TKSBDocFrame(TDMForm *dm, QWidget *owner);

    // The frame's keys while the host shows it; true when the key was handled. By
    // default Escape closes and F12 saves, closing only after a successful save.
    virtual bool FrameKey(QKeyEvent *event);
    // The field that gets the focus when the frame is shown.
    virtual QWidget *FirstField() const { return nullptr; }

    int CurrBjnr = 0;
    QString CurrSoortDoc, CurrDagb;
    int CurrVolgnr = 0;
    int CurrDocDec = 2;

signals:
    // The frame is done; the host takes it away and reloads what changed.
    void OnClose(QObject *sender);

protected:
    void FireClose() { emit OnClose(this); }
    // Stores the frame's input; true when the server took it.
    virtual bool Save() { return false; }
    void SaveAndClose();
    // "Ok (F12)" saves and closes, "Annuleren" closes.
    void connectOkCancel(QPushButton *ok, QPushButton *cancel);
    QPushButton *makeButton(const char *name, const QString &text);
    QLineEdit *makeAmount(const char *name, int decimals);
    // The amount in a field, 0 when it is not a number.
    static double amountOf(const QLineEdit *edit);
    TDMForm *m_dm;
};

} // namespace ksb::documents
