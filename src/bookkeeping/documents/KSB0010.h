#pragma once

// "Document Viewer": a window holding one file viewer frame (PDFViewerFrame) that fills
// it. Its position is kept under "KSB0010"; closing hides it and stops following the
// bound list. Escape closes it.

#include <QWidget>

class TDMForm;
class TPDFViewerFrame;

namespace ksb::memtable {
class TFDMemTable;
}

class TKSB0010Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0010Form)
public:
    explicit TKSB0010Form(TDMForm *dm, QWidget *owner = nullptr);

    void StartDSRBinding(ksb::memtable::TFDMemTable *pDS);
    void StopDSRBinding();

    TPDFViewerFrame *PDFViewerFrame;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
