#pragma once

// The Teamleader login values of the invoice import window: the integration's client id
// and redirect address (bookkeeping parameter rows 170 and 171) and the access token the
// login dialog obtained. The token lives in memory only, until the window closes.

#include <QString>

class TTeamleaderConnection {
public:
    QString ClientId;
    QString RedirectURL;
    QString AccessToken;
};
