// The key-certificate map exports: the owner's keys from generation to retirement.
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "keystore/asn1/exception_handle.h"
#include "keystore/caller_data.h"
#include "keystore/db_kcert_map.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "keystore/store_time.h"

namespace {

// The serial output of Qlk_GetCurrentKeyCertInfo (char[33]); Qlk_GetCurrentKeyCertInfoEx's
// holds every serial the store keeps (QLK_SERIAL_SIZE).
constexpr size_t kCurrentSerialSize = 33;

// BinaryToString writes only the hex digits, with no terminator, so the zeroed buffer supplies the
// string's end.
std::string HexThumb(const unsigned char* thumb) {
    char text[QLK_HEX_THUMB_SIZE] = {};
    BinaryToString(thumb, text, QLK_THUMB_LENGTH);
    return text;
}

// A stored thumb into 20 bytes: an empty one gives zeros; false for anything but 40 hex digits.
bool ThumbBytes(const char* text, unsigned char* out) {
    // An empty stored thumb reads as all-zero bytes and counts as converted.
    if (!*text) {
        std::memset(out, 0, QLK_THUMB_LENGTH);
        return true;
    }
    // Only after the length check does StringToBinary read the text. It checks every digit before
    // writing, so out is unchanged when the text holds a non-hex character.
    return std::strlen(text) == 40 && StringToBinary(text, out, 40) == 1;
}

// A key name that its KCERTMAP column can hold.
bool KeyNameFits(const char* name) { return name && FitsColumn(name, KEY_NAME_WIDTH); }

// Exports refuse null arguments, and texts longer than their columns, with their failure code
// rather than reading through them.
template <typename Body>
int KCertExport(const char* label, int onFailure, bool argumentsGiven, Body&& body) {
    return RunExport(label, onFailure, [&]() -> int {
        // The level is fetched before the argument check, so that a failed check on a module's
        // first call can already reach the log.
        InitDebugLevel();
        // The caller works out the check before this runs; a failed check logs and returns
        // onFailure without running body.
        if (!argumentsGiven) {
            LogExportFailure(label, "an argument check");
            return onFailure;
        }
        return body();
    });
}

int UpdateForRequest(const char* owner, const unsigned char* pkThumb, const char* start, const char* end,
                     DB_CONN* conn) {
    // Any database result other than DB_OK becomes QLK_E_UPDATE; the thumb is passed to the
    // database layer as hex text.
    return DB_UpdateKCertForNewCertReq(owner, HexThumb(pkThumb).c_str(), start, end, conn) == DB_OK ? QLK_OK
                                                                                                  : QLK_E_UPDATE;
}

// Whether the key name has a row in any status, checked '0' to '3' in order.
bool KeyNameExists(const char* owner, const char* keyName, DB_CONN* conn) {
    // The search stops at the first status that has a row, so it makes from one to four queries.
    for (char status : {'0', '1', '2', '3'})
        if (DB_CheckKCertExistByKeyName(owner, keyName, status, conn) == DB_OK) return true;
    return false;
}

// The owner's current key and its certificate, into outputs whose serial holds serialSize bytes:
// a longer serial is refused, never cut, and leaves every output as it was.
int CurrentKeyCertInfo(const char* label, size_t serialSize, const char* ownerId, int usage, const char* time,
                       char* serial, char* keyName, unsigned char* certThumb, unsigned char* issuerCertThumb,
                       char* validFrom, char* validTo, int* encodedLength, unsigned char** encoded, DB_CONN* conn) {
    // Serial, key name, both thumbs and both validity times are required, while encodedLength and
    // encoded may be null. A failed check gives QLK_E_DB.
    return KCertExport(
        label, QLK_E_DB,
        OwnerIdFits(ownerId) && IsStoreTime(time) && serial && keyName && certThumb && issuerCertThumb && validFrom &&
            validTo,
        [&]() -> int {
            CurrentKeyCert row{};
            int rc = DB_GetCurrentKeyCertInfo(ownerId, time, KCertUsageText(usage), &row, conn);
            // Having no current key is told apart from every other database failure.
            if (rc == DB_E_NO_ROW) return QLK_E_NO_CURRENT_KEY;
            if (rc != DB_OK) return QLK_E_DB;
            unsigned char cert[QLK_THUMB_LENGTH], issuer[QLK_THUMB_LENGTH];
            // Both stored thumbs are converted, and the length checked, before anything is
            // written, so these failures leave every output untouched.
            if (!ThumbBytes(row.certThumb, cert) || !ThumbBytes(row.issuerCertThumb, issuer) || row.encodedLength < 0)
                return QLK_E_DB;
            // The scan is bounded by the row field, so a stored serial without a terminator is
            // measured at most to the field's end.
            size_t serialLength = strnlen(row.serial, sizeof row.serial);
            // Example: with serialSize 33, a 32-character serial fits with its terminator. A
            // 33-character one is refused, and the log line names 32 as the limit.
            if (serialLength >= serialSize) {
                const std::string what = "the copy of a serial longer than " + std::to_string(serialSize - 1) +
                                         " characters (Qlk_GetCurrentKeyCertInfoEx returns it)";
                LogExportFailure(label, what.c_str());
                return QLK_E_DB;
            }
            // The copy includes the terminator; serialLength + 1 is at most serialSize here.
            std::memcpy(serial, row.serial, serialLength + 1);
            // The rest are fixed-size copies of whole row fields, so each output must hold its
            // field's size.
            std::memcpy(keyName, row.keyName, sizeof row.keyName);
            std::memcpy(certThumb, cert, sizeof cert);
            std::memcpy(issuerCertThumb, issuer, sizeof issuer);
            std::memcpy(validFrom, row.notBefore, sizeof row.notBefore);
            std::memcpy(validTo, row.notAfter, sizeof row.notAfter);
            // The length is reported even when encoded is null, so a caller can learn the size
            // without fetching the encoding.
            if (encodedLength) *encodedLength = row.encodedLength;
            if (!encoded) return QLK_OK;
            // A failure from here on returns an error with the outputs above already written. On
            // success the buffer passes to the caller through encoded; on the database failure
            // below it is released with Qlk_FreeData.
            unsigned char* buffer = AllocateCallerData(size_t(row.encodedLength));
            if (!buffer) return QLK_E_MEMORY;
            int32_t stored = 0;
            if (DB_GetCertEncodingByCertThumb(row.certThumb, buffer, row.encodedLength, &stored, conn) != DB_OK) {
                Qlk_FreeData(buffer);
                return QLK_E_DB;
            }
            *encoded = buffer;
            return QLK_OK;
        });
}

}  // namespace

extern "C" {

int Qlk_AddQlkrecMapForGenKey(const char* ownerId, int usage, const unsigned char* pkThumb, const char* keyName,
                              DB_CONN* conn) {
    // The owner id and key name must fit their columns, and the public-key thumb must be given.
    const bool given = OwnerIdFits(ownerId) && pkThumb && KeyNameFits(keyName);
    return KCertExport("Qlk_AddQlkrecMapForGenKey", QLK_E_INSERT, given, [&]() -> int {
        std::string thumb = HexThumb(pkThumb);
        // An existing row for this thumb in KCERT_GENERATED status gives QLK_E_EXISTS, and nothing
        // is inserted.
        if (DB_CheckKCertRecordExist(ownerId, thumb.c_str(), KCERT_GENERATED, conn) == DB_OK) return QLK_E_EXISTS;
        return DB_InsertNewKCertRecord(ownerId, KCertUsageText(usage), thumb.c_str(), keyName, conn) == DB_OK
                   ? QLK_OK
                   : QLK_E_INSERT;
    });
}

int Qlk_UpdateKCertForGenCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                 const char* periodEnd, DB_CONN* conn) {
    return KCertExport("Qlk_UpdateKCertForGenCertReq", QLK_E_UPDATE,
                       OwnerIdFits(ownerId) && pkThumb && IsStoreTime(periodStart) && IsStoreTime(periodEnd),
                       [&]() -> int {
                           // A row for this thumb already in KCERT_REQUESTED status gives
                           // QLK_E_EXISTS; only otherwise is the request update made.
                           if (DB_CheckKCertRecordExist(ownerId, HexThumb(pkThumb).c_str(), KCERT_REQUESTED, conn) ==
                               DB_OK)
                               return QLK_E_EXISTS;
                           return UpdateForRequest(ownerId, pkThumb, periodStart, periodEnd, conn);
                       });
}

int Qlk_AddKCertMapForExtCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                 const char* periodEnd, DB_CONN* conn) {
    return KCertExport("Qlk_AddKCertMapForExtCertReq", QLK_E_INSERT,
                       OwnerIdFits(ownerId) && pkThumb && IsStoreTime(periodStart) && IsStoreTime(periodEnd),
                       [&]() -> int {
                           std::string thumb = HexThumb(pkThumb);
                           // The external request needs a KCERT_IN_USE row for the thumb, and
                           // QLK_E_NOT_FOUND is returned without one.
                           if (DB_CheckKCertRecordExist(ownerId, thumb.c_str(), KCERT_IN_USE, conn) != DB_OK)
                               return QLK_E_NOT_FOUND;
                           return DB_AddKCertRecordForExtCertReq(ownerId, thumb.c_str(), periodStart, periodEnd,
                                                                 conn) == DB_OK
                                      ? QLK_OK
                                      : QLK_E_INSERT;
                       });
}

int Qlk_AddKCertMapForReExtCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                   const char* periodEnd, DB_CONN* conn) {
    return KCertExport("Qlk_AddKCertMapForReExtCertReq", QLK_E_UPDATE,
                       OwnerIdFits(ownerId) && pkThumb && IsStoreTime(periodStart) && IsStoreTime(periodEnd),
                       [&]() -> int { return UpdateForRequest(ownerId, pkThumb, periodStart, periodEnd, conn); });
}

// The same function under its second exported name.
int Qlk_UpdateKCertForReGenCertReq(const char* ownerId, const unsigned char* pkThumb, const char* periodStart,
                                   const char* periodEnd, DB_CONN* conn)
    __attribute__((alias("Qlk_AddKCertMapForReExtCertReq")));

int Qlk_GetKCertInfoByUsageInit(const char* ownerId, int usage, int statusSet, int* count, DB_CONN* conn) {
    // Only the owner id and count are checked, and count is written only when the database layer
    // returns DB_OK. The Next and End exports take only conn, so they work on the query state this
    // call leaves on it.
    return KCertExport("Qlk_GetKCertInfoByUsageInit", QLK_E_DB, OwnerIdFits(ownerId) && count, [&]() -> int {
        int32_t n = 0;
        if (DB_GetKCertInfoByUsageInit(ownerId, KCertUsageText(usage), statusSet, &n, conn) != DB_OK) return QLK_E_DB;
        *count = n;
        return QLK_OK;
    });
}

int Qlk_GetKCertInfoByUsageNext(char* keyName, char* periodStart, char* periodEnd, unsigned char* statusBit,
                                char* revocationTime, unsigned char* pkThumb, unsigned char* certThumb, char* serial,
                                DB_CONN* conn) {
    return KCertExport("Qlk_GetKCertInfoByUsageNext", QLK_E_DB,
                       keyName && periodStart && periodEnd && statusBit && revocationTime && pkThumb && certThumb, [&]() -> int {
                           KCertRow row{};
                           if (DB_GetKCertInfoByUsageNext(&row, conn) != DB_OK) return QLK_E_DB;
                           unsigned char pk[QLK_THUMB_LENGTH], cert[QLK_THUMB_LENGTH];
                           // The public-key thumb must be present: an empty one converts to zeros
                           // and is then refused. An empty certificate thumb is accepted as zeros.
                           // Converting first leaves the outputs untouched on failure.
                           if (!ThumbBytes(row.pkThumb, pk) || !*row.pkThumb || !ThumbBytes(row.certThumb, cert)) {
                               LogExportFailure("Qlk_GetKCertInfoByUsageNext", "the conversion of a stored thumb");
                               return QLK_E_DB;
                           }
                           std::memcpy(keyName, row.keyName, sizeof row.keyName);
                           std::memcpy(periodStart, row.periodStart, sizeof row.periodStart);
                           std::memcpy(periodEnd, row.periodEnd, sizeof row.periodEnd);
                           std::memcpy(revocationTime, row.revocationTime, sizeof row.revocationTime);
                           if (serial) std::memcpy(serial, row.serial, sizeof row.serial);
                           std::memcpy(pkThumb, pk, sizeof pk);
                           std::memcpy(certThumb, cert, sizeof cert);
                           char s = row.status[0];
                           // A status of '0' to '3' becomes one bit, for example '2' gives 0x04.
                           // Any other status leaves statusBit as it was, while the result is
                           // still QLK_OK.
                           if (s >= '0' && s <= '3') *statusBit = static_cast<unsigned char>(1u << (s - '0'));
                           return QLK_OK;
                       });
}

void Qlk_GetKCertInfoByUsageEnd(DB_CONN* conn) {
    // Whatever the database layer reports on closing is not passed on; the export returns nothing.
    RunVoidExport("Qlk_GetKCertInfoByUsageEnd", [&] { DB_GetKCertInfoByUsageEnd(conn); });
}

int Qlk_GetValidKCertCountByUsage(const char* ownerId, int usage, const char* time, int* count, DB_CONN* conn) {
    const bool given = OwnerIdFits(ownerId) && IsStoreTime(time) && count;
    // Count is written only when the count query returns DB_OK.
    return KCertExport("Qlk_GetValidKCertCountByUsage", QLK_E_DB, given, [&]() -> int {
        int32_t n = 0;
        if (DB_GetValidKCertCountByUsage(ownerId, KCertUsageText(usage), time, &n, conn) != DB_OK) return QLK_E_DB;
        *count = n;
        return QLK_OK;
    });
}

int Qlk_GetValidKCertThumbAndKeyNameByUsage(const char* ownerId, int usage, const char* time, int n,
                                            unsigned char* thumbs, char* keyNames, DB_CONN* conn) {
    // A count of 0 lets both buffers be null; otherwise both must be given, and a negative count
    // is refused.
    return KCertExport("Qlk_GetValidKCertThumbAndKeyNameByUsage", QLK_E_DB,
                       OwnerIdFits(ownerId) && IsStoreTime(time) && n >= 0 && (n == 0 || (thumbs && keyNames)),
                       [&]() -> int {
                           std::string flags = KCertUsageText(usage);
                           int32_t count = 0;
                           if (DB_GetValidKCertCountByUsage(ownerId, flags, time, &count, conn) != DB_OK)
                               return QLK_E_DB;
                           // The count is queried first, so asking for more rows than are valid
                           // gives QLK_E_TOO_FEW before any buffer is written. Example: with 3
                           // valid rows, n 5 is refused, and n 2 fetches two rows.
                           if (count < n) return QLK_E_TOO_FEW;
                           return DB_GetValidKCertThumbAndKeyNameByUsage(ownerId, flags, time, n, thumbs, keyNames,
                                                                         conn) == DB_OK
                                      ? QLK_OK
                                      : QLK_E_DB;
                       });
}

int Qlk_StopKeyUsingByKeyName(const char* ownerId, const char* keyName, const char* revocationTime, DB_CONN* conn) {
    const bool given = OwnerIdFits(ownerId) && KeyNameFits(keyName) && IsStoreTime(revocationTime);
    return KCertExport("Qlk_StopKeyUsingByKeyName", QLK_E_UPDATE, given, [&]() -> int {
        bool deleted = false;
        // Rows not yet in use are found first: the KCERT_REQUESTED check runs only when no
        // KCERT_GENERATED row exists. A single delete then removes them, and a failed delete gives
        // QLK_E_STOP_DELETE.
        if (DB_CheckKCertExistByKeyName(ownerId, keyName, KCERT_GENERATED, conn) == DB_OK ||
            DB_CheckKCertExistByKeyName(ownerId, keyName, KCERT_REQUESTED, conn) == DB_OK) {
            if (DB_DeleteKCertNewByKeyName(ownerId, keyName, conn) != DB_OK) return QLK_E_STOP_DELETE;
            deleted = true;
        }
        // Without an in-use row the result depends on the delete: QLK_OK when rows were deleted,
        // QLK_E_NOT_FOUND when nothing existed at all.
        if (DB_CheckKCertExistByKeyName(ownerId, keyName, KCERT_IN_USE, conn) != DB_OK)
            return deleted ? QLK_OK : QLK_E_NOT_FOUND;
        return DB_StopKCertInUseByKeyName(ownerId, keyName, revocationTime, conn) == DB_OK ? QLK_OK : QLK_E_UPDATE;
    });
}

int Qlk_DeleteKCertByKeyNameAndStatus(const char* ownerId, const char* keyName, char status, DB_CONN* conn) {
    const bool given = OwnerIdFits(ownerId) && KeyNameFits(keyName);
    return KCertExport("Qlk_DeleteKCertByKeyNameAndStatus", QLK_E_UPDATE, given, [&]() -> int {
        // The status is passed as given, without a range check. A missing row gives
        // QLK_E_NOT_FOUND, kept apart from a failed delete.
        if (DB_CheckKCertExistByKeyName(ownerId, keyName, status, conn) != DB_OK) return QLK_E_NOT_FOUND;
        return DB_DeleteKCertByKeyNameAndStatus(ownerId, keyName, status, conn) == DB_OK ? QLK_OK : QLK_E_UPDATE;
    });
}

int Qlk_UpdateNextKeyName(const char* ownerId, const char* keyName, const char* nextKeyName, DB_CONN* conn) {
    const bool given = OwnerIdFits(ownerId) && KeyNameFits(keyName) && KeyNameFits(nextKeyName);
    return KCertExport("Qlk_UpdateNextKeyName", QLK_E_UPDATE, given, [&]() -> int {
        // The key name may have a row in any of the four statuses; nextKeyName must also fit the
        // key-name column.
        if (!KeyNameExists(ownerId, keyName, conn)) return QLK_E_NOT_FOUND;
        return DB_UpdateNextKeyName(ownerId, keyName, nextKeyName, conn) == DB_OK ? QLK_OK : QLK_E_UPDATE;
    });
}

int Qlk_GetNextKeyName(const char* ownerId, const char* keyName, char* nextKeyName, DB_CONN* conn) {
    const bool given = OwnerIdFits(ownerId) && KeyNameFits(keyName) && nextKeyName;
    return KCertExport("Qlk_GetNextKeyName", QLK_E_DB, given, [&]() -> int {
        // The existence check is the same as for Qlk_UpdateNextKeyName, and nextKeyName is filled
        // by the database layer.
        if (!KeyNameExists(ownerId, keyName, conn)) return QLK_E_NOT_FOUND;
        return DB_GetKCertNextKeyName(ownerId, keyName, nextKeyName, conn) == DB_OK ? QLK_OK : QLK_E_DB;
    });
}

int Qlk_GetCurrentKeyCertInfo(const char* ownerId, int usage, const char* time, char* serial, char* keyName,
                              unsigned char* certThumb, unsigned char* issuerCertThumb, char* validFrom, char* validTo,
                              int* encodedLength, unsigned char** encoded, DB_CONN* conn) {
    // The serial here is capped at 32 characters plus its terminator.
    return CurrentKeyCertInfo("Qlk_GetCurrentKeyCertInfo", kCurrentSerialSize, ownerId, usage, time, serial, keyName,
                              certThumb, issuerCertThumb, validFrom, validTo, encodedLength, encoded, conn);
}

int Qlk_GetCurrentKeyCertInfoEx(const char* ownerId, int usage, const char* time, char* serial, char* keyName,
                                unsigned char* certThumb, unsigned char* issuerCertThumb, char* validFrom,
                                char* validTo, int* encodedLength, unsigned char** encoded, DB_CONN* conn) {
    // The serial here may take the full QLK_SERIAL_SIZE, so the serials the short form refuses are
    // returned.
    return CurrentKeyCertInfo("Qlk_GetCurrentKeyCertInfoEx", QLK_SERIAL_SIZE, ownerId, usage, time, serial, keyName,
                              certThumb, issuerCertThumb, validFrom, validTo, encodedLength, encoded, conn);
}

}  // extern "C"
