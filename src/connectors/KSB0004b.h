#pragma once

// "Teamleader Login": obtains an access token for Teamleader's API by the implicit grant.
// The authorization page opens in the user's browser; Teamleader sends the browser back to
// the integration's redirect address, which must be a loopback http address: a listener of
// this dialog on that port serves a small page that hands the address's fragment back as
// a query, and the one answer on that exact path carrying this login's random state is
// read. The token is kept in the connection record only.

#include "Network.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class TTeamleaderConnection;

class TKSB0004bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0004bForm)
public:
    explicit TKSB0004bForm(QWidget *owner);
    ~TKSB0004bForm() override;

    // Stores the record, clears FAuthenticated and opens the authorization page; when the
    // redirect address is no loopback http address, FErrorMsg says so and nothing opens.
    void GetAuthToken(TTeamleaderConnection *AConnection);
    // The authorization page's address of this login (with its state).
    QString AuthorizationUrl() const { return m_authUrl; }

    bool FAuthenticated = false;
    QString FErrorMsg;
    QLabel *LBLinfo;
    QPushButton *BTNcancel;

    void done(int result) override;

private:
    void answer(const ksb::net::Answer &reply, const QByteArray &requestLine);

    TTeamleaderConnection *FConnection = nullptr; // not owned
    std::unique_ptr<ksb::net::LoopbackListener> m_server;
    QString m_state, m_path, m_authUrl;
};
