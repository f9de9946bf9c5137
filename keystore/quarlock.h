// Quarlock, the key and certificate store: its 48 exported names (47 functions; two names share
// one), their result codes, usage flags and key statuses. Plain C for outside callers.
//
// Every store export that touches the database takes an optional DB_CONN last (null selects
// Orbdex's default connection); exports that hash or check signatures take the caller's crypto32
// context first. Store exports return 0 or a negative QLK_E_* code (Qlk_GetPubKeyByIssuerAndSer
// also the database layer's -3, -4 and -5); none lets a failure escape.
//
// Linking: -lquarlock -lcrypto32 (CRYPTO_CreateContext, which makes the context, is crypto32's),
// with the folder above keystore/ on the include path, since this header includes
// "keystore/crypto32/crypto32.h" and the others (docs/keystore.md, "Quarlock in a program of your
// own").
//
// Times: every time text, given or returned, is CCYYMMDDhhmmss, 14 digits in the store's local time
// UTC+8, and the store compares them as texts. The exports that query at a time refuse any other
// text (null, empty, 12 digits, a trailing "Z") with QLK_E_DB, and the key map's exports that store
// a key period or a stop time refuse it with their own failure code. The time zone: on its first
// conversion of a certificate time the library sets the process's TZ to "CST-8" (putenv) and
// reloads the time-zone settings, and sets it again whenever it finds it changed; from then on
// localtime() in the whole process gives UTC+8. A host that needs its own local time converts with
// TZ of its own before the first call, or reads UTC (gmtime) and adds its offset itself.
//
// Certificates: the store keeps and verifies only certificates of its own form (docs/keystore.md,
// "What it keeps and what it refuses"): signatures SHA-1 with RSA, a subject
// alternative name whose first name is an otherName with the certificate type, the hashed root
// key extension (2.16.886.3.1.1.7.0) on every root, the authority key identifier by issuer name
// and serial. The debug log (QUARLOCK_DEBUG, QUARLOCK_LOG) names the reason of each refusal.
// A chain import stores its certificates, and Qlk_VerifyAndAddCRL a list's row, its entries and
// its revocation marks, together or not at all. On a connection in autocommit mode that is one
// transaction of the call's own; on a connection the caller keeps in manual commit
// (SQL_ATTR_AUTOCOMMIT off) it is a savepoint in the caller's open transaction: a failure undoes
// exactly the call's own writes and leaves the caller's, and the transaction open, and what a
// successful call wrote is committed or rolled back by the caller.
// Win32 callers that include <windows.h> define NOCRYPT (or WIN32_LEAN_AND_MEAN) first: the
// CryptoAPI header declares a CRL_INFO of its own.
#ifndef QUARLOCK_QUARLOCK_H
#define QUARLOCK_QUARLOCK_H

#include "keystore/crypto32/crypto32.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"

#ifdef __cplusplus
extern "C" {
#endif

// Result codes of the store exports (0 is success).
enum {
    QLK_OK = 0,
    QLK_E_EXISTS = -400,               // a KCERTMAP row of the key is already in the target status
    QLK_E_INSERT = -401,               // inserting a KCERTMAP row failed
    QLK_E_UPDATE = -402,               // updating or deleting KCERTMAP rows failed
    QLK_E_NOT_FOUND = -403,            // no such row, stored certificate or list element
    QLK_E_ROOT_UNKNOWN = -404,         // no anchoring stored root announces the chain root's key hash
    QLK_E_DB = -405,                   // database failure; also the end of an iteration
    QLK_E_ROOT_SIGNATURE = -406,       // a root announced by an older root has a bad self-signature
    QLK_E_ISSUER_REVOKED = -407,       // a chain member or issuer is revoked
    QLK_E_NO_ISSUER = -408,            // the issuer is neither stored nor in the issuer list
    QLK_E_STORE_CERT = -409,           // storing a certificate in MYCERT failed
    QLK_E_NO_KEY_ROW = -410,           // no KCERTMAP row in status '1' or '2' for the new certificate's key
    QLK_E_TOO_FEW = -411,              // fewer valid rows than asked for
    QLK_E_CERT_NOT_STORED = -412,      // a certificate thumb of the chain is not in MYCERT
    QLK_E_STOP_DELETE = -413,          // deleting a key's status '0' and '1' rows failed
    QLK_E_BUFFER = -414,               // the caller's buffer is smaller than count x 20 bytes
    QLK_E_CERT_EXPIRED = -415,         // a chain member's validity ended before now
    QLK_E_CERT_NOT_YET_VALID = -416,   // a chain member's validity begins after now
    QLK_E_ISSUER_NOT_CA = -417,        // an issuer or root is no CA: not version 3 with basic
                                       // constraints cA true and keyCertSign in its key usage
    QLK_E_PATH_LENGTH = -418,          // an issuer has more CA certificates below it than its path
                                       // length allows (self-issued ones not counted)
    QLK_E_ISSUER_NAME = -419,          // a certificate's issuer name is not its issuer's subject
    QLK_E_CERT_CRITICAL_EXTENSION = -420,  // a certificate has a critical extension the store does
                                           // not process
    QLK_E_CERT_STREAM = -450,          // the certificate stream cannot be decoded
    QLK_E_CERT_DECODE = -451,          // a certificate cannot be decoded
    QLK_E_BASIC_CONSTRAINTS = -453,    // basic-constraints extension missing or unreadable
    QLK_E_KEY_USAGE = -454,            // key-usage extension missing or unreadable
    QLK_E_KEY_TOO_LONG = -455,         // modulus over 1024 bytes or exponent over 256 bytes
    QLK_E_CERT_TYPE = -456,            // certificate type missing or unreadable
    QLK_E_HASHED_ROOT_KEY = -457,      // hashed-root-key extension missing or unreadable on a root
    QLK_E_ALT_NAME = -458,             // subject-alternative-name text missing or unreadable
    QLK_E_CRL_DECODE = -460,           // the CRL or a part of it cannot be decoded or encoded
    QLK_E_NO_CRL_ISSUER = -461,        // no non-revoked stored certificate has the CRL issuer as subject
    QLK_E_CRL_SIGNATURE = -462,        // none of those certificates verifies the CRL
    QLK_E_REVOKED = -463,              // the serial is listed as revoked
    QLK_E_CRL_SIGNER_NOT_ALLOWED = -464,  // only certificates that may not sign CRLs, or whose stored
                                          // chain ends at no root of the issuer's CAs, verify the CRL
    QLK_E_CRL_CRITICAL_EXTENSION = -465,  // the CRL or an entry has a critical extension the store
                                          // does not process (it processes only the CRL number)
    QLK_E_ENCODE_KEY = -466,           // encoding the RSAPublicKey failed
    QLK_E_ENCODE_KEY_INFO = -467,      // encoding the SubjectPublicKeyInfo failed
    QLK_E_HASH = -468,                 // CRYPTO_HashSha failed
    QLK_E_MEMORY = -469,               // memory could not be allocated
    QLK_E_BAD_LENGTH = -470,           // the stored certificate length is negative
    QLK_E_NO_CURRENT_KEY = -471,       // the owner has no current key with a certificate
    QLK_E_ROOT_NOT_TRUSTED = -472,     // the root element is marked not anchored
    QLK_E_ROOT_VERIFY = -5406,         // the self-signature of the chain's root is invalid
    QLK_E_CHAIN_VERIFY = -6406         // a certificate's signature does not verify under its issuer's key
};

// Usage flags: each selects '1' or '0' in one KCERTMAP IS_FOR_* column, and the key queries match
// all four columns exactly (usage 1 does not find a key of usage 3).
enum {
    KEY_USE_DIG_SIG = 1,
    KEY_USE_ENCRYPT = 2,
    KEY_USE_CERT_SIGN = 4,
    KEY_USE_CRL_SIGN = 8
};

// Key statuses (KCERTMAP STATUS) and the status-set bits that select them.
enum {
    KCERT_GENERATED = '0',
    KCERT_REQUESTED = '1',
    KCERT_IN_USE = '2',
    KCERT_STOPPED = '3'
};
enum {
    KCERT_SET_GENERATED = 1,
    KCERT_SET_REQUESTED = 2,
    KCERT_SET_IN_USE = 4,
    KCERT_SET_STOPPED = 8
};

// --- Hexadecimal and time utilities ---

// Writes 2 x count upper-case hexadecimal characters for count bytes, high nibble first, with no
// terminating NUL.
void BinaryToString(const unsigned char* bytes, char* text, int count);

// Converts length hexadecimal characters (either case) into length / 2 bytes. Returns 1, or 0
// with nothing written for an odd or negative length or a character that is not a hexadecimal
// digit.
int StringToBinary(const char* text, unsigned char* bytes, int length);

// Widens a 12-character YYMMDDhhmmss time into out (15 bytes): "20" before years below "90",
// "19" before the others, then the characters, then a NUL.
void MapUtctimeToCCYY(const char* utcTime, char* out);

// --- Keys and certificates ---

// The thumb of an RSA public key: SHA-1 of its SubjectPublicKeyInfo, as PkHash. modulusLength is
// the modulus's length in octets as PUBLIC_KEY_INFO holds it (128 for a 1024-bit key, no sign
// octet); the modulus given with a leading 0x00 sign octet (129) gives the same thumb. 0;
// QLK_E_ENCODE_KEY (also for a null part or a length not above 0), QLK_E_ENCODE_KEY_INFO,
// QLK_E_HASH.
int Qlk_CalPkThumb(CRYPTO_CONTEXT* ctx, const unsigned char* modulus, int modulusLength, const unsigned char* exponent,
                   int exponentLength, unsigned char* thumb);
// The key of the stored certificate of issuer and serial (decimal text), the issuer's name matched
// in any letter case and spacing as the chain walk compares names (of several such certificates,
// the first found). Revocation and validity are not asked. 0; the database layer's codes
// unchanged: -5 for a null argument or no such certificate, -3 when no statement can be had (the
// database cannot be reached), -4 when a query fails; QLK_E_CERT_DECODE, QLK_E_KEY_TOO_LONG.
int Qlk_GetPubKeyByIssuerAndSer(const DNAME* issuer, const char* serial, PUBLIC_KEY_INFO* key, DB_CONN* conn);
// The CA (all), PCA (root) and UCA (other CA) certificates valid at time (14 digits, UTC+8): their
// number, or their 20-byte thumbs one after another. 0; QLK_E_NOT_FOUND (thumbs: none is valid);
// QLK_E_BUFFER (bufferSize below their number times 20); QLK_E_DB, also for a time of another form.
int Qlk_GetCACertCount(const char* time, int* count, DB_CONN* conn);
int Qlk_GetPCACertCount(const char* time, int* count, DB_CONN* conn);
int Qlk_GetUCACertCount(const char* time, int* count, DB_CONN* conn);
int Qlk_GetCACertThumb(const char* time, unsigned char* buffer, int bufferSize, DB_CONN* conn);
int Qlk_GetPCACertThumb(const char* time, unsigned char* buffer, int bufferSize, DB_CONN* conn);
int Qlk_GetUCACertThumb(const char* time, unsigned char* buffer, int bufferSize, DB_CONN* conn);
// The PCA certificates valid at time as a list (released with Qlk_FreeCertList) whose elements hold
// only CertThumb, Encoded and EncodedLength, as Qlk_GetOneCert's: a caller forms a list from
// Encoded for the other fields. 0; QLK_E_NOT_FOUND when none is valid; QLK_E_DB, also for a time
// of another form.
int Qlk_GetPCACertThumbAndCert(const char* time, CERT_LIST_ELEMENT** list, DB_CONN* conn);
// One stored certificate by its 20-byte thumb, as a one-element list (released with
// Qlk_FreeCertList) that holds only CertThumb, Encoded and EncodedLength: the other fields are
// empty, so a caller forms a list from Encoded for them. encodedLength 0 (or below) looks the
// stored length up; a positive one is the length to read, and one smaller than the stored length
// gives QLK_E_DB. 0; QLK_E_DB, also for a thumb not stored.
int Qlk_GetOneCert(const unsigned char* certThumb, int encodedLength, CERT_LIST_ELEMENT** element, DB_CONN* conn);

// --- Revocation lists ---

// The store keeps one revocation list per issuer, its newest: a list with a lower CRL number than
// the stored one, or the same number and an earlier thisUpdate, adds its entries but leaves the
// stored list's row (number, times, count, signer, encoding); and every serial the issuer's lists
// revoked. Issuers are keyed by the four name fields of DNAME, each cut to its field (64 octets for
// organisation, unit and common name), compared in any letter case and spacing. A store written by
// a version that kept an issuer's lists under two spellings of its name is read under all of them:
// every export below (and the chain walk) finds the revocations of each, a serial once. An entry
// keeps, for each list that named it, the trust anchor its signer's stored path ended at and the
// signer's key (CRLENTRYANCHOR): the chain walk, the CA queries and the marks take it for a
// certificate issued by a signer's key, or whose own path ends at such an anchor or at a root that
// anchor acts for, whenever that certificate or its CA was stored; an entry of an earlier version
// counts as it did (unbound: every CA of the name; bound to keys: those keys' certificates). CRL
// numbers (CrlNumber, decimal) are compared as numbers of any length.

// 0 when no stored list of the issuer (its name in any letter case and spacing) revokes the serial
// (decimal text, compared as text: "034" is not "34"), QLK_E_REVOKED when one does, QLK_E_DB on a
// database failure. It knows no path: a serial any list of the name revokes (also a list of
// another hierarchy's CA bearing the name) is revoked here.
int Qlk_IsCertRevoked(const DNAME* issuer, const char* serial, DB_CONN* conn);
// The issuer's stored list: 0; QLK_E_NOT_FOUND when there is none; QLK_E_DB.
int Qlk_GetCrlInfo(const DNAME* issuer, CRL_INFO* info, DB_CONN* conn);
// The iteration over the issuer's revoked serials (one at a time in the process; the same conn in
// all three calls). Init reports their number (0 or QLK_E_DB) and, when it is not 0, opens the
// query; each Next gives 0 with the next serial and time, or QLK_E_DB when none is left (the log
// says "No more rows") or the database failed (an "ODBC Error" line), which closes the query; End
// closes it if still open.
int Qlk_GetCrlEntryInit(const DNAME* issuer, int* count, DB_CONN* conn);
int Qlk_GetCrlEntryNext(CRL_ENTRY_ELEMENT* entry, DB_CONN* conn);
void Qlk_GetCrlEntryEnd(DB_CONN* conn);
// The DER of the issuer's stored list into buffer (its length is EncodedCrlLength of
// Qlk_GetCrlInfo): 0, or QLK_E_DB for no list, a buffer too small for it or a database failure.
int Qlk_GetEncodedCrl(const DNAME* issuer, unsigned char* buffer, int bufferSize, DB_CONN* conn);
// The number of stored lists: 0 or QLK_E_DB.
int Qlk_GetCrlCount(int* count, DB_CONN* conn);
// The 20-byte thumbs of every stored list, one after another: 0; QLK_E_NOT_FOUND when none is
// stored; QLK_E_BUFFER when bufferSize is below their number times 20; QLK_E_DB.
int Qlk_GetCrlThumb(unsigned char* buffer, int bufferSize, DB_CONN* conn);

// --- The owner's key-certificate map ---

// KCERTMAP keeps, per owner id, rows for the owner's keys (by the 20-byte thumb of the public key,
// the SHA-1 of its SubjectPublicKeyInfo) under a key name, with the key's usage, a status and a
// key period. A key's life:
//   '0' KCERT_GENERATED  Qlk_AddQlkrecMapForGenKey: the key was made;
//   '1' KCERT_REQUESTED  Qlk_UpdateKCertForGenCertReq: a certificate was requested for it, with
//                        the key period the key is to be used in;
//   '2' KCERT_IN_USE     Qlk_VerifyAndAddCertChain with the owner id: the certificate of the key
//                        arrived and is stored; the row holds its thumb, issuer and serial;
//   '3' KCERT_STOPPED    Qlk_StopKeyUsingByKeyName, or a revocation list imported with markKeys
//                        that revokes the certificate: REV_TIME holds the time.
// Renewal: Qlk_AddKCertMapForExtCertReq adds a '1' row beside the in-use one (the same key, usage,
// key name and issuer, a new key period), which the next certificate of the key makes '2';
// Qlk_AddKCertMapForReExtCertReq (also named Qlk_UpdateKCertForReGenCertReq) requests again for
// the key's '0' and '1' rows. A stop deletes the key name's '0' and '1' rows and stops its '2'
// ones.
//
// Usage: the flags given (KEY_USE_*) are kept as the four IS_FOR_* columns, and every query
// matches all four exactly: a key made for KEY_USE_DIG_SIG | KEY_USE_ENCRYPT is not found when
// asked for KEY_USE_DIG_SIG alone.
//
// Valid at time (the count, the thumbs and key names, and the current key): a row in status '2'
// whose key period holds the time strictly, KP_NBEFORE < time < KP_NAFTER, the period given when
// the certificate was requested, not the certificate's validity: asked at the period's first
// second the key is not valid yet. The queries read the key map and not the certificate's
// revocation mark: a key whose certificate a list revokes stays valid until its row is stopped
// (a list imported with markKeys stops it, whether or not an earlier list marked the certificate;
// a list imported without markKeys leaves it in use until then or Qlk_StopKeyUsingByKeyName).
//
// Owner ids have at most 128 octets, key names and next key names 32 octets; key periods and stop
// times are times of the store's form, 14 digits (see Times above). Anything else (null, empty, a
// longer text, 12 digits, a trailing "Z") is refused with the export's failure code and nothing is
// stored (Qlk_VerifyAndAddCertChain refuses a longer owner id with QLK_E_UPDATE, before anything
// is checked or stored).

// A '0' row of the key (usage, key name). 0; QLK_E_EXISTS when the owner has a '0' row of the
// key already; QLK_E_INSERT, also for a refused argument.
int Qlk_AddQlkrecMapForGenKey(const char* ownerId, int usage, const unsigned char* pkThumb, const char* keyName,
                              DB_CONN* conn);
// The request: the key's '0' and '1' rows become '1' with the key period. 0 (also when the key has
// no such row); QLK_E_EXISTS when it has a '1' row already; QLK_E_UPDATE, also for a refused
// argument.
int Qlk_UpdateKCertForGenCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                 const char* periodEnd, DB_CONN* conn);
// The renewal request of an in-use key: a new '1' row copied from its '2' row with the new key
// period. 0; QLK_E_NOT_FOUND when the key has no '2' row; QLK_E_INSERT, also for a refused
// argument.
int Qlk_AddKCertMapForExtCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                 const char* periodEnd, DB_CONN* conn);
// A request again: the key's '0' and '1' rows become '1' with the key period, as
// Qlk_UpdateKCertForGenCertReq without its QLK_E_EXISTS. 0 (also when the key has no such row);
// QLK_E_UPDATE, also for a refused argument. Also exported as Qlk_UpdateKCertForReGenCertReq: the
// same function under a second name.
int Qlk_AddKCertMapForReExtCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                   const char* periodEnd, DB_CONN* conn);
int Qlk_UpdateKCertForReGenCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                   const char* periodEnd, DB_CONN* conn);
// The iteration over the owner's key rows of exactly the usage whose status is in statusSet
// (KCERT_SET_* bits; statuses outside '0' to '3' are never reported), as the CRL entries' (one at
// a time in the process, the same conn in all three calls). Init: 0 with their number (the query
// opened when it is not 0), or QLK_E_DB. Next: 0 with the next row, or QLK_E_DB when none is left
// or the database failed, which closes the query. Next fills keyName (QLK_KEY_NAME_SIZE), the
// key period (QLK_TIME_SIZE each), *statusBit with the row's status as its KCERT_SET_* bit
// (KCERT_SET_IN_USE, 4, for '2'), not the KCERT_* character, the revocation time (QLK_TIME_SIZE,
// empty unless stopped), the key's and the certificate's 20-byte thumbs (zeros before a
// certificate) and, when serial is not null, the certificate's serial (QLK_SERIAL_SIZE). End
// closes the query if still open.
int Qlk_GetKCertInfoByUsageInit(const char* ownerId, int usage, int statusSet, int* count, DB_CONN* conn);
int Qlk_GetKCertInfoByUsageNext(char* keyName, char* periodStart, char* periodEnd, unsigned char* statusBit,
                                char* revocationTime, unsigned char* pkThumb, unsigned char* certThumb, char* serial,
                                DB_CONN* conn);
void Qlk_GetKCertInfoByUsageEnd(DB_CONN* conn);
// The number of the owner's keys of the usage valid at time. 0; QLK_E_DB, also for a time of
// another form.
int Qlk_GetValidKCertCountByUsage(const char* ownerId, int usage, const char* time, int* count, DB_CONN* conn);
// The first n of those keys: certificate thumb i at thumbs + 20 i (n x 20 bytes) and key name i at
// keyNames + 33 i (n x 33 bytes, each NUL-terminated). 0 (nothing written for n 0); QLK_E_TOO_FEW
// when fewer than n are valid (nothing written); QLK_E_DB, also for a time of another form.
int Qlk_GetValidKCertThumbAndKeyNameByUsage(const char* ownerId, int usage, const char* time, int n,
                                            unsigned char* thumbs, char* keyNames, DB_CONN* conn);
// The stop of a key name: its '0' and '1' rows are deleted, its '2' rows become '3' with REV_TIME
// revocationTime. 0; QLK_E_NOT_FOUND when it has none of those rows; QLK_E_STOP_DELETE when the
// delete failed; QLK_E_UPDATE, also for a refused argument.
int Qlk_StopKeyUsingByKeyName(const char* ownerId, const char* keyName, const char* revocationTime, DB_CONN* conn);
// Deletes the key name's rows in status (a KCERT_* character). 0; QLK_E_NOT_FOUND when it has
// none; QLK_E_UPDATE, also for a refused argument.
int Qlk_DeleteKCertByKeyNameAndStatus(const char* ownerId, const char* keyName, char status, DB_CONN* conn);
// The name of the key to follow, kept on every row of the key name. 0; QLK_E_NOT_FOUND when the
// key name has no row; QLK_E_UPDATE, also for a refused argument.
int Qlk_UpdateNextKeyName(const char* ownerId, const char* keyName, const char* nextKeyName, DB_CONN* conn);
// The key name's next key name into nextKeyName, 33 bytes written (NUL-terminated, empty when
// none was set). 0; QLK_E_NOT_FOUND when the key name has no row; QLK_E_DB.
int Qlk_GetNextKeyName(const char* ownerId, const char* keyName, char* nextKeyName, DB_CONN* conn);
// The owner's current key for the usage at time (valid at time, as above) with its stored
// certificate: the serial (decimal text), key name (QLK_KEY_NAME_SIZE, 33 bytes written), the
// certificate's and its issuer's 20-byte thumbs, the certificate's validity (QLK_TIME_SIZE each),
// its length when encodedLength is not null and, when encoded is not null, a copy of its DER that
// the caller releases with Qlk_FreeData. 0; QLK_E_NO_CURRENT_KEY; QLK_E_MEMORY; QLK_E_DB, also for
// a time of another form. On any failure *encoded is left as it was.
// Qlk_GetCurrentKeyCertInfo writes the serial into char[33]: a serial longer than 32 characters
// (every serial of 15 octets or more, such as the 20 octets of a modern one, and most of 14) is
// refused with QLK_E_DB and every output left as it was. Qlk_GetCurrentKeyCertInfoEx writes it into
// char[QLK_SERIAL_SIZE] and so returns every serial the store keeps.
int Qlk_GetCurrentKeyCertInfo(const char* ownerId, int usage, const char* time, char* serial, char* keyName,
                              unsigned char* certThumb, unsigned char* issuerCertThumb, char* validFrom,
                              char* validTo, int* encodedLength, unsigned char** encoded, DB_CONN* conn);
int Qlk_GetCurrentKeyCertInfoEx(const char* ownerId, int usage, const char* time, char* serial, char* keyName,
                                unsigned char* certThumb, unsigned char* issuerCertThumb, char* validFrom,
                                char* validTo, int* encodedLength, unsigned char** encoded, DB_CONN* conn);

// Releases one buffer that an export allocated for the caller (the encoded certificate of
// Qlk_GetCurrentKeyCertInfo). Null is ignored.
void Qlk_FreeData(void* data);

// --- Certificate lists, chains and their verification ---

// A list of one element per certificate of der, a DER SEQUENCE OF Certificate (also around a
// single certificate: a bare certificate gives QLK_E_CERT_DECODE), in stream order; released with
// Qlk_FreeCertList. 0; QLK_E_CERT_STREAM; QLK_E_NOT_FOUND for an empty SEQUENCE; QLK_E_CERT_DECODE;
// QLK_E_BASIC_CONSTRAINTS to QLK_E_ALT_NAME for a certificate outside the store's form; QLK_E_HASH;
// QLK_E_MEMORY. The signature is not checked here. Names are kept cut to their DNAME fields (64
// octets), alternative-name texts to 64 octets at a character boundary; a text with a character
// that has no Big5 code (or U+0000) keeps what comes before it. Either sets CLE_NAME_CUT, and the
// second is logged.
int Qlk_FormCertListFromCertificatesEncoding(CRYPTO_CONTEXT* ctx, const unsigned char* der, int length,
                                             CERT_LIST_ELEMENT** list);
// Releases every element from list on along Next, with its Encoded. A caller may link lists the
// store made (the last element's Next set to another list's first) and release them all with one
// call on the first; an element must then be released through one list only, never twice.
void Qlk_FreeCertList(CERT_LIST_ELEMENT* list);
// A stored certificate by its 20-byte thumb, and with wholeChain its stored issuers up to the
// root, IssuerCertThumb by IssuerCertThumb: *first is the certificate's element, each member's
// IssuerElement its issuer's. Elements already in *list (by CertThumb) are used as they are; the
// others are formed from the store and put in front of *list, so releasing *list (Qlk_FreeCertList)
// releases everything; *list may be null at first. Without skipRevocation (whatever wholeChain
// is, and whether or not *list holds the element) the chain walk must take the stored certificate
// as it stands now, as the chain exports take a stored issuer: it and each stored issuer up to the
// root valid now, not marked revoked, no stored list of its issuer revoking it and no CA or root on
// the way of a key that a revoked certificate holds, every issuer a CA with its path length kept,
// and the root anchoring on what the store took it on; else the walk's code, logged as the chain
// exports log it. With skipRevocation none of this is checked. 0; QLK_E_CERT_NOT_STORED;
// QLK_E_ISSUER_REVOKED, QLK_E_CERT_EXPIRED, QLK_E_CERT_NOT_YET_VALID, QLK_E_ROOT_UNKNOWN,
// QLK_E_NO_ISSUER, QLK_E_ISSUER_NOT_CA, QLK_E_PATH_LENGTH, QLK_E_CERT_CRITICAL_EXTENSION;
// QLK_E_CERT_DECODE and the formation's codes; QLK_E_MEMORY; QLK_E_DB, also for a null argument or
// issuer thumbs that form a cycle. On failure *first is null and *list as it was.
int Qlk_GetMyCertificateChainByCertThumb(CRYPTO_CONTEXT* ctx, const unsigned char* certThumb, int wholeChain,
                                         CERT_LIST_ELEMENT** first, CERT_LIST_ELEMENT** list, int skipRevocation,
                                         DB_CONN* conn);
// The chain exports verify the first element of list, and only it. The issuer candidates are the
// stored certificates and the elements of issuers, in any order (pass list itself as issuers to
// use its other elements; with issuers null they are not looked at), each found by the authority
// key identifier of the certificate it issued, so a list [CA, user] verifies the CA and leaves the
// user unchecked. A signature whose algorithm is not SHA-1 with RSA is not checked:
// QLK_E_CHAIN_VERIFY (a root's QLK_E_ROOT_VERIFY, in the root-only import QLK_E_ROOT_SIGNATURE),
// with "unsupported algorithm" in the log.
//
// Chain verification. The element to verify is the first of list; its issuers are looked for in
// MYCERT first, then in issuers (which may be list itself): an authority key identifier's issuer
// name and serial only point at candidates, every stored certificate and then every element of
// issuers they name is tried, and the first whose key verifies the signature is the issuer
// (QLK_E_CHAIN_VERIFY when none does, QLK_E_NO_ISSUER when none is named). Each member, and each
// stored certificate on the way up to the root, must be valid now and not revoked; each signature
// is checked with the key of the issuer found in this call, and a check an earlier call made
// (CLE_VERIFIED, with that issuer's thumb in IssuerCertThumb) is reused only when the issuer found
// now is that same certificate; each member gets its IssuerElement (none for a stored issuer) and
// IssuerCertThumb. A stored certificate anchors nothing by itself: the walk goes on through it to
// the issuer it was stored under, or, when the store no longer holds that one, to its issuer found
// as for a member (QLK_E_NO_ISSUER when there is none), and ends only at a root. A root of list is
// accepted on its self-signature when trustRoots is set and otherwise only when a stored root
// that anchors by itself announced its key; this is asked on every call, so a root accepted once
// with trustRoots is not accepted without it later. The store records how it took each root it
// stores: on the caller's trust (trustRoots), or on the announcement of the stored roots that
// announced it. A stored root taken on announcements alone anchors only while one of its
// announcers would anchor by itself (stored, of a key no revoked certificate holds, expired or not,
// and itself taken on the caller's trust or on such an announcer), else QLK_E_ROOT_UNKNOWN, logged
// "Announcement check of root <thumb> failed"; offered again in issuers with trustRoots, it is
// taken on the caller's trust, which the storing exports record. A root stored by an earlier
// version, with no record, anchors as it did. A chain whose root or any CA
// on it (of list, stored, or the first element), whose key is the key of a stored certificate
// that is revoked (marked, or named by a stored list of its issuer that counts for it on its own
// stored path), is refused with QLK_E_ISSUER_REVOKED: trust in a key ends with the revocation of any
// certificate of it, whichever root issued that certificate. A chain refused as revoked is logged with the export, the code and the thumb of the
// revoked certificate ("Revocation check of certificate <thumb> failed"); one refused for want of
// an issuer with the issuer name and serial looked for ("Issuer lookup for certificate <thumb>
// (issuer <name>, serial <serial>) failed"). A member or stored issuer with a critical
// extension the store does not process (it processes basic constraints, key usage, private key
// usage period, subject alternative name, authority key identifier and hashed root key) refuses the
// chain with QLK_E_CERT_CRITICAL_EXTENSION, the extension's OID in the log. Results: 0;
// QLK_E_ROOT_VERIFY, QLK_E_ROOT_UNKNOWN, QLK_E_DB, QLK_E_ISSUER_REVOKED, QLK_E_NO_ISSUER,
// QLK_E_MEMORY, QLK_E_CHAIN_VERIFY, QLK_E_CERT_EXPIRED, QLK_E_CERT_NOT_YET_VALID,
// QLK_E_ISSUER_NOT_CA, QLK_E_PATH_LENGTH, QLK_E_ISSUER_NAME, QLK_E_CERT_CRITICAL_EXTENSION,
// QLK_E_CERT_DECODE, QLK_E_NOT_FOUND for no list; and for the storing ones QLK_E_STORE_CERT (also
// when the write lock of an SQLite store could not be had within the driver's timeout; QLK_E_DB
// when even the walk's reads could not be made), and
// with an owner id QLK_E_UPDATE or QLK_E_NO_KEY_ROW (the certificates stay stored). Every issuer,
// and the root the walk ends at, must be a CA (IsCA and keyCertSign in its key usage), else
// QLK_E_ISSUER_NOT_CA. Each member's issuer name must be its issuer's subject, compared whole with
// PrintableString values folded in case and spaces (a root's must be its own), else
// QLK_E_ISSUER_NAME; a member is revoked when a stored list of its issuer, kept under the issuer's
// subject, names its serial and counts for it: signed with its issuer's key, or by a signer whose
// stored path ended at the anchor of this chain's root or at a root that acts for it. An issuer with a path length allows at most that many certificates
// between it and the first element, self-issued ones not counted, stored or not, else
// QLK_E_PATH_LENGTH. A chain that fails stores nothing; the certificates of a chain are stored
// together (in one transaction, or a savepoint in the caller's), so a failed insert leaves none of
// them.
//
// VerifyAndAddCertChain stores the first element (with storeChain, or when it is a CA, its verified
// issuers too, also those found above a stored certificate whose issuer the store lacked) and,
// with an owner id, binds it to the owner's key: a requested row becomes in use, or an in-use
// key's rows take the new certificate. VerifyAndAddIssuerCertChain stores only the verified
// issuers above the first element (ownerId is not used); VerifyCertChain stores nothing;
// VerifyAndAddRootCertificate trusts roots on their self-signature, takes its issuers from list
// and stores the chain: it is the export that imports a new store's first root (the root-only
// import stores nothing on an empty store). A root stored anew keeps only how this call took it,
// whatever was recorded for a row of it removed before.
int Qlk_VerifyAndAddCertChain(CRYPTO_CONTEXT* ctx, const char* ownerId, CERT_LIST_ELEMENT* list,
                              CERT_LIST_ELEMENT* issuers, int storeChain, int trustRoots, DB_CONN* conn);
int Qlk_VerifyAndAddIssuerCertChain(CRYPTO_CONTEXT* ctx, const char* ownerId, CERT_LIST_ELEMENT* list,
                                    CERT_LIST_ELEMENT* issuers, int trustRoots, DB_CONN* conn);
int Qlk_VerifyCertChain(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, CERT_LIST_ELEMENT* issuers, int trustRoots,
                        DB_CONN* conn);
int Qlk_VerifyAndAddRootCertificate(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, DB_CONN* conn);
// The root-only import: each root of the list is trusted when an older root of the list that is
// trusted announced its key (its self-signature is then checked, unless CLE_VERIFIED says it
// was) or when it is stored, not revoked and anchoring on what the store took it on (see the chain
// exports); a trusted root gets CLE_VERIFIED, a root with no older root in the list that is not
// stored, or not anchoring, CLE_NOT_ANCHORED. A root stored on an older root's announcement is
// recorded so. A root whose key is the key of a
// stored certificate that is revoked gets CLE_NOT_ANCHORED (and loses CLE_VERIFIED): it is not
// trusted, not stored and trusts no root it announces. Trust is decided anew on every
// call, whatever flags the elements carry from earlier ones. With store, the trusted roots not
// yet stored are added. A root of the list that breaks the chain walk's rules for roots (valid
// now, issuer name its own subject, a CA, no critical extension the store does not process)
// refuses the whole import with that code. 0, QLK_E_ROOT_SIGNATURE, QLK_E_ISSUER_NOT_CA,
// QLK_E_CERT_EXPIRED, QLK_E_CERT_NOT_YET_VALID, QLK_E_ISSUER_NAME, QLK_E_CERT_CRITICAL_EXTENSION,
// QLK_E_CERT_DECODE, QLK_E_DB, QLK_E_STORE_CERT.
int Qlk_VerifyAndAddOnlyRootCertificate(CRYPTO_CONTEXT* ctx, CERT_LIST_ELEMENT* list, int store, DB_CONN* conn);
// QLK_E_ROOT_NOT_TRUSTED for a root marked CLE_NOT_ANCHORED, else 0.
int Qlk_IsRootCertNotTrust(const CERT_LIST_ELEMENT* element);
// The CRL import: the list is verified by a non-revoked stored certificate whose subject is its
// issuer and that may sign CRLs (cRLSign in its key usage, CA or not; without a key usage, a CA;
// never one with a critical extension the store does not process), each candidate read on its own
// (one that cannot be read is passed over with a log line). Stored certificates of one key and
// the name are one CA, whatever root issued them. The signer speaks for its own key when it is a
// CA, and for the CAs of the name whose stored chains end at a root its own chains end at (roots
// of one key are one root) or at a root that announced that root's key (a root's holder chooses
// its successor; naming another root's key makes a root no successor of it). A signer that
// speaks for no CA is refused (QLK_E_CRL_SIGNER_NOT_ALLOWED). The list's entries keep the anchors
// of the signer's stored paths and its key (see the revocation lists above), so they revoke the
// certificates of every CA of the name under those anchors, of any key and stored before or after
// the list, and none of another hierarchy's; where stored CAs of anchors the signer does not act
// for bear the name, a store whose CRLENTRY lacks the binding column, or that has no table
// CRLENTRYANCHOR, refuses it (-464, logged). Then its entries
// are added and its row replaces the issuer's stored one unless that is newer. Of the list's
// extensions the store processes the CRL number (read whole, up to 26 octets), of an entry's none:
// a critical one of any other kind refuses the list. 0; QLK_E_CRL_DECODE (also for a list without
// a CRL number), QLK_E_CRL_CRITICAL_EXTENSION, QLK_E_NO_CRL_ISSUER, QLK_E_CRL_SIGNATURE,
// QLK_E_CRL_SIGNER_NOT_ALLOWED, QLK_E_DB.
// markKeys: each certificate the list revokes that the store holds has its MYCERT row marked
// revoked; with markKeys set, every KCERTMAP row in use ('2') bound to a certificate it revokes
// becomes stopped ('3') with REV_TIME the revocation time, also when an earlier list marked the
// certificate. Each stored certificate is decided on its own stored path: one the list does not
// count for (a CA of another hierarchy bearing the name) is neither marked nor has its key
// stopped.
int Qlk_VerifyAndAddCRL(CRYPTO_CONTEXT* ctx, const unsigned char* der, int length, int markKeys, DB_CONN* conn);

#ifdef __cplusplus
}
#endif

#endif
