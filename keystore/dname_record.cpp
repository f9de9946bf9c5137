// Names into DNAME records.
#include "keystore/dname_record.h"

#include <cstring>
#include <string>

#include "keystore/x509/x509_name.h"

// A lead octet from 0x81 to 0xFE with an octet after it counts as one two-byte character, and a
// lead in the last place counts alone. With size 4 and text A, a two-byte character, B (length 4),
// kept goes to 1, then 3, and B would make 4 > 3, so three octets are copied and false is
// returned. size must be at least 1, as out[kept] is always written.
bool CopyCutAtCharacter(const char* text, int32_t length, char* out, int32_t size) {
    int32_t kept = 0;
    while (kept < length) {
        unsigned char lead = static_cast<unsigned char>(text[kept]);
        int32_t step = (lead >= 0x81 && lead <= 0xFE && kept + 1 < length) ? 2 : 1;
        if (kept + step > size - 1) break;
        kept += step;
    }
    std::memcpy(out, text, size_t(kept));
    out[kept] = 0;
    return kept == length;
}

bool FillDName(const Name& name, DNAME& out) {
    NameFields fields;
    name.GetFields(fields);
    struct {
        char* out;
        int32_t size;
    } targets[] = {{out.Country, QLK_COUNTRY_SIZE},
                   {out.Org, QLK_NAME_PART_SIZE},
                   {out.OrgUnit, QLK_NAME_PART_SIZE},
                   {out.Common, QLK_NAME_PART_SIZE}};
    bool whole = true;
    // Every field is copied even after one is cut, so a false result still leaves all four fields
    // filled.
    for (int i = 0; i < 4; ++i) {
        const char* text = fields.text[i] ? fields.text[i] : "";
        if (!CopyCutAtCharacter(text, fields.length[i], targets[i].out, targets[i].size)) whole = false;
    }
    return whole;
}

namespace {

// Reads up to the first NUL or the field's width, whichever comes first, so a field filled to its
// width is still bounded.
std::string FoldedField(const char* field, size_t size) { return FoldedPrintable(field, strnlen(field, size)); }

}  // namespace

bool SameDName(const DNAME& a, const DNAME& b) {
    return FoldedField(a.Country, sizeof a.Country) == FoldedField(b.Country, sizeof b.Country) &&
           FoldedField(a.Org, sizeof a.Org) == FoldedField(b.Org, sizeof b.Org) &&
           FoldedField(a.OrgUnit, sizeof a.OrgUnit) == FoldedField(b.OrgUnit, sizeof b.OrgUnit) &&
           FoldedField(a.Common, sizeof a.Common) == FoldedField(b.Common, sizeof b.Common);
}
