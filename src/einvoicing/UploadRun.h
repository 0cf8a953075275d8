#pragma once

// What the two windows that upload files chosen on the local disk share: the document
// upload window (to the upload interface) and the PEPPOL documents window's upload page
// (to the dossier's PEPPOL store). A run goes over its own copy of the file names on a
// worker; each file's outcome reaches the window's log on the user-interface thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>

class QListWidget;
class QPlainTextEdit;

namespace ksb::einvoicing {

// The file's bytes; throws when it cannot be read, which ends the run.
QByteArray readUploadFile(const QString &name);

// One file in the window's log: a stored file as "SUCCESS : " and gone from the list of
// files to upload, a failed one as "FOUT : " with the line that says why.
void logUploadedFile(QPlainTextEdit *log, QListWidget *files, const QString &file, bool ok, const QString &why);

// Uploads the files in order until `stop` is set: `upload` gives a file's outcome, and
// `failed` the outcome of a file whose upload threw (the disk or the connection failed),
// which ends the run after that file is reported. `report` gets each file's outcome.
template <class Upload, class Failed, class Report>
void uploadEach(const QStringList &files, const std::atomic<bool> &stop, Upload upload, Failed failed, Report report)
{
    for (const QString &name : files) {
        if (stop)
            return;
        bool ends = false;
        decltype(upload(name)) outcome;
        try {
            outcome = upload(name);
        } catch (const std::exception &e) {
            outcome = failed(e);
            ends = true;
        }
        report(name, outcome);
        if (ends)
            return;
    }
}

} // namespace ksb::einvoicing
