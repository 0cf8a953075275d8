#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSvgWidget;
class QWidget;
class TResult;

// Modal results of the message dialogs.
inline constexpr int mrNone = 0; // the dialog was not shown
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2; // also Escape
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// The message dialog: an icon, a message area, an optional details area opened with
// "Details", and a set of buttons. Caption and extra lines come from resource-string
// ids (ksb::ui::resourceString), the text from the caller. Shown through the presenter,
// named "MessageBoxForm" + the time, so a test answers it with a script for
// "MessageBoxForm"; its "presentedText" property holds the message area.
//
// Icons: 1 ok, 2 error, 3 info, 4 warning, 5 stop, 255 none; any other code keeps the
// warning icon. Button sets: 0 Ok; 1 Ok, Annuleren; 2 Ja, Nee; 3 Annuleren, Nee, Ja.
class TMessageBoxForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMessageBoxForm)
public:
    explicit TMessageBoxForm(QWidget *owner);

    // Fills and shows the dialog: ids' lines (blank line between), then the text.
    int DLG(int pIcon, int pButtons, int pCaption, const QList<int> &pIds, const QString &pText);
    // Text first, then the ids' lines, then a blank line and the extra text; the
    // details go to the details area that "Details" opens. Centred on the screen.
    int ExDLG(int pIcon, int pButtons, int pCaption, const QList<int> &pIds, const QString &pText,
        const QString &pExtra, const QString &pDetails);

    // The client height before scaling for the current lines and details:
    // 18 per line + 75, plus 118 with details, kept within 130..700.
    int DesignHeight() const;
    const QStringList &MessageLines() const { return m_lines; }

    QWidget *PANELscale;
    QWidget *PANELmessage;
    QWidget *LYh_empty;
    QSvgWidget *IMGsymbool;
    QPlainTextEdit *MEMOmessage;
    QWidget *LYdetails;
    QPushButton *BTNDetails;
    QPlainTextEdit *MemoInt;
    QWidget *PANELbuttons;
    QPushButton *BTNja;
    QPushButton *BTNnee;
    QPushButton *BTNok;
    QPushButton *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

public slots:
    void reject() override; // closing the window: Annuleren

private:
    void applyIconAndButtons(int pIcon, int pButtons, int pCaption);
    void addLines(const QString &text);
    void applyHeight();
    void showLines();
    int run(bool centreOnOwner);
    void BTNDetailsClick();

    QPointer<QWidget> m_owner; // not owned; may close while the dialog is up
    QStringList m_lines;
};

// A unique object name for a new message dialog under the owner: "MessageBoxForm" and
// the time as hhnnssz, with "_2", "_3", ... when a dialog of the owner already has it.
QString MessageBoxName(QObject *pOwner, const QTime &pNow);

// Creates the dialog for one message, owned by the owner's window (or by nobody).
std::unique_ptr<TMessageBoxForm> CreateMessageBoxForm(QWidget *pOwner);

int MsgSuccess(
    int pCaption, const QList<int> &pIds, const QString &pText, QWidget *pOwner = nullptr);
int MsgError(int pCaption, const QList<int> &pIds, const QString &pText, QWidget *pOwner = nullptr);
int MsgInfo(int pCaption, const QList<int> &pIds, const QString &pText, QWidget *pOwner = nullptr);
int MsgQuestion(
    int pCaption, const QList<int> &pIds, const QString &pText, QWidget *pOwner = nullptr);
int MsgQuestionCancel(
    int pCaption, const QList<int> &pIds, const QString &pText, QWidget *pOwner = nullptr);
int MsgWarning(
    int pCaption, const QList<int> &pIds, const QString &pText, QWidget *pOwner = nullptr);
int MsgWarning2(
    int pCaption, const QList<int> &pIds, const QString &pText, QWidget *pOwner = nullptr);
int MsgStop(int pCaption, const QList<int> &pIds, const QString &pText, QWidget *pOwner = nullptr);
// A failure the server reported: the text, then the extra text (a result's ExtMss),
// and the details (its IntMss) behind "Details".
int MsgErrorEx(int pCaption, const QList<int> &pIds, const QString &pText, const QString &pExtra,
    const QString &pDetails, QWidget *pOwner = nullptr);
// The same with the ExtMss and IntMss of a result (none: no extra text, no details).
int MsgErrorEx(int pCaption, const QList<int> &pIds, const QString &pText, const TResult *pResult,
    QWidget *pOwner = nullptr);

namespace ksb::ui {

// The text of a failure for the user: the message of the client's own exceptions, else
// what() of the exception.
QString failureText(const std::exception &e);

// Runs what a button or key of a window does. A failure that reaches it (a broken
// connection, a refused call, a file that cannot be written) is shown to the user as an
// error message ("FOUT : " and its text) and the window goes on; leaving the event
// handler with it would end the program. True when the action ran to its end.
bool runReportingFailure(const std::function<void()> &action, QWidget *owner = nullptr);

} // namespace ksb::ui
