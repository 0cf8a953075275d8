#pragma once

// "Afbeeldingen" of the dossier, which the reminder letters place: the list of the images
// with a preview of the current one, adding pictures (".jpg" and ".png", several at once),
// replacing the file of one and deleting one after a question. A picture is downloaded
// once per dossier opening and then shown from the data module's image cache, which is
// read again after every change.

#include "DossierSettingsKit.h"

#include "MemTable.h"

class QLabel;
class QListWidget;
class TDMForm;

class TDOS9050Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9050Form)
public:
    TDOS9050Form(TDMForm *dm, QWidget *owner);

    void Lezen();
    // The local file of the current image, downloaded when the cache has none; empty
    // when there is no current image or it could not be fetched.
    QString LoadImg();
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void RijGewijzigd();

    ksb::memtable::TFDMemTable CDSbmp;
    QListWidget *LBAfbeeldingen;
    QLabel *IMGpreview;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete;
    // The file shown in the preview.
    QString PreviewFile;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The files the user picks in the window's own file dialog (several allowed).
    QStringList KiesBestanden();
    void ShowPreview();

    TDMForm *m_dm; // not owned
};
