#pragma once

// The PEPPOL Directory's public search interface: one search by free text, name or
// participant identifier, answered as a page of matches (participant id, document types
// and business entities). The directory's base address is the session setting
// [Peppol] DirectoryUrl; a connector is made for one search and freed.
//
// Every failed request and every failed conversion of an answer leaves its texts (the
// technical one and the one for the user) in the module's last-error pair.

#include "HTTPClient.h"

#include <QString>

#include <memory>
#include <vector>

struct TQV5PDSParticipant {
    QString scheme, value;
};
using TQV5PDSDocType = TQV5PDSParticipant;
using TQV5PDSIdentifier = TQV5PDSParticipant;

class TQV5PDSEntity {
public:
    void Clear();
    bool ReadFromJSON(const QString &pJSON);

    QString name, language, countryCode;
    std::vector<TQV5PDSIdentifier> identifiers;
};

class TQV5PDSMatch {
public:
    void Clear();
    bool ReadFromJSON(const QString &pJSON);

    TQV5PDSParticipant participantID;
    std::vector<TQV5PDSDocType> docTypes;
    std::vector<std::unique_ptr<TQV5PDSEntity>> entities;
};

class TQV5PDSSearchResponse {
public:
    void Clear();
    bool ReadFromJSON(const QString &pJSON);

    QString version;
    int totalResultCount = 0, usedResultCount = 0, resultPageIndex = 0, resultPageCount = 0, lastResultIndex = 0;
    QString queryTerms, creationDt;
    std::vector<std::unique_ptr<TQV5PDSMatch>> matches;
};

// The last internal and external error of the unit.
QString PeppolDirectoryLastIntError();
QString PeppolDirectoryLastExtError();

class TQV5PEPPOLDirectoryConnector {
public:
    // pResultType: the answer's format ("json").
    explicit TQV5PEPPOLDirectoryConnector(const QString &pResultType);

    // One search: pField "q" (free text), "name" or "participant=iso6523-actorid-upis:"
    // (pValue then scheme and identifier joined by ":"); a page index or count of -1 is
    // left out. Always a response, empty when the request failed.
    std::unique_ptr<TQV5PDSSearchResponse> DoSearch(const QString &pField, const QString &pValue, int pPageIndex,
        int pPageCount);

    QString APIEndPoint, ResultType;
    QString HTTPRequestName, URL, Method;
    int LastStatusCode = 0;
    QString LastStatusText, LastResponse;
    QString LastIntError, LastExtError;

private:
    void PrepareRequest(const QString &pName, const QString &pMethod);
    bool ExecuteRequest();

    ksb::datasnap::THTTPClient m_client;
};
