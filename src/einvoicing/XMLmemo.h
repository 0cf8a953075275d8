#pragma once

// "XML weergave": the XML text of a PEPPOL document, coloured on a dark background and
// wrapped at column 80, read-only.

#include <QDialog>

class QPushButton;
class QTextEdit;

class TXMLMemoForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TXMLMemoForm)
public:
    explicit TXMLMemoForm(QWidget *owner);

    // Shows the text, replacing what was shown.
    void StelIn(const QString &pMemo);

    QTextEdit *MEMO;
    QPushButton *BTNok;
};
