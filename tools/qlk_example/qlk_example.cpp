// An example caller of the key store: loads Quarlock as an outside program would, imports a root,
// a certificate chain and a revocation list into the default store, verifies chains against
// them and lists what the store holds.
//
//   qlk_example <path of quarlock.dll or libquarlock.so> <folder of make_pki.sh's files>
//
// The default store is the one Orbdex connects to without a connection record (QUARLOCK_ODBC,
// else the SQLite file quarlock.db in the working folder); its tables must exist. Exits 0 when
// every step gave the result it should.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keystore/crypto32/crypto32.h"
#include "keystore/qlk_records.h"
#include "keystore/quarlock.h"
#include "tools/qlk_example/quarlock_loader.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The table of store exports that main fills through ResolveQuarlock; every helper below calls the
// store through it, so none of them may run before main has resolved it.
QuarlockApi q;
// Created by crypto.CreateContext in main and handed to each store export that takes a context;
// main frees it only after the Lists scope has closed.
CRYPTO_CONTEXT* ctx = nullptr;
// Each Step whose result differs from its expected one adds one here, and main exits 1 when it is
// nonzero.
int failures = 0;

// A file that cannot be opened gives an empty vector, with no error here; for the certificates,
// main only notices when Form returns no list.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// DER SEQUENCE OF the certificates, the stream the store forms its lists from.
Bytes Stream(const std::vector<Bytes>& certs) {
    // Each certificate is already a complete DER element, so the body is just their encodings back
    // to back, in the order given.
    Bytes body;
    for (const Bytes& c : certs) body.insert(body.end(), c.begin(), c.end());
    Bytes out = {0x30};
    size_t n = body.size();
    // DER length: a body under 128 bytes takes one length byte; a longer one takes 0x80 plus a
    // count, then the length itself. For example, 1000 bytes (0x03E8) gives the header 30 82 03
    // E8.
    if (n < 0x80) {
        out.push_back(static_cast<unsigned char>(n));
    } else {
        Bytes length;
        // Each turn puts the lowest remaining byte in front, so the length bytes come out
        // big-endian with no leading zero byte.
        for (; n; n >>= 8) length.insert(length.begin(), static_cast<unsigned char>(n & 0xFF));
        out.push_back(static_cast<unsigned char>(0x80 | length.size()));
        out.insert(out.end(), length.begin(), length.end());
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::string Hex(const unsigned char* thumb) {
    // The buffer is zeroed and sized for two characters for each of the thumb's 20 bytes, plus a
    // terminator.
    char text[41] = {};
    q.BinaryToString(thumb, text, 20);
    return text;
}

std::string Name(const DNAME& n) {
    // The fields are always joined as C, O, OU, CN, whatever order the certificate itself uses.
    return std::string("C=") + n.Country + ", O=" + n.Org + ", OU=" + n.OrgUnit + ", CN=" + n.Common;
}

// The name of a store export's result code, as quarlock.h spells it.
const char* ResultName(int code) {
    static const struct {
        int code;
        const char* name;
    } kNames[] = {
    {QLK_OK, "QLK_OK"},
    {QLK_E_EXISTS, "QLK_E_EXISTS"},
    {QLK_E_INSERT, "QLK_E_INSERT"},
    {QLK_E_UPDATE, "QLK_E_UPDATE"},
    {QLK_E_NOT_FOUND, "QLK_E_NOT_FOUND"},
    {QLK_E_ROOT_UNKNOWN, "QLK_E_ROOT_UNKNOWN"},
    {QLK_E_DB, "QLK_E_DB"},
    {QLK_E_ROOT_SIGNATURE, "QLK_E_ROOT_SIGNATURE"},
    {QLK_E_ISSUER_REVOKED, "QLK_E_ISSUER_REVOKED"},
    {QLK_E_NO_ISSUER, "QLK_E_NO_ISSUER"},
    {QLK_E_STORE_CERT, "QLK_E_STORE_CERT"},
    {QLK_E_NO_KEY_ROW, "QLK_E_NO_KEY_ROW"},
    {QLK_E_TOO_FEW, "QLK_E_TOO_FEW"},
    {QLK_E_CERT_NOT_STORED, "QLK_E_CERT_NOT_STORED"},
    {QLK_E_STOP_DELETE, "QLK_E_STOP_DELETE"},
    {QLK_E_BUFFER, "QLK_E_BUFFER"},
    {QLK_E_CERT_EXPIRED, "QLK_E_CERT_EXPIRED"},
    {QLK_E_CERT_NOT_YET_VALID, "QLK_E_CERT_NOT_YET_VALID"},
    {QLK_E_ISSUER_NOT_CA, "QLK_E_ISSUER_NOT_CA"},
    {QLK_E_PATH_LENGTH, "QLK_E_PATH_LENGTH"},
    {QLK_E_ISSUER_NAME, "QLK_E_ISSUER_NAME"},
    {QLK_E_CERT_CRITICAL_EXTENSION, "QLK_E_CERT_CRITICAL_EXTENSION"},
    {QLK_E_CERT_STREAM, "QLK_E_CERT_STREAM"},
    {QLK_E_CERT_DECODE, "QLK_E_CERT_DECODE"},
    {QLK_E_BASIC_CONSTRAINTS, "QLK_E_BASIC_CONSTRAINTS"},
    {QLK_E_KEY_USAGE, "QLK_E_KEY_USAGE"},
    {QLK_E_KEY_TOO_LONG, "QLK_E_KEY_TOO_LONG"},
    {QLK_E_CERT_TYPE, "QLK_E_CERT_TYPE"},
    {QLK_E_HASHED_ROOT_KEY, "QLK_E_HASHED_ROOT_KEY"},
    {QLK_E_ALT_NAME, "QLK_E_ALT_NAME"},
    {QLK_E_CRL_DECODE, "QLK_E_CRL_DECODE"},
    {QLK_E_NO_CRL_ISSUER, "QLK_E_NO_CRL_ISSUER"},
    {QLK_E_CRL_SIGNATURE, "QLK_E_CRL_SIGNATURE"},
    {QLK_E_REVOKED, "QLK_E_REVOKED"},
    {QLK_E_CRL_SIGNER_NOT_ALLOWED, "QLK_E_CRL_SIGNER_NOT_ALLOWED"},
    {QLK_E_CRL_CRITICAL_EXTENSION, "QLK_E_CRL_CRITICAL_EXTENSION"},
    {QLK_E_ENCODE_KEY, "QLK_E_ENCODE_KEY"},
    {QLK_E_ENCODE_KEY_INFO, "QLK_E_ENCODE_KEY_INFO"},
    {QLK_E_HASH, "QLK_E_HASH"},
    {QLK_E_MEMORY, "QLK_E_MEMORY"},
    {QLK_E_BAD_LENGTH, "QLK_E_BAD_LENGTH"},
    {QLK_E_NO_CURRENT_KEY, "QLK_E_NO_CURRENT_KEY"},
    {QLK_E_ROOT_NOT_TRUSTED, "QLK_E_ROOT_NOT_TRUSTED"},
    {QLK_E_ROOT_VERIFY, "QLK_E_ROOT_VERIFY"},
    {QLK_E_CHAIN_VERIFY, "QLK_E_CHAIN_VERIFY"},
    };
    // A linear search of the table; an unlisted code gets a phrase, while Step still prints its
    // number.
    for (const auto& n : kNames)
        if (n.code == code) return n.name;
    return "an unknown code";
}

// Prints one step: the export it called, what it did, its result with the result's name; counts it
// as a failure when the result is not the one expected.
void Step(const char* exportName, const std::string& what, int result, int expected = 0) {
    // The export and description columns are padded to 34 and 56 characters so the results line
    // up. The default expected value is 0, the value the other calls in this file test for
    // success.
    std::printf("%-34s %-56s %5d %s%s\n", exportName, what.c_str(), result, ResultName(result),
                result == expected ? "" : "   (unexpected)");
    // Any result other than the expected one counts, so a call that succeeds where a refusal was
    // expected is also a failure.
    if (result != expected) ++failures;
}

// A 14-digit store time (YYYYMMDDhhmmss, the store's local time) as "YYYY-MM-DD hh:mm:ss UTC+8".
std::string StoreTime(const char* t) {
    // A value that is not 14 characters long is shown as it stands with the zone added, so empty
    // or odd store values still print.
    if (std::strlen(t) != 14) return std::string(t) + " (UTC+8)";
    const std::string s(t);
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(8, 2) + ":" + s.substr(10, 2) +
           ":" + s.substr(12, 2) + " UTC+8";
}

// The current time as the store's 14-character local time (UTC+8).
std::string StoreTimeNow() {
    // Adding eight hours to the epoch seconds and formatting them with gmtime gives UTC+8 whatever
    // the machine's own zone. The 14 characters fit easily in the 32-byte buffer.
    std::time_t t = std::time(nullptr) + 8 * 3600;
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", std::gmtime(&t));
    return text;
}

// Owns every certificate list this program forms or receives and frees each one with
// Qlk_FreeCertList when it goes out of scope. Pointers taken from it, such as those in main's
// known, stay valid until then.
class Lists {
public:
    ~Lists() {
        for (CERT_LIST_ELEMENT* l : lists_) q.Qlk_FreeCertList(l);
    }
    // A nonzero result is printed and counted as a failed step. A list the store hands back is
    // kept even then, and null is returned when there is none.
    CERT_LIST_ELEMENT* Form(const std::vector<Bytes>& certs) {
        Bytes stream = Stream(certs);
        CERT_LIST_ELEMENT* list = nullptr;
        int rc = q.Qlk_FormCertListFromCertificatesEncoding(ctx, stream.data(), int(stream.size()), &list);
        if (rc != 0) Step("Qlk_FormCertListFromCertificatesEncoding", "form a certificate list", rc);
        if (list) lists_.push_back(list);
        return list;
    }
    // Takes ownership of lists returned by other exports; a null list is ignored.
    void Keep(CERT_LIST_ELEMENT* list) {
        if (list) lists_.push_back(list);
    }

private:
    std::vector<CERT_LIST_ELEMENT*> lists_;
};

// The subject's common name of the certificate of the serial among known, or "?".
std::string NameOfSerial(const std::vector<const CERT_LIST_ELEMENT*>& known, const char* serial) {
    // The first element whose serial string matches exactly gives the name.
    for (const CERT_LIST_ELEMENT* e : known)
        if (std::strcmp(e->SerialNumber, serial) == 0) return e->Subject.Common;
    return "?";
}

// What the store holds after the imports, each line under the export that read it.
void ListStore(Lists& lists, const CERT_LIST_ELEMENT* user, const std::vector<const CERT_LIST_ELEMENT*>& known) {
    // One time string serves both the count and the thumb query, so both see the same moment and
    // the count matches the thumbs returned.
    const std::string now = StoreTimeNow();
    int count = 0;
    // The result is not checked; count starts at 0, so nothing is listed unless the export sets
    // it.
    q.Qlk_GetCACertCount(now.c_str(), &count, nullptr);
    std::printf("\nQlk_GetCACertCount: %d CA certificates valid now (%s)\n", count, StoreTime(now.c_str()).c_str());
    // Twenty bytes for each thumb, with room for at least one so the buffer is never empty.
    std::vector<unsigned char> thumbs(size_t(count > 0 ? count : 1) * 20);
    if (count > 0 && q.Qlk_GetCACertThumb(now.c_str(), thumbs.data(), int(thumbs.size()), nullptr) == 0) {
        std::printf("Qlk_GetCACertThumb, Qlk_GetOneCert (its thumb and encoding; the fields formed again from it):\n");
        for (int i = 0; i < count; ++i) {
            CERT_LIST_ELEMENT* one = nullptr;
            // A certificate that cannot be fetched is skipped rather than counted as a failure.
            if (q.Qlk_GetOneCert(&thumbs[size_t(i) * 20], 0, &one, nullptr) != 0) continue;
            // The encoding is copied out before the element is freed, then formed again so that
            // its thumb and name come from the store's own decoding.
            Bytes der(one->Encoded, one->Encoded + one->EncodedLength);
            q.Qlk_FreeCertList(one);
            CERT_LIST_ELEMENT* e = lists.Form({der});
            if (e) std::printf("  %s  %s\n", Hex(e->CertThumb).c_str(), Name(e->Subject).c_str());
        }
    }
    CERT_LIST_ELEMENT *first = nullptr, *chain = nullptr;
    // Only chain is handed to lists to be freed; the printout walks from first upward through the
    // IssuerElement links until one is null.
    if (q.Qlk_GetMyCertificateChainByCertThumb(ctx, user->CertThumb, 1, &first, &chain, 0, nullptr) == 0) {
        lists.Keep(chain);
        std::printf("Qlk_GetMyCertificateChainByCertThumb: the stored chain of %s:\n", user->Subject.Common);
        for (const CERT_LIST_ELEMENT* e = first; e; e = e->IssuerElement)
            std::printf("  serial %-4s %s, valid %s to %s\n", e->SerialNumber, Name(e->Subject).c_str(),
                        StoreTime(e->NotBefore).c_str(), StoreTime(e->NotAfter).c_str());
    }
    // count is reused here, and this result is not checked either.
    q.Qlk_GetCrlCount(&count, nullptr);
    std::printf("Qlk_GetCrlCount: %d revocation list%s\n", count, count == 1 ? "" : "s");
    CRL_INFO info{};
    if (q.Qlk_GetCrlInfo(&user->Issuer, &info, nullptr) == 0) {
        std::printf("Qlk_GetCrlInfo: issuer %s, number %s, this update %s, next update %s, %d entries\n",
                    Name(info.Issuer).c_str(), info.CrlNumber, StoreTime(info.ThisUpdate).c_str(),
                    StoreTime(info.NextUpdate).c_str(), int(info.CrlCount));
        int entries = 0;
        // Qlk_GetCrlEntryEnd runs only when Init succeeded with at least one entry. The loop stops
        // after that many entries or at the first Next that fails.
        if (q.Qlk_GetCrlEntryInit(&user->Issuer, &entries, nullptr) == 0 && entries > 0) {
            std::printf("Qlk_GetCrlEntryInit, Qlk_GetCrlEntryNext, Qlk_GetCrlEntryEnd: the serials it revokes:\n");
            CRL_ENTRY_ELEMENT entry{};
            for (int i = 0; i < entries && q.Qlk_GetCrlEntryNext(&entry, nullptr) == 0; ++i)
                std::printf("  serial %-4s (%s) revoked at %s\n", entry.SerialNumber,
                            NameOfSerial(known, entry.SerialNumber).c_str(), StoreTime(entry.RevocationTime).c_str());
            q.Qlk_GetCrlEntryEnd(nullptr);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for a wrong command line, 1 when loading fails, otherwise 1 only when some
    // step gave an unexpected result.
    if (argc != 3) {
        std::fprintf(stderr, "usage: qlk_example <quarlock library> <pki folder>\n");
        return 2;
    }
    // pki ends with a separator so that the file names below can be appended directly.
    const std::string library = argv[1], pki = std::string(argv[2]) + "/";
    SharedLibrary quarlock, crypto32;
    Crypto32Api crypto;
    std::string error;
    // The steps short-circuit in order. crypto32 is looked for in the Quarlock library's folder,
    // so "/opt/q/libquarlock.so" leads to "/opt/q/libcrypto32.so". error is empty only when
    // CreateContext fails, hence the fixed message.
    if (!quarlock.Open(library, &error) || !ResolveQuarlock(quarlock, &q, &error) ||
        !crypto32.Open(LibraryBeside(library, "crypto32"), &error) || !ResolveCrypto32(crypto32, &crypto, &error) ||
        crypto.CreateContext(&ctx) != 0) {
        std::fprintf(stderr, "qlk_example: %s\n", error.empty() ? "no crypto32 context" : error.c_str());
        return 1;
    }
    std::printf("Loaded %s and every one of its %d names\n", library.c_str(), kQuarlockExportCount);
    std::printf("The store keeps its times in its own local time, UTC+8.\n\n");
    {
        // This block's scope makes the Lists destructor free every list before the context is
        // freed below.
        Lists lists;
        Bytes r1 = ReadFile(pki + "r1.der"), ca1 = ReadFile(pki + "ca1.der"), ca2 = ReadFile(pki + "ca2.der"),
              user1 = ReadFile(pki + "user1.der"), user2 = ReadFile(pki + "user2.der"),
              crl = ReadFile(pki + "crl_ca1.der");
        std::printf("Qlk_FormCertListFromCertificatesEncoding forms each list from a DER SEQUENCE OF Certificate.\n");
        CERT_LIST_ELEMENT* root = lists.Form({r1});
        // This list is formed from user1 followed by ca1, so chain is user1's element and
        // chain->Next is ca1's.
        CERT_LIST_ELEMENT* chain = lists.Form({user1, ca1});
        CERT_LIST_ELEMENT* revoked = lists.Form({user2});
        CERT_LIST_ELEMENT* issuers = lists.Form({ca1});
        CERT_LIST_ELEMENT* other = lists.Form({ca2});
        if (!root || !chain || !revoked || !issuers || !other) {
            std::fprintf(stderr, "qlk_example: the certificates of %s do not form lists\n", pki.c_str());
            return 1;
        }
        // These are the elements whose serials NameOfSerial looks up when the revocation entries
        // are printed.
        const std::vector<const CERT_LIST_ELEMENT*> known = {root, chain, chain->Next, revoked, other};
        // The imports run in the order their texts describe: the chain import is anchored at the
        // r1 stored by this step.
        Step("Qlk_VerifyAndAddRootCertificate", "import the root r1, trusted on its self-signature",
             q.Qlk_VerifyAndAddRootCertificate(ctx, root, nullptr));
        Step("Qlk_VerifyAndAddCertChain", "import the chain user1 <- ca1, anchored at the stored r1",
             q.Qlk_VerifyAndAddCertChain(ctx, nullptr, chain, chain, 1, 0, nullptr));
        Step("Qlk_VerifyAndAddCRL", "import ca1's revocation list",
             q.Qlk_VerifyAndAddCRL(ctx, crl.data(), int(crl.size()), 0, nullptr));
        Step("Qlk_VerifyCertChain", "verify user1's chain (serial " + std::string(chain->SerialNumber) + ")",
             q.Qlk_VerifyCertChain(ctx, lists.Form({user1}), nullptr, 0, nullptr));
        Step("Qlk_VerifyCertChain",
             "verify user2's chain: user2 itself is revoked (serial " + std::string(revoked->SerialNumber) +
                 " on ca1's list)",
             q.Qlk_VerifyCertChain(ctx, revoked, issuers, 0, nullptr), QLK_E_ISSUER_REVOKED);
        // chain, user1's element, is the certificate whose stored chain and issuer's revocation
        // list get listed.
        ListStore(lists, chain, known);
    }
    crypto.FreeContext(ctx);
    // KeepLoaded clears the handle, so the SharedLibrary destructors do not unload either library.
    quarlock.KeepLoaded();  // its default connection stays open until the process ends
    crypto32.KeepLoaded();
    std::printf("\n%s\n", failures ? "some steps gave unexpected results" : "every step gave the expected result");
    return failures ? 1 : 0;
}
