// ASN_TYPE, the root of every codec type: options and state bits, tag and length writers, the
// encode and decode procedures all types share, and the failures they throw.
#pragma once
#include <cstdint>
#include <cstdio>

#include "keystore/asn1/asn_context.h"

// Options of a component, given to every constructor with the context tag number (-1 for none).
// Bits 0xC0 hold the context tag's class XOR 0x80 (0x00 context-specific, 0x40 private, 0x80
// universal, 0xC0 application); 0x20 marks the constructed form.
enum : uint8_t {
    ASN_OPT_DEFAULT = 0x01,
    ASN_OPT_OPTIONAL = 0x08,
    ASN_OPT_IMPLICIT = 0x10,
    ASN_OPT_CONSTRUCTED = 0x20,
    ASN_OPT_PRIVATE = 0x40,
    ASN_OPT_UNIVERSAL = 0x80,
    ASN_OPT_APPLICATION = 0xC0,
};

// State bits kept beside the options in an object's flags.
enum : uint32_t {
    ASN_ST_ELEMENT = 0x02,    // a SEQUENCE OF element being tried; its absence ends the list
    ASN_ST_SET = 0x04,        // a value has been set
    ASN_ST_PRESENT = 0x100,   // the object takes part in the encoding, or was decoded (cleared
                              // again for a value equal to its default, which is left out)
    ASN_ST_DEFERRED = 0x200,  // a missing mandatory value is not yet an error
    ASN_ST_MISSING = 0x400,   // a mandatory value inside is missing; its path is saved
    ASN_ST_LIST = 0x1000,     // a SEQUENCE OF, whose element count is checked
    ASN_ST_RECEIVED = 0x2000, // an INTEGER value holds its octets as decoded (two's complement)
};

// Universal tag numbers.
enum : int32_t {
    ASN_TAG_BOOLEAN = 1, ASN_TAG_INTEGER = 2, ASN_TAG_BIT_STRING = 3, ASN_TAG_OCTET_STRING = 4,
    ASN_TAG_NULL = 5, ASN_TAG_OID = 6, ASN_TAG_SEQUENCE = 16, ASN_TAG_SET = 17,
    ASN_TAG_PRINTABLE = 19, ASN_TAG_IA5 = 22, ASN_TAG_UTCTIME = 23, ASN_TAG_GENERALIZEDTIME = 24,
    ASN_TAG_VISIBLE = 26, ASN_TAG_BMP = 30,
};

// Octets of the identifier field for tag number n.
int32_t TagLength(int32_t n);
// Octets of the length field for a definite length.
int32_t LengthOfLength(int32_t length);
// Appends identifier octets (class and form byte, number) and a definite length field.
void WriteTag(ASN_CONTEXT& ctx, uint8_t classForm, int32_t number);
void WriteLength(ASN_CONTEXT& ctx, int32_t length);
// The identifier octets as upper-case hexadecimal ("A0", "0202"); out holds at least 16 chars.
void TagText(uint8_t classForm, int32_t number, char* out, size_t size);
void TagText(const ASN_TAG& tag, char* out, size_t size);

class ASN_TYPE {
public:
    ASN_TYPE(int32_t tag, uint8_t options, int32_t universal, uint8_t universalClass, const char* dumpName);
    virtual ~ASN_TYPE() = default;
    ASN_TYPE(const ASN_TYPE&) = delete;
    ASN_TYPE& operator=(const ASN_TYPE&) = delete;

    // Number of content octets; sets ASN_ST_PRESENT when the object takes part. Throws -207 for
    // a missing mandatory value and -218 for a value outside its constraint.
    virtual int32_t ContentLength(ASN_CONTEXT& ctx) = 0;
    // Appends the content octets.
    virtual void EncodeContent(ASN_CONTEXT& ctx) {}
    // Sets the tag, options and universal fields again as the constructor does.
    virtual void Init(int32_t tag, uint8_t options, int32_t universal, uint8_t universalClass);
    // Appends the whole TLV when the object takes part (after EncodedLength).
    virtual void Encode(ASN_CONTEXT& ctx);
    // Forgets the cached length and the deferred and missing marks; the value stays.
    virtual void Reset();
    // Octets of the whole TLV, cached until Reset; 0 when the object is left out.
    virtual int32_t EncodedLength(ASN_CONTEXT& ctx);
    // 1 when a value is set.
    virtual int IsPresent() { return (flags_ & ASN_ST_SET) ? 1 : 0; }
    virtual void SetDefault() {}
    // 1 when the value meets the type's constraint.
    virtual int CheckValue() { return 1; }
    // Writes the object as indented text to file (a debugging aid). Returns 1, 0 when the file
    // cannot be opened.
    virtual int Dump(ASN_CONTEXT& ctx, const char* file) = 0;
    // Reads one TLV of at most size octets (size -1: no limit, -2: the limit of the explicit
    // tag's length). Returns the octets consumed, 0 when an optional object is absent. Throws
    // EXCEPTION_HANDLE on malformed input.
    virtual int32_t Decode(ASN_CONTEXT& ctx, int32_t size);
    // 1 when the next input tag belongs to this object (the tag is not consumed).
    virtual int DecodeTag(ASN_CONTEXT& ctx);
    // Reads length content octets (-1: indefinite); returns the octets consumed.
    virtual int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) = 0;

    // Copies the value, constraints and the set, element and list state of another object of the
    // same type (deep for structures); used by the element factories of SEQUENCE OF.
    virtual void CopyValueFrom(const ASN_TYPE& other);

    uint32_t Flags() const { return flags_; }
    void AddFlags(uint32_t bits) { flags_ |= bits; }
    bool IsOptional() const { return (flags_ & ASN_OPT_OPTIONAL) != 0; }
    bool HasDefault() const { return (flags_ & ASN_OPT_DEFAULT) != 0; }
    bool IsImplicit() const { return (flags_ & ASN_OPT_IMPLICIT) != 0; }
    int32_t ContextTag() const { return tagNumber_; }
    int32_t UniversalNumber() const { return universalNumber_; }
    const char* DumpName() const { return dumpName_; }
    void SetDumpName(const char* name);
    // The identifier octet of the context tag: real class bits and the form bit.
    uint8_t ContextClassForm() const { return uint8_t(((flags_ & 0xC0) ^ 0x80) | (flags_ & 0x20)); }

protected:
    [[noreturn]] void ThrowTagMissing(ASN_CONTEXT& ctx, uint8_t classForm, int32_t number);
    [[noreturn]] void ThrowTagMismatch(ASN_CONTEXT& ctx, uint8_t classForm, int32_t number);
    [[noreturn]] void ThrowUpperBlock(ASN_CONTEXT& ctx, int64_t upper, int64_t mine);
    // Leaves through PopPath with a result.
    static int32_t Leave(ASN_CONTEXT& ctx, int32_t result) { ctx.PopPath(); return result; }
    // Reads the context tag's header (explicit tags; CHOICE). Returns false when an optional
    // object is absent (nothing consumed). On success headerOctets and length hold the header's
    // size and its length field; size is narrowed to that length.
    bool ReadExplicitHeader(ASN_CONTEXT& ctx, int32_t& size, int32_t& headerOctets, int32_t& length,
                            bool overrunIsUpperBlock);
    // Consumes an end-of-contents pair after indefinite content; returns its octets (0 or 2).
    static int32_t ReadEndOfContents(ASN_CONTEXT& ctx);
    // Writes indentation, the dump name and " : " to an open dump file.
    void DumpHead(ASN_CONTEXT& ctx, FILE* out) const;
    // Opens the dump file (anew when the context's depth is 0, resetting the context's paths when
    // resetContext is set) and enters the object; returns NULL when it cannot be opened.
    FILE* DumpOpen(ASN_CONTEXT& ctx, const char* file, bool resetContext);
    // Writes "Value not Set" with the optional marker.
    void DumpUnset(FILE* out) const;

    uint32_t flags_;
    uint8_t universalClass_;
    int32_t cachedLength_ = -1;
    int32_t tagNumber_;
    int32_t universalNumber_;
    char dumpName_[10];
};
