#pragma once

// The stand-in's dossier parameters window methods:
// - D_SetBasisParams (rows 1 to 8 of dospm1; row 1 also names the dossier in its list)
//   and D_UpdateParam (one numbered row). A dossier keeps a name.
// - The reference tables: salutations (D_AANS_InsertUpdateDelete), extra fields of
//   relations "K" and contacts "C" (D_DOSADRBIJK_*), payment terms (D_BV_*), address
//   groups (D_DOSSA_*) and upload categories (D_ADRFCAT_*). The groups "K" and "L", and a
//   salutation, payment term or group that a relation uses, are not deleted.
// - External access (dosextacc): S_GetExtAccList, S_Beheer_Toevoegen, S_Beheer_Wijzigen
//   and S_DeleteExtAcc, only for another existing customer, on the open dossier, with
//   levels from 0 up to the granting user's own.
// - S_Dossiers_ChangePW: the bookkeeping password of the open dossier. The client sends
//   digests; the old one must match before a change or switch-off, an empty new password
//   is refused, and the commercial module's flag is kept. The dossier keeps a slow hash of
//   the digest (dossierPasswordHash), which B_OpenSession checks.
// - D_API_Get and D_API_Save: the dossier's key for the HTTP interface and its kind (-1
//   none, 0 read, 1 read and write). Only the login "qvsysadmin" reads the key in full and
//   changes it; others read it masked.
// - S_PEPPOL_ReadReceiverPar: the dossier's PEPPOL participant id.
// - D_GetUpdateProg: the updater program of the update catalogue's newest active build
//   of "UPD", its size in DPar1 and its SHA-256 (hex) in Par1.
// - Job "DOS" 2001 (only for "qvsysadmin"): the PEPPOL check of the relations, which
//   archives each one's status as D_PEPPOL_IDLookup finds it.
// Writes need an administrator's level. With demo data: an external access of a second
// customer, the demo dossier's PEPPOL id and an API key.

#include <QSqlDatabase>
#include <QString>

namespace ksb::standin {

class StandinServer;

void installDossierParameters(StandinServer &server);

// The dossier's key of the HTTP interface and its kind (-1 none, 0 read, 1 read and
// write); an empty key with kind -1 when the dossier has none.
struct DossierApiKey {
    QString key;
    int kind = -1;
};
DossierApiKey dossierApiKey(QSqlDatabase db, int dossierId);

// The stored form of a dossier password digest (salted PBKDF2), and its check.
QString dossierPasswordHash(const QString &digest);
bool dossierPasswordMatches(const QString &stored, const QString &digest);


} // namespace ksb::standin
