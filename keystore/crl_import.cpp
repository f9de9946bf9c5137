// Qlk_VerifyAndAddCRL and the preparation of a revocation list's row and entries.
#include "keystore/crl_import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keystore/asn1/asn_primitive.h"
#include "keystore/asn1/asn_time.h"
#include "keystore/asn1/der_steps.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/log_format.h"
#include "keystore/cert_info.h"
#include "keystore/chain_verify.h"
#include "keystore/db_cert_keys.h"
#include "keystore/db_crl.h"
#include "keystore/db_crl_scope.h"
#include "keystore/db_entry_anchor.h"
#include "keystore/db_layer.h"
#include "keystore/db_mycert_query.h"
#include "keystore/dname_record.h"
#include "keystore/export_guard.h"
#include "keystore/log_file.h"
#include "keystore/orbdex/db_conn.h"
#include "keystore/quarlock.h"
#include "keystore/root_lineage.h"
#include "keystore/serial_text.h"
#include "keystore/thumb_text.h"
#include "keystore/verify_signature.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_certificate.h"
#include "keystore/x509/x509_signed.h"

namespace {

const char kImportLabel[] = "Qlk_VerifyAndAddCRL";
// cRLSign, bit 6 of the key usage, in its first octet.
constexpr uint8_t kCrlSign = 0x02;
// The extensions the import processes: of a list, its number; of an entry, none.
const char* const kProcessedListExtensions[] = {kOidCrlNumber};

std::string HexText(const uint8_t* data, int32_t n) {
    std::string text(size_t(n) * 2, '\0');
    BinaryToString(data, &text[0], n);
    return text;
}

// One non-revoked stored certificate whose subject is the list's issuer, and its certificate
// once read and decoded.
struct Candidate {
    char certType[2];
    char isCa[2];
    char thumb[QLK_HEX_THUMB_SIZE];
    int32_t length;  // ENCODE_CERT_LENGTH
    char filedKey[QLK_HEX_THUMB_SIZE];  // its key as CERTKEY files it; empty when not filed
    bool read;                          // whether ReadCandidateFacts was done
    std::unique_ptr<uint8_t[]> encoding;
    std::unique_ptr<Certificate> cert;
    std::string key;     // its PkHash in hexadecimal, once read
    std::string anchor;  // RootLineage::Anchor of its stored chain; empty when a revoked one is on it
};

// The non-revoked stored certificates whose subject is spelled as spelling, in fetch order, added
// to out without their encodings, each with its key where the store files it. DB_OK (possibly
// none), DB_E_NO_STMT or DB_E_ODBC.
int ReadSpelledCandidates(const DNAME& spelling, std::vector<Candidate>& out, DB_CONN* conn) {
    bool keyed = false;
    if (int rc = DbHasCertKeys(conn, &keyed)) return rc;
    DbStatement stmt(conn, "DB_GetValidCaCertByNameInit");
    if (!stmt.allocated()) return DB_E_NO_STMT;
    Candidate row{};
    int rc = stmt.TextColumn(row.certType, sizeof row.certType);
    if (rc == DB_OK) rc = stmt.TextColumn(row.isCa, sizeof row.isCa);
    if (rc == DB_OK) rc = stmt.TextColumn(row.thumb, sizeof row.thumb);
    if (rc == DB_OK) rc = stmt.IntColumn(&row.length);
    if (rc == DB_OK && keyed) rc = stmt.TextColumn(row.filedKey, sizeof row.filedKey);
    if (rc == DB_OK) rc = DbBindName(stmt, spelling);
    const std::string text =
        "SELECT CERT_TYPE, IS_CA, M.CERT_THUMB, ENCODE_CERT_LENGTH" +
        std::string(keyed ? ", K.KEY_HASH FROM %s M LEFT JOIN %s K ON K.CERT_THUMB = M.CERT_THUMB" : " FROM %s M") +
        " WHERE SUB_COUNTRY = ? AND SUB_ORG = ? AND SUB_OUNIT = ? AND SUB_COMMON = ? AND IS_REVOKE = '0'";
    if (rc == DB_OK)
        rc = stmt.Execute(DbStatementText(text.c_str(), {DbTableName(conn, "MYCERT"), DbTableName(conn, kCertKeyTable)}));
    while (rc == DB_OK) {
        rc = stmt.Fetch();
        if (rc != DB_OK) break;
        Candidate c{};
        std::memcpy(c.certType, row.certType, sizeof c.certType);
        std::memcpy(c.isCa, row.isCa, sizeof c.isCa);
        std::memcpy(c.thumb, row.thumb, sizeof c.thumb);
        c.length = row.length;
        std::memcpy(c.filedKey, row.filedKey, sizeof c.filedKey);
        out.push_back(std::move(c));
    }
    return rc == DB_E_NO_ROW ? DB_OK : rc;
}

// The candidate verifiers: the non-revoked stored certificates whose subject is the list's issuer
// to the store, in any spelling (the whole names are compared once decoded). DB_OK (possibly
// none), DB_E_NO_STMT or DB_E_ODBC.
int ReadCandidates(const DNAME& subject, std::vector<Candidate>& out, DB_CONN* conn) {
    std::vector<DNAME> spellings;
    int rc = DbNameSpellings(conn, "DB_GetValidCaCertByNameInit", "MYCERT", "SUB", "IS_REVOKE = '0'", &subject,
                             spellings);
    for (size_t i = 0; rc == DB_OK && i < spellings.size(); ++i) rc = ReadSpelledCandidates(spellings[i], out, conn);
    return rc;
}

void LogPassedOver(const char* why, const Candidate& candidate) {
    std::string line = why;
    line.append(candidate.thumb, QLK_HEX_THUMB_SIZE - 1);
    LogMessage(DebugLevel(), line.c_str(), kImportLabel, LogPath());
}

// Reads the candidate's stored encoding at its own stored length and decodes it: false, logged,
// when either fails, and the candidate is passed over. A damaged length beyond the encoding is
// one the read does not fill (its buffer no longer than StoredReadSize): passed over all the same.
// Each read is logged above level 2.
bool ReadCandidate(Candidate& candidate, DB_CONN* conn) {
    // Above level 2 each candidate read is logged, as each signature check is.
    if (DebugLevel() > 2) WriteLog(LogPath(), "%s >> Candidate signer read, thumb %s\n", kImportLabel, candidate.thumb);
    const int32_t size = StoredReadSize(candidate.length);
    int32_t length = 0;
    bool read = size > 0;
    if (read) {
        candidate.encoding.reset(new (std::nothrow) uint8_t[size_t(size)]);
        read = candidate.encoding &&
               DB_GetCertEncodingByCertThumb(candidate.thumb, candidate.encoding.get(), size, &length, conn) == DB_OK &&
               length == candidate.length;
    }
    if (read) {
        candidate.cert = std::make_unique<Certificate>(-1, 0);
        EXCEPTION_HANDLE failure;
        read = DecodeDer(*candidate.cert, candidate.encoding.get(), length, failure);
        if (!read)
            LogCodecError(DebugLevel(), "Decode Signed Certificate", failure.Message(), failure.Object(), kImportLabel,
                          LogPath());
    }
    if (!read) {
        candidate.cert.reset();
        candidate.encoding.reset();
        LogPassedOver("A candidate signer that cannot be read is passed over, thumb ", candidate);
    }
    return read;
}

// Whether a candidate may sign lists: with a key usage, when it has cRLSign (a CA or a separate
// list signer); without one, when it is a CA. A certificate with a critical extension the store
// does not process may sign none.
bool MaySignLists(const Candidate& candidate) {
    const TBSCertificate& tbs = candidate.cert->tbs;
    if (CheckCriticalExtensions(tbs, kImportLabel) != 0) return false;
    int critical = 0;
    uint8_t usage = 0;
    if (tbs.GetKeyUsage(&critical, &usage)) return (usage & kCrlSign) != 0;
    return candidate.isCa[0] == '1';
}

// Whether the candidate's key verifies the list; a key that does not decode verifies none.
bool VerifiesList(CRYPTO_CONTEXT* ctx, const CertificateList& crl, const Candidate& candidate) {
    // The key's magnitudes as they are; VerifyMessage refuses lengths the key record cannot hold.
    RSAPublicKey key(-1, 0);
    EXCEPTION_HANDLE failure;
    const ASN_BSTR& bits = candidate.cert->tbs.subjectPublicKeyInfo.subjectPublicKey;
    if (!DecodeDer(key, bits.ValueData(), bits.ValueLength(), failure)) {
        LogCodecError(DebugLevel(), "Decode Signed Certificate", failure.Message(), failure.Object(), kImportLabel,
                      LogPath());
        return false;
    }
    return VerifyMessage(ctx, crl, key.modulus.MagnitudeData(), key.modulus.MagnitudeLength(),
                         key.publicExponent.MagnitudeData(), key.publicExponent.MagnitudeLength(),
                         VerifyLog{DebugLevel(), LogPath(), kImportLabel}) == VM_OK;
}

// How the store keeps a list's entries: whether CRLENTRY has its key column, and whether the store
// has the table CRLENTRYANCHOR (asked of the catalog at each import).
struct EntryKeeping {
    bool column = false, anchors = false;
    bool Anchored() const { return column && anchors; }
};
int ReadEntryKeeping(DB_CONN* conn, EntryKeeping* keeping) {
    if (int rc = DbTableHasColumn(conn, "CRLENTRY", kEntryKeyColumn, &keeping->column)) return rc;
    return DbHasEntryAnchors(conn, &keeping->anchors);
}

// Whether ListScope needs candidate c read to decide for the signer: where entries are bound by
// their anchors and the signer is a CA, only the anchors of the candidates of the signer's key
// count, so a candidate CERTKEY files under another key is not read; otherwise every one is.
bool ScopeReads(const EntryKeeping& keeping, const Candidate& signer, const Candidate& c) {
    return !keeping.Anchored() || signer.isCa[0] != '1' || !c.filedKey[0] || signer.key == c.filedKey;
}

// The certificates the list of the verifying candidate v is for, into *scope: with its key, every
// certificate of the name that is a CA is one CA, and v speaks for its own key when it is a CA and
// for the CAs of the name whose anchors its own anchors act for (RootLineage::ActsFor). Where the
// store keeps entries' anchors, its entries are bound by its signings: the anchors of the stored
// certificates of its key and its key (db_crl_scope.h), which decide at each walk for every
// certificate, whenever its CA was stored. *allowed false (logged) when it speaks for no CA, or,
// while CAs of anchors it does not act for bear the name, when the store cannot keep the anchors.
// DB_OK or a database code.
int ListScope(const std::vector<Candidate>& candidates, size_t v, RootLineage& lineage, const EntryKeeping& keeping,
              CrlEntryScope* scope, bool* allowed) {
    const Candidate& signer = candidates[v];
    *allowed = false;
    *scope = CrlEntryScope();
    std::set<std::string> signerAnchors;
    for (const Candidate& c : candidates)
        if (c.cert && c.key == signer.key && !c.anchor.empty()) signerAnchors.insert(c.anchor);
    std::set<std::string> keys;
    if (signer.isCa[0] == '1') keys.insert(signer.key);
    for (const Candidate& c : candidates) {
        if (!c.cert || c.isCa[0] != '1' || keys.count(c.key) || c.anchor.empty()) continue;
        for (const std::string& a : signerAnchors) {
            bool acts = false;
            if (int rc = lineage.ActsFor(a, c.anchor, &acts)) return rc;
            if (!acts) continue;
            keys.insert(c.key);
            break;
        }
    }
    if (keys.empty()) {
        LogPassedOver("The CRL is signed by a certificate not anchored where a CA of its issuer is, thumb ", signer);
        return DB_OK;
    }
    if (keeping.Anchored()) {
        scope->anchored = true;
        for (const std::string& a : signerAnchors) scope->signings.push_back({a, signer.key});
        if (signerAnchors.empty()) scope->signings.push_back({std::string(), signer.key});
        *allowed = true;
        return DB_OK;
    }
    // Unbound, the entries count for every CA of the name, which only while no other bears it is no
    // other hierarchy's.
    const bool othersBearTheName = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) {
        return c.cert && c.isCa[0] == '1' && !keys.count(c.key);
    });
    if (othersBearTheName) {
        LogPassedOver(keeping.column ? "CAs of other anchors bear the CRL's issuer name, and the store has no table "
                                       "CRLENTRYANCHOR to keep its entries apart (create it), thumb "
                                     : "CAs of other anchors bear the CRL's issuer name, and CRLENTRY has no "
                                       "ISS_PK_THUMB column to keep its entries apart (add it), thumb ",
                      signer);
        return DB_OK;
    }
    *allowed = true;
    return DB_OK;
}

// Reads the candidate (ReadCandidate) and, when its subject is the list's issuer compared whole,
// its key and anchor; false when it is passed over. *rc: a database failure.
bool ReadCandidateFacts(CRYPTO_CONTEXT* ctx, const std::string& issuer, Candidate& c, RootLineage& lineage, int* rc,
                        DB_CONN* conn) {
    *rc = DB_OK;
    if (c.read) return c.cert != nullptr;
    c.read = true;
    if (!ReadCandidate(c, conn)) return false;
    unsigned char key[QLK_THUMB_LENGTH];
    if (c.cert->tbs.subject.MatchKey() != issuer || SubjectKeyHash(ctx, c.cert->tbs, key) != 0) {
        c.cert.reset();
        return false;
    }
    c.key = ThumbText(key);
    std::string anchor;
    *rc = DB_GetAnchorThumb(c.thumb, &anchor, conn);
    if (*rc == DB_OK && !anchor.empty()) *rc = lineage.Anchor(anchor, &c.anchor);
    return *rc == DB_OK;
}

// The candidate that verifies the list, may sign lists and speaks for a CA of the name
// (ListScope, whose scope lands in *scope): its index, or -1 with *result
// QLK_E_CRL_SIGNER_NOT_ALLOWED when only candidates that may not sign lists, or that speak for
// none, verify it, else QLK_E_CRL_SIGNATURE; QLK_E_NO_CRL_ISSUER when no candidate's subject is
// the list's issuer compared whole; QLK_E_DB. A candidate that cannot be read is passed over.
// Each key's signature is tried once: a candidate of a key that did not verify the list, as
// CERTKEY files it, is passed over unread; the others are read as they are tried, and before
// ListScope those it needs (ScopeReads).
int FindVerifier(CRYPTO_CONTEXT* ctx, const CertificateList& crl, std::vector<Candidate>& candidates,
                 CrlEntryScope* scope, int* result, DB_CONN* conn) {
    const std::string issuer = crl.tbs.issuer.MatchKey();
    RootLineage lineage(ctx, conn);
    auto read = [&](Candidate& c) {
        int rc = DB_OK;
        const bool ok = ReadCandidateFacts(ctx, issuer, c, lineage, &rc, conn);
        if (rc != DB_OK) *result = QLK_E_DB;
        return ok;
    };
    std::set<std::string> failed;  // keys that did not verify the list
    EntryKeeping keeping;
    bool keepingRead = false;
    *result = QLK_E_NO_CRL_ISSUER;
    for (size_t i = 0; i < candidates.size(); ++i) {
        Candidate& c = candidates[i];
        if (c.filedKey[0] && failed.count(c.filedKey)) continue;
        if (!read(c)) {
            if (*result == QLK_E_DB) return -1;
            continue;
        }
        if (*result == QLK_E_NO_CRL_ISSUER) *result = QLK_E_CRL_SIGNATURE;
        if (failed.count(c.key)) continue;
        if (!VerifiesList(ctx, crl, c)) {
            failed.insert(c.key);
            continue;
        }
        *result = QLK_E_CRL_SIGNER_NOT_ALLOWED;
        if (!MaySignLists(c)) {
            LogPassedOver("The CRL is signed by a certificate that may not sign CRLs, thumb ", c);
            continue;
        }
        if (!keepingRead && ReadEntryKeeping(conn, &keeping) != DB_OK) {
            *result = QLK_E_DB;
            return -1;
        }
        keepingRead = true;
        const int before = *result;
        for (Candidate& other : candidates)
            if (ScopeReads(keeping, c, other) && !read(other) && *result == QLK_E_DB) return -1;
        *result = before;
        bool allowed = false;
        if (ListScope(candidates, i, lineage, keeping, scope, &allowed) != DB_OK) {
            *result = QLK_E_DB;
            return -1;
        }
        if (!allowed) continue;
        *result = QLK_OK;
        return int(i);
    }
    if (*result == QLK_E_NO_CRL_ISSUER)
        LogMessage(DebugLevel(), kNoDataWithName, "DB_GetValidCaCertByNameInit", LogPath());
    return -1;
}

int ImportCrl(CRYPTO_CONTEXT* ctx, const unsigned char* der, int length, int markKeys, DB_CONN* conn) {
    InitDebugLevel();
    CertificateList crl(-1, 0);
    EXCEPTION_HANDLE failure;
    if (!der || length <= 0 || !DecodeDer(crl, der, length, failure)) {
        LogCodecError(DebugLevel(), "Decode CRL", failure.Message(), failure.Object(), kImportLabel, LogPath());
        return QLK_E_CRL_DECODE;
    }
    CRL_INFO info{};
    if (!FillDName(crl.tbs.issuer, info.Issuer)) {
        LogFailure(DebugLevel(), "Get CRL Issuer DName", kImportLabel, LogPath());
        return QLK_E_CRL_DECODE;
    }
    if (HasUnprocessedCriticalExtension(crl.tbs)) return QLK_E_CRL_CRITICAL_EXTENSION;

    // A writer files the keys of certificates others stored meanwhile (best effort).
    DbFilePendingCertKeys(conn);
    std::vector<Candidate> candidates;
    if (ReadCandidates(info.Issuer, candidates, conn) != DB_OK) return QLK_E_DB;
    if (candidates.empty()) {
        LogMessage(DebugLevel(), kNoDataWithName, "DB_GetValidCaCertByNameInit", LogPath());
        return QLK_E_NO_CRL_ISSUER;
    }
    int result = QLK_OK;
    CrlEntryScope scope;
    int verifier = FindVerifier(ctx, crl, candidates, &scope, &result, conn);
    if (result == QLK_E_CRL_SIGNATURE)
        LogMessage(DebugLevel(), "No stored certificate verifies the CRL", kImportLabel, LogPath());
    if (verifier < 0) return result;

    CRL_ENTRY_ELEMENT* entries = nullptr;
    if (PrepareCrlInfo(ctx, crl.tbs, &info, &entries, crl.toBeSigned.ValueData(), crl.toBeSigned.ValueLength()) !=
        QLK_OK)
        return QLK_E_CRL_DECODE;
    struct ListGuard {
        CRL_ENTRY_ELEMENT* first;
        ~ListGuard() { FreeCrlEntryList(first); }
    } guard{entries};
    std::memcpy(info.ScerThumb, candidates[size_t(verifier)].thumb, sizeof info.ScerThumb);
    info.EncodedCrlLength = length;
    char scerType = candidates[size_t(verifier)].certType[0] == '7' ? '1' : '2';

    // The list marks the stored certificates its entries count for, each by its own path.
    RootLineage lineage(ctx, conn);
    EntryFacts listed;
    listed.found = listed.anchored = true;
    listed.signings = scope.signings;
    if (scope.anchored)
        scope.reaches = [&](const std::string& thumb, bool* reached) {
            return StoredCertificateRevokedBy(ctx, thumb.c_str(), listed, lineage, reached, conn);
        };

    // The row and its entries stand or fall together.
    DbTransaction transaction(conn, kImportLabel);
    if (!transaction.started()) return QLK_E_DB;
    if (DB_WriteCRL(scerType, info, der, length, conn) != DB_OK) return QLK_E_DB;
    if (DB_WriteCrlEntries(info.CrlCount, info.Issuer, entries, markKeys, conn, scope) != DB_OK) return QLK_E_DB;
    return transaction.Commit() == DB_OK ? QLK_OK : QLK_E_DB;
}

}  // namespace

int PrepareCrlInfo(CRYPTO_CONTEXT* ctx, TBSCertList& tbs, CRL_INFO* info, CRL_ENTRY_ELEMENT** list,
                   const uint8_t* received, int32_t n) {
    static const char* const label = "PrepareCrlInfo";
    *list = nullptr;
    if (!FillDName(tbs.issuer, info->Issuer)) {
        LogFailure(DebugLevel(), "Get CRL Issuer DName", label, LogPath());
        return QLK_E_CRL_DECODE;
    }
    int critical = 0;
    ASN_INT number(-1, 0);
    // The whole number in decimal, as serials are kept (RFC 5280 allows 20 octets).
    if (!tbs.GetCrlNumber(&critical, number) || !FormatSerialText(number, info->CrlNumber)) {
        LogFailure(DebugLevel(), "Get CRL Serial Number", label, LogPath());
        return QLK_E_CRL_DECODE;
    }
    if (tbs.thisUpdate.TimeText(info->ThisUpdate, sizeof info->ThisUpdate) != 0 ||
        tbs.nextUpdate.TimeText(info->NextUpdate, sizeof info->NextUpdate) != 0) {
        LogFailure(DebugLevel(), "Get CRL Update Time", label, LogPath());
        return QLK_E_CRL_DECODE;
    }
    int32_t count = 0;
    tbs.RevokedCount(&count);
    info->CrlCount = count;

    std::vector<uint8_t> encoded;
    if (!IsWrittenBackAsReceived(received, n)) {
        EXCEPTION_HANDLE failure;
        if (!EncodeDer(tbs, encoded, failure)) {
            LogCodecError(DebugLevel(), "Decode Unsigned CRL", failure.Message(), failure.Object(), label, LogPath());
            return QLK_E_CRL_DECODE;
        }
        received = encoded.data();
        n = int32_t(encoded.size());
    }
    uint8_t digest[CRYPTO_SHA_LENGTH];
    if (int rc = CRYPTO_HashSha(ctx, received, int(n), digest)) {
        LogFailureCode(DebugLevel(), "CRYPTO_HashSha", rc, label, LogPath());
        return QLK_E_CRL_DECODE;
    }
    std::string thumb = HexText(digest, CRYPTO_SHA_LENGTH);
    std::memcpy(info->Thumb, thumb.c_str(), thumb.size() + 1);
    if (count == 0) return QLK_OK;
    if (FormCrlEntryList(tbs, count, list) != QLK_OK) return QLK_E_CRL_DECODE;
    int32_t kept = 0;
    for (const CRL_ENTRY_ELEMENT* e = *list; e; e = e->Next) ++kept;
    info->CrlCount = kept;
    return QLK_OK;
}

int FormCrlEntryList(const TBSCertList& tbs, int32_t count, CRL_ENTRY_ELEMENT** list) {
    *list = nullptr;
    if (count <= 0) return QLK_OK;
    // The elements share one block, which FreeCrlEntryList releases through the first of them.
    auto* block = new (std::nothrow) CRL_ENTRY_ELEMENT[size_t(count)]();
    if (!block) {
        LogAllocFailure(DebugLevel(), "One CRL Entry element", int(sizeof(CRL_ENTRY_ELEMENT)), kImportLabel,
                        LogPath());
        return QLK_E_MEMORY;
    }
    const int zoneHours = ZoneHours();
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        char line[128];
        const ASN_INT* serial = nullptr;
        char revocationTime[QLK_TIME_SIZE] = "";
        if (!tbs.GetRevoked(i, &serial, revocationTime, zoneHours)) {
            std::snprintf(line, sizeof line, "One CRL Entry element missing (entry %ld of %ld)", long(i + 1),
                          long(count));
            LogMessage(DebugLevel(), line, kImportLabel, LogPath());
            delete[] block;
            return QLK_E_CRL_DECODE;
        }
        // No certificate with such a serial can be stored, so its entry revokes nothing here.
        CRL_ENTRY_ELEMENT& e = block[kept];
        if (!FormatSerialText(*serial, e.SerialNumber)) {
            std::snprintf(line, sizeof line, "One CRL Entry element skipped (entry %ld of %ld): %s", long(i + 1),
                          long(count), kSerialTooLong);
            LogMessage(DebugLevel(), line, kImportLabel, LogPath());
            e = CRL_ENTRY_ELEMENT{};
            continue;
        }
        std::memcpy(e.RevocationTime, revocationTime, sizeof revocationTime);
        if (kept > 0) block[kept - 1].Next = &e;
        ++kept;
    }
    if (kept == 0) {
        delete[] block;
        return QLK_OK;
    }
    *list = block;
    return QLK_OK;
}

void FreeCrlEntryList(CRL_ENTRY_ELEMENT* first) { delete[] first; }

bool HasUnprocessedCriticalExtension(const TBSCertList& tbs) {
    char line[192];
    if (const Extension* e = tbs.crlExtensions.FirstCriticalOutside(kProcessedListExtensions,
                                                                    std::size(kProcessedListExtensions))) {
        std::snprintf(line, sizeof line, "CRL refused, critical extension %.100s not processed", e->extnID.ValueText());
        LogMessage(DebugLevel(), line, kImportLabel, LogPath());
        return true;
    }
    for (uint32_t i = 0; i < tbs.revokedCertificates.ComponentCount(); ++i) {
        const Extension* e = tbs.revokedCertificates.Element(i)->crlEntryExtensions.FirstCriticalOutside(nullptr, 0);
        if (!e) continue;
        std::snprintf(line, sizeof line, "CRL refused, critical extension %.100s of entry %lu not processed",
                      e->extnID.ValueText(), static_cast<unsigned long>(i + 1));
        LogMessage(DebugLevel(), line, kImportLabel, LogPath());
        return true;
    }
    return false;
}

extern "C" int Qlk_VerifyAndAddCRL(CRYPTO_CONTEXT* ctx, const unsigned char* der, int length, int markKeys,
                                   DB_CONN* conn) {
    return RunExport(kImportLabel, QLK_E_CRL_DECODE, [&] { return ImportCrl(ctx, der, length, markKeys, conn); });
}
