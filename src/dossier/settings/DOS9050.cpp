/*
 * Keeps three things in step: the list on the left, the current record of CDSbmp and the preview
 * label. Lezen refills the list and the table together, so list row and record number differ by
 * exactly one. A row change moves the record first, after which RijGewijzigd sets the buttons and
 * asks LoadImg for a local file to draw. Toevoegen, Wijzigen and Verwijderen work directly on the
 * server and end in Lezen, which puts the selection back on the first image.
 */
#include "DOS9050.h"

#include "DMForm.h"

#include "BASE500Objects.h"
#include "DOSFileTransfers.h"
#include "DosServerMethods.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ksb::dossiersettings;

TDOS9050Form::TDOS9050Form(TDMForm *dm, QWidget *owner)
    : TScaledDialog(owner, "DOS9050Form", QStringLiteral("Afbeeldingen"), 640, 420), m_dm(dm)
{
    PANELscale->setObjectName(QStringLiteral("Panelscale"));
    auto *v = new QVBoxLayout(PANELscale);
    auto *h = new QHBoxLayout;
    LBAfbeeldingen = named(new QListWidget(PANELscale), "LBAfbeeldingen");
    LBAfbeeldingen->setMaximumWidth(220);
    h->addWidget(LBAfbeeldingen);
    IMGpreview = named(new QLabel(PANELscale), "IMGpreview");
    IMGpreview->setAlignment(Qt::AlignCenter);
    IMGpreview->setMinimumSize(160, 120);
    IMGpreview->setContentsMargins(10, 10, 10, 10);
    h->addWidget(IMGpreview, 1);
    v->addLayout(h, 1);
    auto *PANELbtn = named(new QWidget(PANELscale), "PANELbtn");
    auto *b = new QHBoxLayout(PANELbtn);
    b->setContentsMargins(0, 0, 0, 0);
    BTNinsert = iconButton(PANELbtn, "BTNinsert", QStringLiteral("add.svg"), QStringLiteral("Toevoegen"), [this] { Toevoegen(); });
    BTNedit = iconButton(PANELbtn, "BTNedit", QStringLiteral("edit.svg"), QStringLiteral("Wijzigen"), [this] { Wijzigen(); });
    BTNdelete = iconButton(PANELbtn, "BTNdelete", QStringLiteral("delete.svg"), QStringLiteral("Verwijderen"),
                           [this] { Verwijderen(); });
    for (QPushButton *x : {BTNinsert, BTNedit, BTNdelete})
        b->addWidget(x);
    b->addStretch(1);
    v->addWidget(PANELbtn);
    // List rows count from 0 and records from 1, so list row 2 is record 3. The record has to move
    // before RijGewijzigd runs, because the name and type to download are read from the current
    // record. Row -1 (nothing selected) moves nothing.
    connect(LBAfbeeldingen, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && CDSbmp.Active() && row + 1 != CDSbmp.RecNo())
            CDSbmp.SetRecNo(row + 1);
        ksb::session::runReportingFailure([this] { RijGewijzigd(); }, this);
    });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // Comes last because Lezen uses the list, the three buttons and the preview label, which must
    // all exist by then.
    Lezen();
}

// Closes the table before asking the server, so a failed read leaves no old rows behind: the list
// ends up empty and all three buttons are disabled. F5 still works in that state and is the way to
// try again.
void TDOS9050Form::Lezen()
{
    CDSbmp.Close();
    try {
        TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_BMP_GetAll(QString(), result);
        auto *rows = result && result->IsSuccess && sets ? sets->GetDataSet(QStringLiteral("BMP")) : nullptr;
        if (rows)
            CDSbmp.AppendData(std::move(*rows));
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Selectie Adbeeldingen."), result.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Kon afbeeldingen niet laden\r\r") + ksb::session::failureText(e), this);
    }
    // Selecting a row below would otherwise fire currentRowChanged and run RijGewijzigd, with its
    // possible download, once more than the explicit call at the end. The block lasts until the
    // method returns.
    const QSignalBlocker quiet(LBAfbeeldingen);
    LBAfbeeldingen->clear();
    if (CDSbmp.Active()) {
        for (CDSbmp.First(); !CDSbmp.Eof(); CDSbmp.Next())
            LBAfbeeldingen->addItem(CDSbmp.FieldByName(QStringLiteral("NAAM")).AsString());
        if (!CDSbmp.IsEmpty()) {
            // The loop above left the table past its last record; it must stand on record 1 to
            // match list row 0.
            CDSbmp.First();
            LBAfbeeldingen->setCurrentRow(0);
        }
    }
    RijGewijzigd();
}

// Adding needs only an open table, so it also works for a dossier without images; changing and
// deleting need a current record. PreviewFile is replaced only when LoadImg returned a path, so a
// later resize redraws the last picture that was obtained.
void TDOS9050Form::RijGewijzigd()
{
    BTNinsert->setEnabled(CDSbmp.Active());
    BTNedit->setEnabled(onRow(CDSbmp));
    BTNdelete->setEnabled(onRow(CDSbmp));
    if (!onRow(CDSbmp))
        return; // the preview keeps what it showed
    const QString file = LoadImg();
    if (!file.isEmpty()) {
        PreviewFile = file;
        ShowPreview();
    }
}

// Looks in the data module's image cache under the trimmed name, downloads on a miss and stores
// the new path there, so the next selection of the same image costs no download.
QString TDOS9050Form::LoadImg()
{
    if (!onRow(CDSbmp))
        return QString();
    const QString naam = CDSbmp.FieldByName(QStringLiteral("NAAM")).AsString().trimmed();
    if (naam.isEmpty())
        return QString();
    TDOSBMP *cached = nullptr;
    // An entry with an empty LocalFName is known by name but has no local file yet, and counts as
    // a miss.
    if (m_dm->SLDOSbmp.TryGetValue(naam, cached) && cached && !cached->LocalFName.isEmpty())
        return cached->LocalFName;
    const QString file =
        DOSFileTransfers::DownloadBMP(naam, CDSbmp.FieldByName(QStringLiteral("BTYPE")).AsInteger(), m_dm->DSConnection());
    if (file.isEmpty())
        return QString();
    // The path is returned only when the cache accepted it for this name; otherwise the result is
    // empty, as for a failed download.
    return m_dm->SLDOSbmp.TrySetFName(naam, file) ? file : QString();
}

// Reads the file again on each call, so a resize scales the original and not an already reduced
// copy. A file that cannot be read as a picture empties the label.
void TDOS9050Form::ShowPreview()
{
    const QPixmap picture(PreviewFile);
    if (picture.isNull()) {
        IMGpreview->clear();
        return;
    }
    const QSize room = IMGpreview->contentsRect().size();
    // Pictures are only made smaller, never larger. The room excludes the label's margins of 10: a
    // label of 420 x 420 leaves 400 x 400, in which 800 x 600 becomes 400 x 300 and 100 x 50 stays
    // as it is.
    IMGpreview->setPixmap(picture.width() > room.width() || picture.height() > room.height()
                              ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : picture);
}

// Cancelling gives an empty list, so the loops in Toevoegen and Wijzigen then send nothing.
QStringList TDOS9050Form::KiesBestanden()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void TDOS9050Form::Toevoegen()
{
    for (const QString &file : KiesBestanden()) {
        // The file's name with its extension is the image's name.
        DOSFileTransfers::UploadBMP(QFileInfo(file).fileName(), 0, m_dm->DSConnection(), file, true);
        m_dm->LoadDOSafbeeldingen();
    }
    Lezen();
}

void TDOS9050Form::Wijzigen()
{
    QListWidgetItem *item = LBAfbeeldingen->currentItem();
    if (!item || !onRow(CDSbmp))
        return;
    // The name comes from the selected list item, not from the picked file, so the image keeps the
    // name under which it is known.
    const QString naam = item->text();
    const QStringList files = KiesBestanden();
    for (const QString &file : files)
        DOSFileTransfers::UploadBMP(naam, 0, m_dm->DSConnection(), file, false);
    // A copy downloaded before would otherwise still be shown for this name.
    if (!files.isEmpty())
        m_dm->LoadDOSafbeeldingen();
    Lezen();
}

void TDOS9050Form::Verwijderen()
{
    QListWidgetItem *item = LBAfbeeldingen->currentItem();
    if (!item || !onRow(CDSbmp))
        return;
    // Only the answer 6 goes on to delete; any other answer leaves before the server is called.
    if (MsgQuestion(0, {}, QStringLiteral("Afbeelding \"%1\" verwijderen ?").arg(item->text()), this) != 6)
        return;
    TDOSServerMethodsClient proxy(m_dm->DSConnection(), false);
    // Nothing is caught here: an exception goes up to runReportingFailure, which wraps both the
    // button and the Delete key, and the list is then not read again. A refusal by the server is
    // reported below and does lead to a new read.
    const auto result = proxy.D_BMP_Delete(item->text());
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Verwijderen afbeelding."), result.get(), this);
    else
        m_dm->LoadDOSafbeeldingen();
    Lezen();
}

void TDOS9050Form::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        TScaledDialog::keyPressEvent(event);
}

// The keys start the same methods as the buttons and test the button's enabled state first, so
// RijGewijzigd decides for both what is possible. Escape closes with 2 and F12 with 1.
void TDOS9050Form::keyReleaseEvent(QKeyEvent *event)
{
    const auto run = [this](const std::function<void()> &f) { ksb::session::runReportingFailure(f, this); };
    switch (event->key()) {
    case Qt::Key_Escape: done(2); return;
    case Qt::Key_F12: done(1); return;
    case Qt::Key_Insert:
        if (BTNinsert->isEnabled())
            run([this] { Toevoegen(); });
        return;
    case Qt::Key_Delete:
        if (BTNdelete->isEnabled())
            run([this] { Verwijderen(); });
        return;
    case Qt::Key_F2:
        if (BTNedit->isEnabled())
            run([this] { Wijzigen(); });
        return;
    case Qt::Key_F5: run([this] { Lezen(); }); return;
    default: TScaledDialog::keyReleaseEvent(event);
    }
}

void TDOS9050Form::resizeEvent(QResizeEvent *event)
{
    TScaledDialog::resizeEvent(event);
    if (!PreviewFile.isEmpty())
        ShowPreview();
}
