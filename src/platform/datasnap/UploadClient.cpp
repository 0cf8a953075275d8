/*
 * Sends one file as the body of a POST whose query string carries everything else. The two upload
 * calls at the end each pick a resource and build an ordered key list, UploadToInterface posts it,
 * and UploadAddress turns the list into the address. A transport failure passes back through
 * UploadToInterface, which masks the KEY value in its text before throwing again. No state is kept
 * between calls.
 */
#include "UploadClient.h"

namespace ksb::datasnap {

QString UploadAddress(const QString &baseAddress, const QString &resource, const TUploadQuery &query)
{
    QString address = baseAddress;
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    address += resource;
    QChar separator = QLatin1Char('?');
    // The first pair follows "?" and later ones "&": base "b", resource "r" and pairs A=1, B=2
    // give "b/r?A=1&B=2". Key names go in unencoded, so they must be plain.
    for (const auto &[key, value] : query) {
        address += separator + key + QLatin1Char('=') + EncodeQueryValue(value);
        separator = QLatin1Char('&');
    }
    return address;
}

THTTPResponse UploadToInterface(THTTPClient &client, const QString &baseAddress, const QString &resource,
                                const TUploadQuery &query, const QByteArray &body, const QByteArray &contentType)
{
    try {
        return client.Post(UploadAddress(baseAddress, resource, query), body, contentType);
    } catch (const EHTTPError &e) {
        // The transport may quote the address, and with it the key.
        QString text = e.message();
        // The key may stand in the text in either spelling, such as "a%26b" from the address or
        // "a&b" as given. Empty values are skipped because replacing an empty text would insert
        // asterisks between the characters.
        for (const auto &[key, value] : query)
            if (!value.isEmpty() && key == QLatin1String("KEY")) {
                text.replace(EncodeQueryValue(value), QStringLiteral("***"));
                text.replace(value, QStringLiteral("***"));
            }
        throw EHTTPError(text);
    }
}

THTTPResponse UploadBookingFile(THTTPClient &client, const TUploadAccount &account, const QString &journal,
                                const QString &fileType, const QString &notify, const QByteArray &body,
                                const QByteArray &contentType)
{
    // UploadToInterface masks by the exact name KEY, so the two must change together.
    return UploadToInterface(client, account.BaseAddress, QStringLiteral("uploadFile"),
                             {{QStringLiteral("KEY"), account.Key},
                              {QStringLiteral("CLID"), QString::number(account.KlantID)},
                              {QStringLiteral("DOSID"), QString::number(account.DossierID)},
                              {QStringLiteral("JOURNAL"), journal},
                              {QStringLiteral("FILETYPE"), fileType},
                              {QStringLiteral("NOTIFY"), notify}},
                             body, contentType);
}

THTTPResponse UploadImportFile(THTTPClient &client, const TUploadAccount &account, const QString &userName,
                               const QString &documentType, const QByteArray &body)
{
    return UploadToInterface(client, account.BaseAddress, QStringLiteral("uploadqv5xml"),
                             {{QStringLiteral("KEY"), account.Key},
                              {QStringLiteral("CLID"), QString::number(account.KlantID)},
                              {QStringLiteral("DOSID"), QString::number(account.DossierID)},
                              {QStringLiteral("USERNAME"), userName},
                              {QStringLiteral("DOCUMENTTYPE"), documentType}},
                             body);
}

} // namespace ksb::datasnap
