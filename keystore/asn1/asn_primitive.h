// ASN_PRIMITIVE and the simple primitive types: BOOLEAN, INTEGER, NULL, BIT STRING, OCTET STRING.
#pragma once
#include <cstdint>
#include <cstdio>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_type.h"

// A primitive type: a size or value constraint (minimum -1 for none, maximum -1 meaning exactly
// the minimum) and the value octets, always followed by a zero octet.
class ASN_PRIMITIVE : public ASN_TYPE {
public:
    ASN_PRIMITIVE(int32_t tag, uint8_t options, int32_t universal, const char* dumpName, int32_t minimum = -1,
                  int32_t maximum = -1);

    int32_t ContentLength(ASN_CONTEXT& ctx) override;
    void EncodeContent(ASN_CONTEXT& ctx) override;
    int Dump(ASN_CONTEXT& ctx, const char* file) override;
    // Reads the content into the value, marks it set and checks the constraint (-218).
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;
    void CopyValueFrom(const ASN_TYPE& other) override;

    // Value access; each setter marks the value set.
    void SetValueText(const char* text);
    void SetValueBytes(const void* data, int32_t n);
    void AppendValueBytes(const void* data, int32_t n);
    int32_t ValueLength() const { return value_.BufferLength(); }
    // The value octets, zero-terminated; never NULL.
    const uint8_t* ValueData() const;
    const char* ValueText() const { return reinterpret_cast<const char*>(ValueData()); }

protected:
    // The shared rule for a value that may be absent: false when the object is left out (optional,
    // defaulted, or deferred inside an optional structure); throws -207 for a missing mandatory
    // value and -218 for a value outside the constraint.
    bool TakesPart(ASN_CONTEXT& ctx);
    // A value equal to the default is left out: it takes no part in the encoding even when it was
    // decoded (or encoded before) and so marked present. Returns the content length 0.
    int32_t LeftOut();
    // 1 when the value length meets the size constraint.
    int LengthInRange() const;
    // Stores content octets read by DecodeContent and checks them.
    void StoreDecoded(ASN_CONTEXT& ctx, const uint8_t* data, int32_t n);
    // Writes the value-specific part of a dump line (the head is written already).
    virtual void DumpValue(FILE* out);
    // Dumps reset the context when they start a fresh file.
    virtual bool DumpResetsContext() const { return false; }

    int32_t minimum_;
    int32_t maximum_;
    ASN_BUFFER value_;
};

class ASN_BOOL : public ASN_PRIMITIVE {
public:
    ASN_BOOL(int32_t tag, uint8_t options, int defaultValue = 0);
    int32_t ContentLength(ASN_CONTEXT& ctx) override;
    void SetDefault() override;
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;
    void CopyValueFrom(const ASN_TYPE& other) override;
    // 0xFF when flag is non-zero, else 0x00.
    void SetBool(int flag);
    // 1 when a value is set and its octet is non-zero.
    int GetBool() const { return ValueLength() > 0 && ValueData()[0] != 0; }

protected:
    void DumpValue(FILE* out) override;
    bool DumpResetsContext() const override { return true; }

private:
    int32_t default_;
};

// INTEGER values. A value the program sets is a big-endian magnitude and is encoded minimally (a
// 00 octet first when its top bit is set); a decoded value keeps its octets as received, two's
// complement, and is encoded as received until it is set again.
class ASN_INT_BASE : public ASN_PRIMITIVE {
public:
    ASN_INT_BASE(int32_t tag, uint8_t options, uint32_t defaultValue, int32_t minimum, int32_t maximum);
    int32_t ContentLength(ASN_CONTEXT& ctx) override;
    void EncodeContent(ASN_CONTEXT& ctx) override;
    void SetDefault() override;
    int CheckValue() override;
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;
    void CopyValueFrom(const ASN_TYPE& other) override;

    // The minimal big-endian octets of value (0 gives one octet 00).
    void SetInt(uint32_t value);
    // The value of the first four (two) significant octets, signed for a negative decoded value;
    // 0 for an empty value.
    int32_t GetInt32() const;
    int32_t GetInt16() const;
    // The value octets are two's complement as decoded (not a magnitude the program set).
    bool AsReceived() const { return (flags_ & ASN_ST_RECEIVED) != 0; }
    // A decoded value whose first octet has its top bit set.
    bool IsNegative() const { return AsReceived() && ValueLength() > 0 && (ValueData()[0] & 0x80); }
    // The value without a leading 00 sign octet (when it has at least two octets).
    int32_t MagnitudeLength() const;
    const uint8_t* MagnitudeData() const;

protected:
    void DumpValue(FILE* out) override;
    bool DumpResetsContext() const override { return true; }

private:
    int32_t Significant(int limit) const;
    // Where the minimal encoding of a set magnitude starts (leading 00 octets skipped, one kept).
    int32_t MinimalStart() const;
    ASN_BUFFER default_;
};

class ASN_INT : public ASN_INT_BASE {
public:
    ASN_INT(int32_t tag, uint8_t options, uint32_t defaultValue = 0, int32_t minimum = -1, int32_t maximum = -1)
        : ASN_INT_BASE(tag, options, defaultValue, minimum, maximum) {}
};

// NULL always takes part in the encoding, with no content.
class ASN_NULL : public ASN_PRIMITIVE {
public:
    ASN_NULL(int32_t tag, uint8_t options);
    int32_t ContentLength(ASN_CONTEXT& ctx) override;
    void EncodeContent(ASN_CONTEXT& ctx) override {}
    int IsPresent() override { return 1; }
    // Content octets are refused ("Decode error : Length field incorrect", -217).
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;

protected:
    void DumpValue(FILE* out) override;
    bool DumpResetsContext() const override { return true; }
};

// BIT STRING: the unused-bits count and the bit octets (first bit in the top bit).
class ASN_BSTR : public ASN_PRIMITIVE {
public:
    ASN_BSTR(int32_t tag, uint8_t options, int32_t minimum = -1, int32_t maximum = -1);
    int32_t ContentLength(ASN_CONTEXT& ctx) override;
    void EncodeContent(ASN_CONTEXT& ctx) override;
    int CheckValue() override { return LengthInRange(); }
    // Refuses an empty content (-217) and an unused-bits count above 7, or unused bits without
    // octets (-218).
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;
    void CopyValueFrom(const ASN_TYPE& other) override;

    void SetBits(const void* data, int32_t n, uint8_t unusedBits);
    uint8_t UnusedBits() const { return unusedBits_; }
    // The first value octet (0 when empty); the first two as a 16-bit number, first octet high.
    // The unused bits of the last octet carry no value and read as 0.
    uint8_t FirstOctet() const;
    uint16_t FirstTwoOctets() const;

protected:
    void DumpValue(FILE* out) override;
    bool DumpResetsContext() const override { return true; }

private:
    // Value octet i (0 beyond the value), its unused bits cleared when it is the last.
    uint8_t ValueOctet(int32_t i) const;

    uint8_t unusedBits_ = 0;
};

class ASN_OSTR : public ASN_PRIMITIVE {
public:
    ASN_OSTR(int32_t tag, uint8_t options, int32_t minimum = -1, int32_t maximum = -1);
    int CheckValue() override { return LengthInRange(); }

protected:
    void DumpValue(FILE* out) override;
    bool DumpResetsContext() const override { return true; }
};
