#pragma once

#include "PdfDocument.h"

#include <QWidget>

class QVBoxLayout;

// The client's own viewer for a PDF report, used where the desktop has no program for
// PDF files: the pages one below the other, fitted to the window's width. Escape closes
// it; it frees itself when closed.
class TPdfViewerForm : public QWidget {
    Q_OBJECT
public:
    explicit TPdfViewerForm(QWidget *owner = nullptr);

    // Loads the file; false when it is no PDF that can be read, or when the PDF module
    // cannot be loaded (the message said why).
    bool Open(const QString &pFile);
    TPdfDocument *Document() const { return m_document; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TPdfDocument *m_document;
    QVBoxLayout *m_layout;
    QWidget *m_view = nullptr;
};

// Opens a report file for the user: with the desktop's program for its type, or, for a
// PDF on a desktop without one, in the client's own viewer. False when nothing could
// open it (the caller says so).
bool OpenReportFile(const QString &pFile, QWidget *pOwner);
