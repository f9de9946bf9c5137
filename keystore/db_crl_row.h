// A fetched CRL row as texts, its conversion into a CRL_INFO (the one place where values read
// from the CRL table are checked) and the order of an issuer's lists by age.
#pragma once
#include "keystore/qlk_records.h"

// The columns of DB_GetCrlInfo as fetched (each NUL-terminated within its buffer).
struct CrlRowTexts {
    char seq[QLK_SERIAL_SIZE];          // CRL_SEQ
    char thumb[QLK_HEX_THUMB_SIZE];     // THUMB
    char thisUpdate[QLK_TIME_SIZE];
    char nextUpdate[QLK_TIME_SIZE];
    char count[21];                     // CRL_COUNT, decimal
    char scerThumb[QLK_HEX_THUMB_SIZE];
    char length[21];                    // ENCODE_CRL_LEN, decimal
};

// Fills every field of *info but Issuer from row: CrlNumber is CRL_SEQ without its leading '0'
// characters; CrlCount and EncodedCrlLength are the decimal texts, which must be a number from 0
// to 2^31 - 1 (digits only). Returns false, leaving *info unchanged, when either is not.
[[nodiscard]] bool CrlInfoFromRow(const CrlRowTexts& row, CRL_INFO* info);

// The order of two lists of one issuer by age, from their CRL_SEQ texts (decimal CRL numbers of
// any length, compared as numbers: leading '0' characters ignored, an empty one as 0, a '-' after
// them negative; each in a field of QLK_SERIAL_SIZE bytes)
// and then their THIS_UPDATE texts (QLK_TIME_SIZE bytes each): below 0 when list a is older than
// list b, 0 when neither is, above 0 when a is newer. Reads no byte past those fields.
int CompareCrlAge(const char* seqA, const char* thisUpdateA, const char* seqB, const char* thisUpdateB);
