#pragma once

// One document text: its title (locked once created) and a memo per language on ten
// tabs named after the dossier's languages. "Help" inserts the placeholders of the
// reminders into the memo of the open tab. What the editor holds when it closes is kept
// in CurrDocTeksten.

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDocTeksten;
class TTMSFNCEdit;
namespace ksb::memtable {
class TFDMemTable;
}

class TKSB9055bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9055bForm)
public:
    TKSB9055bForm(const QStringList &languages, QWidget *owner);
    ~TKSB9055bForm() override;

    void FillFields(const ksb::memtable::TFDMemTable &pDS);
    void BTNhelpClick();
    void done(int result) override;

    std::unique_ptr<TDocTeksten> CurrDocTeksten;
    QWidget *PANELtop;
    TTMSFNCEdit *EDtitel;
    QTabWidget *TC;
    QList<QPlainTextEdit *> Memos;
    QPushButton *BTNok, *BTNcancel, *BTNhelp;
};
