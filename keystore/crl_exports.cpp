// The revocation-list exports: the revocation test, the stored list's information, encoding and
// thumbs, the list count and the iteration over an issuer's revoked serials.
#include <cstdint>
#include <new>

#include "keystore/asn1/exception_handle.h"
#include "keystore/db_crl.h"
#include "keystore/db_layer.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"

extern "C" {

// A found entry (DB_OK) means revoked; DB_E_NO_ROW means not revoked and maps to QLK_OK; any other
// database code, or a null issuer or serial, gives QLK_E_DB.
int Qlk_IsCertRevoked(const DNAME* issuer, const char* serial, DB_CONN* conn) {
    return RunExport("Qlk_IsCertRevoked", QLK_E_DB, [&] {
        InitDebugLevel();
        if (!issuer || !serial) return QLK_E_DB;
        int rc = DB_CheckCrlEntryExist(*issuer, serial, conn);
        if (rc == DB_OK) return QLK_E_REVOKED;
        return rc == DB_E_NO_ROW ? QLK_OK : QLK_E_DB;
    });
}

int Qlk_GetCrlInfo(const DNAME* issuer, CRL_INFO* info, DB_CONN* conn) {
    return RunExport("Qlk_GetCrlInfo", QLK_E_DB, [&] {
        InitDebugLevel();
        if (!issuer || !info) return QLK_E_DB;
        int rc = DB_GetCrlInfo(*issuer, info, conn);
        if (rc == DB_OK) return QLK_OK;
        // No stored list for the issuer is QLK_E_NOT_FOUND, kept apart from database failures.
        return rc == DB_E_NO_ROW ? QLK_E_NOT_FOUND : QLK_E_DB;
    });
}

int Qlk_GetCrlEntryInit(const DNAME* issuer, int* count, DB_CONN* conn) {
    return RunExport("Qlk_GetCrlEntryInit", QLK_E_DB, [&] {
        InitDebugLevel();
        if (!issuer || !count) return QLK_E_DB;
        int32_t found = 0;
        // *count is written only after DB_OK, so on failure the caller's value is left untouched.
        if (DB_GetCrlEntryInit(*issuer, &found, conn) != DB_OK) return QLK_E_DB;
        *count = found;
        return QLK_OK;
    });
}

// Takes no issuer, so the entries it yields come from the walk DB_GetCrlEntryInit started on conn.
int Qlk_GetCrlEntryNext(CRL_ENTRY_ELEMENT* entry, DB_CONN* conn) {
    return RunExport("Qlk_GetCrlEntryNext", QLK_E_DB, [&] {
        if (!entry) return QLK_E_DB;
        return DB_GetCrlEntryNext(entry, conn) == DB_OK ? QLK_OK : QLK_E_DB;
    });
}

void Qlk_GetCrlEntryEnd(DB_CONN* conn) {
    RunVoidExport("Qlk_GetCrlEntryEnd", [&] { DB_GetCrlEntryEnd(conn); });
}

int Qlk_GetEncodedCrl(const DNAME* issuer, unsigned char* buffer, int bufferSize, DB_CONN* conn) {
    return RunExport("Qlk_GetEncodedCrl", QLK_E_DB, [&] {
        InitDebugLevel();
        if (!issuer) return QLK_E_DB;
        // Unlike Qlk_GetCrlInfo, a missing list is not told apart here: every non-OK code, no row
        // included, becomes QLK_E_DB.
        return DB_GetEncodedCrl(*issuer, buffer, bufferSize, conn) == DB_OK ? QLK_OK : QLK_E_DB;
    });
}

int Qlk_GetCrlCount(int* count, DB_CONN* conn) {
    return RunExport("Qlk_GetCrlCount", QLK_E_DB, [&] {
        InitDebugLevel();
        if (!count) return QLK_E_DB;
        int32_t found = 0;
        if (DB_GetCrlCount(&found, conn) != DB_OK) return QLK_E_DB;
        *count = found;
        return QLK_OK;
    });
}

int Qlk_GetCrlThumb(unsigned char* buffer, int bufferSize, DB_CONN* conn) {
    return RunExport("Qlk_GetCrlThumb", QLK_E_DB, [&] {
        InitDebugLevel();
        int32_t count = 0;
        if (DB_GetCrlCount(&count, conn) != DB_OK) return QLK_E_DB;
        // With no stored lists, QLK_E_NOT_FOUND is returned before the buffer is looked at, so a
        // null buffer is not an error in that case.
        if (count == 0) return QLK_E_NOT_FOUND;
        // The buffer must hold one thumb per list, e.g. 3 lists need 3 * QLK_THUMB_LENGTH octets;
        // widening to int64_t keeps the product from overflowing int, and a negative bufferSize
        // always fails.
        if (!buffer || int64_t(bufferSize) < int64_t(count) * QLK_THUMB_LENGTH) return QLK_E_BUFFER;
        return DB_GetCrlThumb(count, buffer, conn) == DB_OK ? QLK_OK : QLK_E_DB;
    });
}

}  // extern "C"
