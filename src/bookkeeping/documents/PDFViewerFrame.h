#pragma once

// The attached files of a booking document: the viewer follows a bound list of documents
// (any table with "bjnr", "soortdoc", "dagb" and "volgnr"), lists the files of the
// document under its cursor and shows the current one: a PDF page by page (zoom, rotation,
// a dragged text selection copied to the clipboard, a double-clicked word highlighted), an
// XML file as text, a JPG, BMP or PNG image. Add (users only), delete (users only), open
// with the desktop (documents of the allowed kinds only), print and save.
//
// Every change of the bound document reads the file list again and every file shown is
// fetched anew. Errors of the list read and of the PDF display appear in the red line at
// the bottom; a refused fetch shows nothing. A link to a page of the PDF shows that page,
// a web address opens after the user confirmed it, any other link is refused.

#include "MemTable.h"
#include "PdfDocument.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class TDMForm;
class TPdfPageView;

namespace ksb::memtable {
class TableModel;
}

class TPDFViewerFrame : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPDFViewerFrame)
public:
    // dm: the session's connection and the user's level (not owned). pListTitle heads the
    // file list ("Scan bestanden" in a pane, "Bestanden" in the window).
    explicit TPDFViewerFrame(TDMForm *dm, QWidget *owner = nullptr,
                             const QString &pListTitle = QStringLiteral("Scan bestanden"));
    ~TPDFViewerFrame() override;

    // Follows pDS from now on and shows its current document at once.
    void StartDSRBinding(ksb::memtable::TFDMemTable *pDS);
    // Stops following; what is shown stays.
    void StopDSRBinding();
    // Scrolls the page; positive values towards the top and left.
    void Scroll(double pX, double pY);
    // The next zoom entry, after the last the first.
    void ScrollZoom();
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();

    // Reads the bound document's file list again.
    void LoadFileList();
    void AddAttachedFiles();
    void DeleteAttachedFile();
    void OpenAttachedFile();
    void PrintAttachedFile();
    void SaveAttachedFileAs();

    // The zoom factor of an entry of CBzoom for the page as it is turned (0 for "fit").
    double ZoomFactor(int pIndex) const;
    // The selected text of the current page ("" without a selection).
    QString SelectedText() const;

    int CurrBjnr = 0, CurrVolgnr = 0;
    QString CurrSoortDoc, CurrDagb, CurrFileName;
    double PixelsPerInch = 96;
    ksb::memtable::TFDMemTable CDSscans;

    QStackedWidget *TCmain;
    QWidget *TIpdf, *TIxml, *TIimage, *TIunknown;
    QScrollArea *ScrollBox;
    TPdfDocument *FPdf;
    TPdfPageView *FPdfView;
    QPlainTextEdit *MEMOxml;
    QLabel *ImageViewer;
    QPushButton *BTNfirstpage, *BTNprevpage, *BTNPageNumber, *BTNnextpage, *BTNlastpage;
    QComboBox *CBzoom;
    QPushButton *BTNzoomout, *BTNzoomin, *BTNrotate;
    QWidget *LYleft;
    QTableView *GRIDscans;
    QPushButton *BTNprevdoc, *BTNnextdoc;
    QLineEdit *EDdoccount;
    QPushButton *BTNadd, *BTNsave, *BTNprint, *BTNopen, *BTNdelete;
    QRadioButton *RBshow_visuals, *RBshow_all;
    QPushButton *BTNrefresh;
    QLabel *LBLerror;

private:
    class Binding;
    void BoundDocumentChanged();
    void ShowCurrentFile();
    void OpenPdf();
    void PageChanged();
    void ApplyZoom();
    void ClearSelection();
    void ShowError(const QString &text);
    void SetFileButtons(bool on);

    TDMForm *m_dm; // not owned
    ksb::memtable::TFDMemTable *m_list = nullptr; // the bound list, not owned
    bool m_bound = false;
    std::unique_ptr<Binding> m_listBinding, m_filesBinding;
    ksb::memtable::TableModel *m_model;
};
