#pragma once

// The toolkit's free routines: amounts and numbers held as text, durations and dates,
// identifier checks (VAT numbers, IBAN, BIC, structured communications, phone numbers,
// e-mail addresses), local files and window positions, and small text, colour and
// hashing routines. Numbers and dates are formatted with the client's settings
// (ksb::rtl::formatSettings()), never the machine's locale. Unless a routine says
// otherwise it keeps no state and may be called from any thread.

#include "DateTime.h"
#include "MyFormPosition.h"

#include <QFlags>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QIODevice;

// ---- Numbers, dates and rounding ----------------------------------------------------

// The value rounded half away from zero to `decimals` decimals (2.5 -> 3, 1.005 -> 1.01
// at two). Whole values, NaN, infinities and values of 2^53 or more come back unchanged;
// more than ten decimals behave as ten. A negative count rounds a value with a fraction
// half away from zero to the nearest multiple of 10^-decimals.
double RoundDec(double value, int decimals);

// An amount as a user types or pastes it, in the Belgian way or the program's own. A "-"
// in front makes it negative. One "." or "," once is the decimal sign ("1.740" is 1.74,
// "12,5" is 12.5); with both, the last one is ("1.740,00" and "1,740.00" are 1740). Blanks,
// or one of the two repeated ("1.740.000"), separate thousands: then every group after
// the first has three digits. A blank text is 0. Nothing is returned for any other text:
// letters, misplaced groups ("1.74.0"), a second decimal sign, two kinds of thousands
// signs.
std::optional<double> ReadAmount(const QString &text);

// "#,##0" for 0 or fewer decimals, else "#,##0." followed by that many "0".
QString GetFloatFormat(int decimals);

// The whole number held by the text, plus one. Raises ksb::rtl::EConvertError when the
// text is no whole number (or the result would not fit 64 bits).
QString IncNumberString(const QString &text);

// Blanks in front up to `length`, then every blank of the result turned into "0".
QString PadZeros(const QString &text, int length);

// Appends "0" until the text has `length` characters.
void PadRightZeros(int length, QString &text);

// Hours and minutes of a number of minutes; minutes round half to even (59.5 -> 0 h 60 m);
// for a negative count the hours are negative, the minutes never are.
void SplitMinutes(double minutes, int &hours, int &mins);

// "2u30m" style text: the parts that are not zero, each followed by its unit, nothing in
// between; "0" and the minute unit when both are zero.
QString FormatDuration(int hours, int minutes, const QString &hourUnit, const QString &minuteUnit);

// The value plus 23:59:59.
TDateTime EndOfDay(TDateTime value);

// The date of an XML Schema date ("2024-03-31", optionally with a time zone, which is
// ignored); the empty text gives 0. Raises ksb::rtl::EConvertError on a malformed text.
TDateTime XSDateToDate(const QString &text);

// True only for "J" (upper case) with or without blanks around it.
bool JNToBoolean(const QString &text);
QString BooleanToJN(bool value);

// ---- Validators (none of them raises; a part that does not convert fails the check) ----

// Belgian VAT or enterprise number in format 0 (BE0123.456.789), 1 (0123.456.789) or
// 2 (0123456789): shape and check number (base + check divisible by 97).
bool CheckBEVatNumber(const QString &number, int format);
// EU VAT number: Belgian numbers (flag "J" or prefix "BE") by their check number, other
// countries by the masks of their country; not strict compares only the length.
bool CheckVatNumberFormat(const QString &belgian, const QString &number, bool strict);
// IBAN: length of the country (where known) and the ISO 13616 check digits (mod 97).
bool CheckIBAN(const QString &iban);
// 8 or 11 characters after trimming.
bool CheckBIC(const QString &bic);
// +++ddd/dddd/ddddd+++ with correct check digits.
bool CheckStructuredMessage(const QString &text);
// Mode 0: twelve digits to "+++ddd/dddd/ddddd+++"; mode 1: back to the twelve digits.
// Empty text or another mode: empty.
QString FormatStructuredMessage(const QString &text, int mode);
// International form: "+", a digit 1-9 and 1 to 14 more digits; blanks, "/" and "." are
// ignored.
bool CheckPhoneNumber(const QString &phone);
// Every address of a ";"-separated list well formed; an empty list gives emptyAllowed.
bool CheckEmailAddresses(const QString &addresses, bool emptyAllowed);
bool CheckEmailAddresses(QStringView addresses, bool emptyAllowed);
// The number without blanks and without its two-letter country code (and without the dots
// of a Belgian number).
QString StripVatPrefix(const QString &number);
// A Belgian number in the display form BE0123.456.789; other texts unchanged.
QString FormatBEVatNumber(const QString &number, bool allowNineDigits);

// ---- Local files, paths, settings files and window positions --------------------------

// Joins root, folder and file with "/" (accepting "/" and "\" in the parts). An empty root
// gives a local path (an absolute folder stays absolute); a root gives the network form
// "//root/folder/file". Runs of separators collapse to one.
QString JoinPath(const QString &root, const QString &folder, const QString &file);

// The first free name prefix + five-digit counter + "." + extension in the folder
// ("_tmp" when the prefix is empty; a leading "." of the extension is dropped). The name
// is made safe as one path component.
QString GetUniqueFileName(const QString &folder, const QString &extension, const QString &prefix);

// Line `lineNo` (from 0) of the per-dossier settings file `fileName`.par in the folder
// `dossierFolder` under the dossier files folder (see ksb::misc::dossierFilesRoot).
// Writing creates folder and file as needed and keeps the other lines; it gives up
// silently when the folder cannot be made. Reading a missing folder, file or line gives
// the empty text. Both names come from outside input and are made safe path components.
void WriteDossierParLine(const QString &fileName, const QString &dossierFolder, int lineNo,
    const QString &value);
QString ReadDossierParLine(const QString &fileName, const QString &dossierFolder, int lineNo);

// The program's reversible scrambling of short texts (not encryption): four decimal
// digits per character. Empty on failure (a character out of range, a group that is no
// number).
QString ScrambleText(const QString &text);
QString UnscrambleText(const QString &text);

// Copies a downloaded stream from its current position: reads until `expectedSize` bytes
// arrived or a read returns nothing. A different size raises ksb::rtl::Exception
// "Error loading file..." and writes nothing. Otherwise the folder is created and the
// file replaced; returns whether the file exists.
bool StreamToFile(qint64 expectedSize, QIODevice *source, const QString &path);
// The same into a list of lines (text with a byte-order mark as marked, else
// Windows-1252). Returns true when it returns.
bool StreamToStringList(qint64 expectedSize, QIODevice *source, QStringList &list);

// The text of a VAT-return check from the check-text file: the non-blank lines of the
// check's block, each followed by a carriage return, with the first "{verschil}" replaced
// by the amount as "0.00". Empty when the file or the check is missing.
QString GetControleTekst(const QString &code, const QString &path, double amount);

// Window geometry in folder + profileKey + "_Forms.ini", one section per window; widths
// and heights are stored at scale 100 (divided by scale / 100).
void SaveFormPosition(const QString &profileKey, const QString &section, const QString &folder,
    double left, double top, double width, double height, double scale);
std::unique_ptr<TMyFormPosition> LoadFormPosition(const QString &profileKey,
    const QString &section, const QString &folder);

// ---- Text, colour and hashing routines ------------------------------------------------

// What the user typed as a LIKE pattern: "*" and blanks become "%", "_" a blank, a "%" at
// the end. The caller quotes it as a text literal, never pastes it raw.
QString MakeSearchPattern(const QString &text, bool upperCase);
// Digits and the signs A-Z . ! $ (letters in either case) from a secure random source.
QString RandomCode(int length);
QString DigitsOnly(const QString &text);
// Position from 1 of the first occurrence; -1 when absent or the text is empty.
int IndexOfChar(const QString &text, const QString &ch);
// Named blocks "*NAME BEGIN*" ... "*NAME END*" inside a list of lines.
void ExtractBlock(const QStringList &source, QStringList &target, const QString &name, bool markers);
void DeleteBlock(QStringList &list, const QString &name);
// MD5 of a followed by b as 7-bit ASCII ("?" for anything else), 32 upper-case hex digits.
QString MD5Hex(const QString &a, const QString &b);
// Upper-case key of a name: blanks become one separator, accents of U, E and N are
// dropped, other characters outside A-Z 0-9 . - disappear.
QString NormalizeName(const QString &text, const QString &separator);
QString UpperFirst(const QString &text);
// The quoted value after name=" in the text; empty when absent.
QString GetAttributeValue(const QString &name, const QString &text);
// Display form of a matching code.
QString FormatAfpuntCode(const QString &code);
// "<br>" at the end of every line that lacks one; lines joined by CR LF.
QString AddHtmlBreaks(const QString &text);
// Removes element `index`; raises ksb::rtl::EAssertionFailed on an index outside the list.
void DeleteArrayItem(QStringList &items, int index);

enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// 0 to 15 as bit masks (1 bold, 2 italic, 4 underline, 8 strike-out); 16 or more: none.
TFontStyles IntToFontStyles(int value);
int FontStylesToInt(TFontStyles styles);

// Colours: stored on the server as $00BBGGRR, used in the interface as $AARRGGBB.
quint32 BGRToAlphaColor(qint32 stored);
qint32 AlphaColorToBGR(quint32 color);
// Black or white, whichever reads better on the background.
quint32 ContrastTextColor(quint32 background);
