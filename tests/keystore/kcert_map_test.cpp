// The owner's key life cycle in the key-certificate map on both databases: generation, request,
// renewal, the current key with its certificate, the by-usage iteration, stopping and deleting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tests/keystore/store_database.h"
#include "tests/keystore/test_pki.h"
#include "tests/support/test_files.h"

namespace {

const char kOwner[] = "owner-1";
const char kFrom[] = "20260101000000";
const char kTo[] = "20281231235959";
// kAt lies inside kFrom..kTo, so a key period stored with those bounds covers it. The later
// "20290101000000" lies past kTo.
const char kAt[] = "20270601000000";

// A 20-byte thumbprint with every byte set to one value. Hex() gives 40 upper-case digits; the
// zeroed 41st character ends the string, because BinaryToString writes no terminator.
struct Thumb {
    unsigned char bytes[20];
    explicit Thumb(unsigned char fill) { std::memset(bytes, fill, sizeof bytes); }
    std::string Hex() const {
        char text[41] = {};
        BinaryToString(bytes, text, 20);
        return text;
    }
};

// Runs every test once per backend given by StoreBackends, through the fixture base's conn(),
// Query, Value, Exec and Table.
class KCertMap : public StoreDatabase {
protected:
    // The statuses of the key's rows, in order.
    std::string Statuses(const char* keyName) {
        // Concatenates the key's statuses in ascending order, so "01" means one '0' row and one
        // '1' row, and "" means the key has no rows.
        std::string s;
        for (auto& row : Query("SELECT STATUS FROM " + Table("KCERTMAP") + " WHERE KEY_NAME = '" + keyName +
                               "' ORDER BY STATUS"))
            s += row[0];
        return s;
    }
    // What a chain import does when the key's certificate arrives: its '1' rows become '2' with
    // the certificate, which is stored in MYCERT.
    void Issue(const Thumb& pk, const Thumb& cert, const char* serial) {
        // ASSERT_ failures inside this void helper return only from the helper, and the calling
        // test goes on. The UPDATE moves only '1' rows, so a key must be requested before it is
        // issued.
        ASSERT_TRUE(Exec("UPDATE " + Table("KCERTMAP") + " SET STATUS = '2', CERT_THUMB = '" + cert.Hex() +
                         "', CERT_SER = '" + serial +
                         "', ISS_COUNTRY = 'TW', ISS_ORG = 'Velmora', ISS_OUNIT = 'CA', ISS_COMMON = 'Issuer' WHERE "
                         "PK_THUMB = '" + pk.Hex() + "' AND STATUS = '1'"));
        // The issuer thumb of 0xEE bytes and the four-byte encoding are what the current-key
        // lookup later returns. The encoding is a SEQUENCE holding a NULL, which is why the tests
        // check a length of 4 and a first byte of 0x30.
        DNAME issuer{"TW", "Velmora", "CA", "Issuer"}, subject{"TW", "Velmora", "Players", "Alice"};
        static const unsigned char zeros[20] = {};
        Thumb issuerThumb(0xEE);
        MyCertRow row{&issuer, serial, '0', 0, cert.bytes, issuerThumb.bytes, &subject, kFrom, kTo, zeros};
        static const unsigned char der[] = {0x30, 0x02, 0x05, 0x00};
        ASSERT_EQ(DB_InsertMyCert(row, der, 4, conn()), DB_OK);
    }
};

TEST_P(KCertMap, AKeyGoesFromGenerationThroughIssueAndRenewalToStopped) {
    Thumb pk(0x11), cert(0x22);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "sign1", conn()), QLK_OK);
    // Generating the same key again while its '0' row exists is refused.
    EXPECT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "sign1", conn()), QLK_E_EXISTS);
    ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, kFrom, kTo, conn()), QLK_OK);
    EXPECT_EQ(Statuses("sign1"), "1");
    // The first request moved the only '0' row to '1', so a second request finds nothing to move
    // and reports QLK_E_EXISTS.
    EXPECT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, kFrom, kTo, conn()), QLK_E_EXISTS);
    // With the key requested, a new generation row may be added; the re-request takes both.
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "sign1", conn()), QLK_OK);
    EXPECT_EQ(Statuses("sign1"), "01");
    // The re-request moves the '0' row to '1' and leaves the existing '1' row as it is, giving
    // "11".
    ASSERT_EQ(Qlk_UpdateKCertForReGenCertReq(kOwner, pk.bytes, kFrom, kTo, conn()), QLK_OK);
    EXPECT_EQ(Statuses("sign1"), "11");
    ASSERT_EQ(Qlk_DeleteKCertByKeyNameAndStatus(kOwner, "sign1", '1', conn()), QLK_OK);
    // The first delete removed every '1' row of the key, so the second one finds none.
    EXPECT_EQ(Qlk_DeleteKCertByKeyNameAndStatus(kOwner, "sign1", '1', conn()), QLK_E_NOT_FOUND);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "sign1", conn()), QLK_OK);
    ASSERT_EQ(Qlk_AddKCertMapForReExtCertReq(kOwner, pk.bytes, kFrom, kTo, conn()), QLK_OK);

    // An extension needs an issued '2' row, and before Issue there is none.
    EXPECT_EQ(Qlk_AddKCertMapForExtCertReq(kOwner, pk.bytes, "20281201000000", "20301231000000", conn()),
              QLK_E_NOT_FOUND);
    Issue(pk, cert, "255");
    // Issue moves only '1' rows, and the result is "2". So the re-extension request above had
    // moved the new generation row to '1'.
    EXPECT_EQ(Statuses("sign1"), "2");
    // The extension adds a '1' row beside the '2' row. It carries the same usage and issuer, the
    // new period and a NULL certificate thumb, as the query below shows.
    ASSERT_EQ(Qlk_AddKCertMapForExtCertReq(kOwner, pk.bytes, "20281201000000", "20301231000000", conn()), QLK_OK);
    EXPECT_EQ(Statuses("sign1"), "12");
    auto renewal = Query("SELECT IS_FOR_DIG_SIG, IS_FOR_ENCRYPT, ISS_COMMON, KP_NBEFORE, CERT_THUMB FROM " +
                         Table("KCERTMAP") + " WHERE STATUS = '1'");
    ASSERT_EQ(renewal.size(), 1u);
    EXPECT_EQ(renewal[0], (std::vector<std::string>{"1", "0", "Issuer", "20281201000000", "NULL"}));

    // Stopping leaves a single '3' row: the pending renewal row is gone and the issued row carries
    // the stop time. A second stop, or a stop of an unknown name, finds nothing.
    ASSERT_EQ(Qlk_StopKeyUsingByKeyName(kOwner, "sign1", "20270701000000", conn()), QLK_OK);
    EXPECT_EQ(Statuses("sign1"), "3");
    EXPECT_EQ(Value("SELECT REV_TIME FROM " + Table("KCERTMAP") + " WHERE KEY_NAME = 'sign1'"), "20270701000000");
    EXPECT_EQ(Qlk_StopKeyUsingByKeyName(kOwner, "sign1", "20270701000000", conn()), QLK_E_NOT_FOUND);
    EXPECT_EQ(Qlk_StopKeyUsingByKeyName(kOwner, "nobody", "20270701000000", conn()), QLK_E_NOT_FOUND);
    // A key with only a request row is deleted by the stop.
    Thumb other(0x33);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, other.bytes, "sign2", conn()), QLK_OK);
    ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, other.bytes, kFrom, kTo, conn()), QLK_OK);
    EXPECT_EQ(Qlk_StopKeyUsingByKeyName(kOwner, "sign2", "20270701000000", conn()), QLK_OK);
    EXPECT_EQ(Statuses("sign2"), "");
    // A re-request of a key without rows changes nothing and succeeds.
    EXPECT_EQ(Qlk_AddKCertMapForReExtCertReq(kOwner, Thumb(0x44).bytes, kFrom, kTo, conn()), QLK_OK);
    // Only the stopped sign1 row is left. sign2 was deleted by its stop, and the re-extension of
    // an unknown key added nothing.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("KCERTMAP")), "1");
}

TEST_P(KCertMap, TheCurrentKeyIsFoundByExactUsageWithItsCertificate) {
    Thumb pk(0x11), cert(0x22), enc(0x55);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "sign1", conn()), QLK_OK);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG | KEY_USE_ENCRYPT, enc.bytes, "both1", conn()), QLK_OK);
    ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, kFrom, kTo, conn()), QLK_OK);
    // The serial is stored as the text "-1" and comes back verbatim from the current-key lookup.
    Issue(pk, cert, "-1");

    int count = -1;
    EXPECT_EQ(Qlk_GetValidKCertCountByUsage(kOwner, KEY_USE_DIG_SIG, kAt, &count, conn()), QLK_OK);
    EXPECT_EQ(count, 1);
    // A time past kTo lies outside the stored key period, so no key counts.
    EXPECT_EQ(Qlk_GetValidKCertCountByUsage(kOwner, KEY_USE_DIG_SIG, "20290101000000", &count, conn()), QLK_OK);
    EXPECT_EQ(count, 0);
    // Sized for two entries. Asking for two while only one key is valid gives QLK_E_TOO_FEW.
    unsigned char thumbs[40] = {};
    char names[66] = {};
    EXPECT_EQ(Qlk_GetValidKCertThumbAndKeyNameByUsage(kOwner, KEY_USE_DIG_SIG, kAt, 1, thumbs, names, conn()), QLK_OK);
    EXPECT_EQ(std::memcmp(thumbs, cert.bytes, 20), 0);
    EXPECT_STREQ(names, "sign1");
    EXPECT_EQ(Qlk_GetValidKCertThumbAndKeyNameByUsage(kOwner, KEY_USE_DIG_SIG, kAt, 2, thumbs, names, conn()),
              QLK_E_TOO_FEW);

    char serial[33], keyName[65], from[15], to[15];
    unsigned char certThumb[20], issuerThumb[20];
    int length = 0;
    unsigned char* encoded = nullptr;
    // With both encoding outputs given, the lookup returns the four bytes stored by Issue in
    // memory that the caller releases with Qlk_FreeData.
    ASSERT_EQ(Qlk_GetCurrentKeyCertInfo(kOwner, KEY_USE_DIG_SIG, kAt, serial, keyName, certThumb, issuerThumb, from, to,
                                        &length, &encoded, conn()),
              QLK_OK);
    EXPECT_STREQ(serial, "-1");
    EXPECT_STREQ(keyName, "sign1");
    EXPECT_EQ(std::memcmp(certThumb, cert.bytes, 20), 0);
    EXPECT_EQ(std::memcmp(issuerThumb, Thumb(0xEE).bytes, 20), 0);
    EXPECT_STREQ(from, kFrom);
    ASSERT_EQ(length, 4);
    ASSERT_NE(encoded, nullptr);
    EXPECT_EQ(encoded[0], 0x30);
    Qlk_FreeData(encoded);
    // both1 was only generated, never requested or issued, so the combined usage has no current
    // key. Null encoding outputs are passed here.
    EXPECT_EQ(Qlk_GetCurrentKeyCertInfo(kOwner, KEY_USE_DIG_SIG | KEY_USE_ENCRYPT, kAt, serial, keyName, certThumb,
                                        issuerThumb, from, to, nullptr, nullptr, conn()),
              QLK_E_NO_CURRENT_KEY);

    // The next key name is kept on the key's own row, and an unknown key name is reported as
    // QLK_E_NOT_FOUND by both the update and the read.
    ASSERT_EQ(Qlk_UpdateNextKeyName(kOwner, "sign1", "sign2", conn()), QLK_OK);
    char next[33] = {};
    ASSERT_EQ(Qlk_GetNextKeyName(kOwner, "sign1", next, conn()), QLK_OK);
    EXPECT_STREQ(next, "sign2");
    EXPECT_EQ(Qlk_UpdateNextKeyName(kOwner, "nobody", "x", conn()), QLK_E_NOT_FOUND);
    EXPECT_EQ(Qlk_GetNextKeyName(kOwner, "nobody", next, conn()), QLK_E_NOT_FOUND);
}

TEST_P(KCertMap, TheByUsageIterationReportsEachRowOnceAndEndsWithAnError) {
    Thumb pk(0x11), cert(0x22), enc(0x55);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "sign1", conn()), QLK_OK);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, 3, enc.bytes, "both1", conn()), QLK_OK);
    ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, kFrom, kTo, conn()), QLK_OK);
    Issue(pk, cert, "255");
    // Generating sign1 again while its row is '2' adds a '0' row, so sign1 now has a generated row
    // and an issued row.
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "sign1", conn()), QLK_OK);

    int count = -1;
    // A status mask of 0 selects no row, so the count is 0 even though sign1 has two rows.
    ASSERT_EQ(Qlk_GetKCertInfoByUsageInit(kOwner, KEY_USE_DIG_SIG, 0, &count, conn()), QLK_OK);
    EXPECT_EQ(count, 0);
    Qlk_GetKCertInfoByUsageEnd(conn());
    // Mask 1|4 selects the generated and issued rows, which the loop sees as status values 1 and
    // 4.
    ASSERT_EQ(Qlk_GetKCertInfoByUsageInit(kOwner, KEY_USE_DIG_SIG, 1 | 4, &count, conn()), QLK_OK);
    ASSERT_EQ(count, 2);  // both1 has usage 3, not 1
    std::string seen;
    // The iteration order is not fixed, so each row's letter is collected and the string sorted
    // before the comparison.
    for (int i = 0; i < count; ++i) {
        char keyName[33], from[15], to[15], rev[15], serial[65];
        unsigned char status = 0xFF, pkOut[20], certOut[20];
        ASSERT_EQ(Qlk_GetKCertInfoByUsageNext(keyName, from, to, &status, rev, pkOut, certOut, serial, conn()), QLK_OK);
        EXPECT_STREQ(keyName, "sign1");
        EXPECT_EQ(std::memcmp(pkOut, pk.bytes, 20), 0);
        if (status == 1) {
            // The generated row has no certificate: its thumb reads as all zeros and its serial as
            // empty.
            EXPECT_EQ(std::memcmp(certOut, Thumb(0).bytes, 20), 0);
            EXPECT_STREQ(serial, "");
            seen += "g";
        } else if (status == 4) {
            EXPECT_EQ(std::memcmp(certOut, cert.bytes, 20), 0);
            EXPECT_STREQ(serial, "255");
            EXPECT_STREQ(from, kFrom);
            seen += "u";
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, "gu");
    char keyName[33], from[15], to[15], rev[15];
    unsigned char status, pkOut[20], certOut[20];
    // Once each counted row has been read, a further Next reports QLK_E_DB.
    EXPECT_EQ(Qlk_GetKCertInfoByUsageNext(keyName, from, to, &status, rev, pkOut, certOut, nullptr, conn()), QLK_E_DB);
    Qlk_GetKCertInfoByUsageEnd(conn());
}

// Texts wider than their columns are refused on both databases, so no row holds what a later read
// cannot take; a serial wider than the current key's output is refused, never cut.
TEST_P(KCertMap, TextsWiderThanTheirColumnsOrOutputsAreRefused) {
    Thumb pk(0x11), cert(0x22);
    // name32 fills the 32-character key name column and name33 is one too long. time15 is kFrom
    // with one extra digit, 15 characters in all.
    const std::string name32(32, 'k'), name33(33, 'k'), time15 = std::string(kFrom) + "0";
    // The refused insert leaves the table empty, so nothing is stored that a later read could not
    // take.
    EXPECT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, name33.c_str(), conn()), QLK_E_INSERT);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("KCERTMAP")), "0");
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, name32.c_str(), conn()), QLK_OK);
    EXPECT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, time15.c_str(), kTo, conn()), QLK_E_UPDATE);
    EXPECT_EQ(Qlk_UpdateKCertForReGenCertReq(kOwner, pk.bytes, kFrom, time15.c_str(), conn()), QLK_E_UPDATE);
    EXPECT_EQ(Statuses(name32.c_str()), "0");
    ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, kFrom, kTo, conn()), QLK_OK);
    EXPECT_EQ(Qlk_UpdateNextKeyName(kOwner, name32.c_str(), name33.c_str(), conn()), QLK_E_UPDATE);
    // The 48-digit serial fits the stored columns; the current-key output further down cannot take
    // it.
    Issue(pk, cert, "725041827894627619577609272480343529282435284993");
    EXPECT_EQ(Qlk_AddKCertMapForExtCertReq(kOwner, pk.bytes, kFrom, time15.c_str(), conn()), QLK_E_INSERT);
    // Both the extension and the stop with a 15-character time are refused, and the issued row
    // keeps status '2'.
    EXPECT_EQ(Qlk_StopKeyUsingByKeyName(kOwner, name32.c_str(), time15.c_str(), conn()), QLK_E_UPDATE);
    EXPECT_EQ(Statuses(name32.c_str()), "2");

    // What was stored reads back whole.
    int count = -1;
    // Mask 15 selects rows at every stage of the life cycle.
    ASSERT_EQ(Qlk_GetKCertInfoByUsageInit(kOwner, KEY_USE_DIG_SIG, 15, &count, conn()), QLK_OK);
    ASSERT_EQ(count, 1);
    char keyName[33], from[15], to[15], rev[15], serial[65];
    unsigned char status = 0, pkOut[20], certOut[20];
    ASSERT_EQ(Qlk_GetKCertInfoByUsageNext(keyName, from, to, &status, rev, pkOut, certOut, serial, conn()), QLK_OK);
    EXPECT_EQ(keyName, name32);
    EXPECT_STREQ(from, kFrom);
    EXPECT_STREQ(serial, "725041827894627619577609272480343529282435284993");
    Qlk_GetKCertInfoByUsageEnd(conn());

    // The current key's serial output holds 32 characters: 48 digits are refused, 32 fit.
    char current[33] = "untouched", name[65];
    unsigned char certThumb[20], issuerThumb[20];
    char validFrom[15], validTo[15];
    // The 48-digit serial does not fit the 33-byte output, so the call fails without writing any
    // output.
    EXPECT_EQ(Qlk_GetCurrentKeyCertInfo(kOwner, KEY_USE_DIG_SIG, kAt, current, name, certThumb, issuerThumb, validFrom,
                                        validTo, nullptr, nullptr, conn()),
              QLK_E_DB);
    EXPECT_STREQ(current, "untouched");
    // The encoding's outputs too, when they are asked for.
    unsigned char untouched[1] = {0xEE};
    unsigned char* encoded = untouched;
    int encodedLength = -7;
    // With the encoding outputs asked for, the same failure leaves the pointer and the length as
    // they were; no memory is handed out.
    EXPECT_EQ(Qlk_GetCurrentKeyCertInfo(kOwner, KEY_USE_DIG_SIG, kAt, current, name, certThumb, issuerThumb, validFrom,
                                        validTo, &encodedLength, &encoded, conn()),
              QLK_E_DB);
    EXPECT_EQ(encoded, untouched);
    EXPECT_EQ(encodedLength, -7);
    EXPECT_EQ(Qlk_GetCurrentKeyCertInfo("nobody", KEY_USE_DIG_SIG, kAt, current, name, certThumb, issuerThumb,
                                        validFrom, validTo, &encodedLength, &encoded, conn()),
              QLK_E_NO_CURRENT_KEY);
    EXPECT_EQ(encoded, untouched);
    // The wide export returns the whole serial with the other outputs.
    char whole[QLK_SERIAL_SIZE] = "";
    // QLK_SERIAL_SIZE is wide enough for the 48 digits, so the wide export succeeds and also
    // returns the encoding.
    ASSERT_EQ(Qlk_GetCurrentKeyCertInfoEx(kOwner, KEY_USE_DIG_SIG, kAt, whole, name, certThumb, issuerThumb, validFrom,
                                          validTo, &encodedLength, &encoded, conn()),
              QLK_OK);
    EXPECT_STREQ(whole, "725041827894627619577609272480343529282435284993");
    EXPECT_EQ(name, name32);
    EXPECT_EQ(std::memcmp(certThumb, cert.bytes, 20), 0);
    EXPECT_STREQ(validFrom, kFrom);
    ASSERT_EQ(encodedLength, 4);
    ASSERT_NE(encoded, untouched);
    Qlk_FreeData(encoded);
    encoded = untouched;
    // 32 digits plus the NUL fill the 33-byte output exactly, so the narrow export succeeds.
    const std::string digits32 = "72504182789462761957760927248034";
    ASSERT_TRUE(Exec("UPDATE " + Table("KCERTMAP") + " SET CERT_SER = '" + digits32 + "'"));
    ASSERT_EQ(Qlk_GetCurrentKeyCertInfo(kOwner, KEY_USE_DIG_SIG, kAt, current, name, certThumb, issuerThumb, validFrom,
                                        validTo, nullptr, nullptr, conn()),
              QLK_OK);
    EXPECT_EQ(current, digits32);
    EXPECT_EQ(name, name32);
}

// Key periods and stop times are stored only in the form the queries compare them in, 14 digits:
// any other text is refused with the export's failure code and changes nothing.
TEST_P(KCertMap, StoredTimesTakeOnlyFourteenDigits) {
    // Each text differs from the 14-digit form by length, an added 'Z', letters or separators. The
    // empty text is included.
    const char* const badTimes[] = {"", "garbage", "202601010000", "2026010100000", "20260101000000Z",
                                    "2026010100000Z", "202601010000000", "2026-01-01 000"};
    Thumb pk(0x11), cert(0x22);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "sign1", conn()), QLK_OK);
    const std::string before = Value("SELECT COUNT(*) FROM " + Table("KCERTMAP"));
    for (const char* bad : badTimes) {
        SCOPED_TRACE(std::string("'") + bad + "'");
        // Every start or end of the key period with a bad time is refused, and the key stays at
        // '0'.
        EXPECT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, bad, kTo, conn()), QLK_E_UPDATE);
        EXPECT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, kFrom, bad, conn()), QLK_E_UPDATE);
        EXPECT_EQ(Qlk_AddKCertMapForReExtCertReq(kOwner, pk.bytes, bad, kTo, conn()), QLK_E_UPDATE);
        EXPECT_EQ(Qlk_UpdateKCertForReGenCertReq(kOwner, pk.bytes, kFrom, bad, conn()), QLK_E_UPDATE);
        EXPECT_EQ(Statuses("sign1"), "0");
    }
    ASSERT_EQ(Qlk_UpdateKCertForGenCertReq(kOwner, pk.bytes, kFrom, kTo, conn()), QLK_OK);
    Issue(pk, cert, "255");
    for (const char* bad : badTimes) {
        SCOPED_TRACE(std::string("'") + bad + "'");
        // Extension requests with a bad time add no row, and a stop with a bad time leaves the
        // issued row at '2'.
        EXPECT_EQ(Qlk_AddKCertMapForExtCertReq(kOwner, pk.bytes, bad, kTo, conn()), QLK_E_INSERT);
        EXPECT_EQ(Qlk_AddKCertMapForExtCertReq(kOwner, pk.bytes, kFrom, bad, conn()), QLK_E_INSERT);
        EXPECT_EQ(Qlk_StopKeyUsingByKeyName(kOwner, "sign1", bad, conn()), QLK_E_UPDATE);
        EXPECT_EQ(Statuses("sign1"), "2");
    }
    // The stored period and the row count show that no refused call changed anything.
    EXPECT_EQ(Value("SELECT KP_NBEFORE FROM " + Table("KCERTMAP")), kFrom);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("KCERTMAP")), before);
    ASSERT_EQ(Qlk_StopKeyUsingByKeyName(kOwner, "sign1", kAt, conn()), QLK_OK);
    EXPECT_EQ(Statuses("sign1"), "3");
}

// OWN_ID holds 128 characters: every export that takes an owner id refuses a longer one before it
// asks the database, so both databases answer alike and none stores it.
TEST_P(KCertMap, OwnerIdsWiderThanTheirColumnAreRefusedByEveryExport) {
    // The crypto context is needed only by the chain import among the calls below.
    CRYPTO_CONTEXT* ctx = nullptr;
    ASSERT_EQ(CRYPTO_CreateContext(&ctx), CRYPTO_OK);
    test_pki::Lists lists;
    Thumb pk(0x11);
    // 128 characters exactly fill OWN_ID; 129 and 200 exceed it.
    for (size_t width : {size_t(128), size_t(129), size_t(200)}) {
        SCOPED_TRACE(width);
        const std::string owner(width, 'o');
        const char* o = owner.c_str();
        const bool fits = width <= 128;
        // MYCERT is emptied each iteration, so the count below reflects only this iteration's
        // chain import.
        ASSERT_TRUE(Exec("DELETE FROM " + Table("MYCERT")));
        CERT_LIST_ELEMENT* chain = lists.Named(ctx, {"user1", "ca1", "r1"});
        ASSERT_NE(chain, nullptr);
        // The log length before the calls, so that only this iteration's lines are searched.
        const size_t logStart = ReadTestText("store.log").size();
        char keyName[33] = "", names[33], serial[33], wideSerial[QLK_SERIAL_SIZE], name[65], from[15], to[15];
        unsigned char thumbs[20], certThumb[20], issuerThumb[20];
        int count = 0;
        // A braced initializer evaluates its elements in order, so the generation call runs first
        // and the later calls see its row.
        const struct {
            const char* label;
            int refused;
            int result;
        } calls[] = {
            {"Qlk_AddQlkrecMapForGenKey", QLK_E_INSERT, Qlk_AddQlkrecMapForGenKey(o, 3, pk.bytes, "k", conn())},
            {"Qlk_UpdateKCertForGenCertReq", QLK_E_UPDATE,
             Qlk_UpdateKCertForGenCertReq(o, pk.bytes, kFrom, kTo, conn())},
            {"Qlk_AddKCertMapForExtCertReq", QLK_E_INSERT,
             Qlk_AddKCertMapForExtCertReq(o, pk.bytes, kFrom, kTo, conn())},
            {"Qlk_AddKCertMapForReExtCertReq", QLK_E_UPDATE,
             Qlk_AddKCertMapForReExtCertReq(o, pk.bytes, kFrom, kTo, conn())},
            {"Qlk_AddKCertMapForReExtCertReq", QLK_E_UPDATE,
             Qlk_UpdateKCertForReGenCertReq(o, pk.bytes, kFrom, kTo, conn())},
            {"Qlk_GetValidKCertCountByUsage", QLK_E_DB, Qlk_GetValidKCertCountByUsage(o, 3, kAt, &count, conn())},
            {"Qlk_GetValidKCertThumbAndKeyNameByUsage", QLK_E_DB,
             Qlk_GetValidKCertThumbAndKeyNameByUsage(o, 3, kAt, 1, thumbs, names, conn())},
            {"Qlk_StopKeyUsingByKeyName", QLK_E_UPDATE, Qlk_StopKeyUsingByKeyName(o, "other", kAt, conn())},
            {"Qlk_UpdateNextKeyName", QLK_E_UPDATE, Qlk_UpdateNextKeyName(o, "k", "k2", conn())},
            {"Qlk_GetNextKeyName", QLK_E_DB, Qlk_GetNextKeyName(o, "k", keyName, conn())},
            {"Qlk_GetCurrentKeyCertInfo", QLK_E_DB,
             Qlk_GetCurrentKeyCertInfo(o, 3, kAt, serial, name, certThumb, issuerThumb, from, to, nullptr, nullptr,
                                       conn())},
            {"Qlk_GetCurrentKeyCertInfoEx", QLK_E_DB,
             Qlk_GetCurrentKeyCertInfoEx(o, 3, kAt, wideSerial, name, certThumb, issuerThumb, from, to, nullptr,
                                         nullptr, conn())},
            {"Qlk_DeleteKCertByKeyNameAndStatus", QLK_E_UPDATE, Qlk_DeleteKCertByKeyNameAndStatus(o, "k", '3', conn())},
            {"Qlk_VerifyAndAddCertChain", QLK_E_UPDATE, Qlk_VerifyAndAddCertChain(ctx, o, chain, chain, 1, 1, conn())},
        };
        const std::string log = ReadTestText("store.log").substr(logStart);
        for (const auto& c : calls) {
            // A refused call writes its name and "an argument check failed" to the log. The line
            // must appear exactly when the owner is too long.
            const bool checked = log.find(std::string(c.label) + " >> an argument check failed") != std::string::npos;
            EXPECT_EQ(checked, !fits) << c.label << "\n" << log;
            // A fitting owner's results are not compared, since they depend on the rows the
            // earlier calls left.
            if (!fits) {
                EXPECT_EQ(c.result, c.refused) << c.label;
            }
        }
        // The generated row of a fitting owner is stored and found; the chain is stored up front.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("KCERTMAP") + " WHERE OWN_ID = '" + owner + "'"),
                  fits ? "1" : "0");
        // For a fitting owner the chain import stores all three certificates; for a long owner it
        // stores none.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM " + Table("MYCERT")), fits ? "3" : "0");
        count = -1;
        // For a long owner Init is refused and the count is left at -1.
        EXPECT_EQ(Qlk_GetKCertInfoByUsageInit(o, 3, 15, &count, conn()), fits ? QLK_OK : QLK_E_DB);
        EXPECT_EQ(count, fits ? 1 : -1);
        Qlk_GetKCertInfoByUsageEnd(conn());
    }
    CRYPTO_FreeContext(ctx);
}

// A STATUS outside '0' to '3' is no stage of the life cycle: no query of the map sees the row.
TEST_P(KCertMap, ARowWithAStatusOutsideTheLifeCycleIsNeverReported) {
    Thumb pk(0x11);
    ASSERT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "odd", conn()), QLK_OK);
    // Status '9' is written directly, since no export produces it. The period is set so that a
    // time check alone would not hide the row.
    ASSERT_TRUE(Exec("UPDATE " + Table("KCERTMAP") + " SET STATUS = '9', KP_NBEFORE = '" + kFrom +
                     "', KP_NAFTER = '" + kTo + "'"));
    int count = -1;
    ASSERT_EQ(Qlk_GetKCertInfoByUsageInit(kOwner, KEY_USE_DIG_SIG, 15, &count, conn()), QLK_OK);
    EXPECT_EQ(count, 0);
    Qlk_GetKCertInfoByUsageEnd(conn());
    EXPECT_EQ(Qlk_GetValidKCertCountByUsage(kOwner, KEY_USE_DIG_SIG, kAt, &count, conn()), QLK_OK);
    EXPECT_EQ(count, 0);
    char next[33] = {};
    EXPECT_EQ(Qlk_GetNextKeyName(kOwner, "odd", next, conn()), QLK_E_NOT_FOUND);
    EXPECT_EQ(Qlk_StopKeyUsingByKeyName(kOwner, "odd", kAt, conn()), QLK_E_NOT_FOUND);
    // The only row of the key has status '9', so the new generation is accepted and the key ends
    // with "09".
    EXPECT_EQ(Qlk_AddQlkrecMapForGenKey(kOwner, KEY_USE_DIG_SIG, pk.bytes, "odd", conn()), QLK_OK)
        << "no generated row of the key exists";
    EXPECT_EQ(Statuses("odd"), "09");
}

// One instance per backend from StoreBackends, named by PrintStoreBackend.
INSTANTIATE_TEST_SUITE_P(Backends, KCertMap, ::testing::ValuesIn(StoreBackends()), PrintStoreBackend);

}  // namespace
