// CERTKEY: the key of each stored certificate (the SHA-1 of its SubjectPublicKeyInfo, as PkHash),
// by its thumb, so that the certificates of a key, and the key of a stored certificate, are found
// by an index and not by reading encodings. A row whose KEY_HASH is NULL is pending: its
// certificate was stored by a writer that did not file its key (a program of an earlier version,
// SQL of the caller's), filed so by the table's trigger on MYCERT, until the next first use of a
// connection or the next import of the store's files its key; an empty KEY_HASH: its encoding
// does not decode, no key filed. Lookups search the encodings of rows without a filed key as
// before. A row whose MYCERT row is gone speaks for nothing: every lookup joins MYCERT.
#pragma once
#include <string>

#include "keystore/orbdex/db_conn.h"

extern const char kCertKeyTable[];  // "CERTKEY"

// From the first use of a connection and schema, outside any transaction: where the store lacks
// the table, makes it with its index and the trigger that files every MYCERT row inserted
// without it as pending, and files every stored certificate as pending, all in one transaction;
// then files the key of each pending row whose encoding decodes. A failure (a user who may not
// create tables or triggers) is logged and leaves the store without the table, read as before.
// Whether the store has the table now (its keys filed or not).
bool DbEnsureCertKeys(DB_CONN* conn, const std::string& schema);

// Outside a transaction, in a store with the table: files the key of each pending row, a batch
// of them in each transaction of its own. DB_OK (nothing to do included) or a database code.
int DbFilePendingCertKeys(DB_CONN* conn);

// *has: whether the store has CERTKEY (DbStoreHasTable).
int DbHasCertKeys(DB_CONN* conn, bool* has);

// Files the key (20 bytes; null: pending) of the stored certificate of the 20-byte thumb, in a
// store with the table; nothing in one without. DB_OK, DB_E_NO_STMT, DB_E_ODBC or DB_E_INSERT.
int DbFileCertKey(const unsigned char* thumb, const unsigned char* key, DB_CONN* conn);
