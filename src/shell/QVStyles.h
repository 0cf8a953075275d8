#pragma once

#include <QObject>
#include <QtGlobal>

// Colours with which windows paint a document's or a check's status (ARGB).
inline quint32 StatusColorOk = 0;      // definitively booked; a check without remarks
inline quint32 StatusColorWarning = 0; // provisionally booked; a check with warnings only
inline quint32 StatusColorError = 0;   // a new document; a check with errors

// The style module: the first long-lived object of the program; sets the status colours.
class TStyleModule : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TStyleModule)
public:
    explicit TStyleModule(QObject *owner = nullptr);
};
