// Whole decodes and encodes: each runs in a fresh context and catches every codec
// failure, which the caller logs under its step title and turns into its result code.
#pragma once
#include <cstdint>
#include <vector>

#include "keystore/asn1/asn_type.h"
#include "keystore/asn1/exception_handle.h"

// Decodes n octets into object. Returns false with failure filled.
[[nodiscard]] bool DecodeDer(ASN_TYPE& object, const uint8_t* data, int32_t n, EXCEPTION_HANDLE& failure);
// DER-encodes object into out. Returns false with failure filled.
[[nodiscard]] bool EncodeDer(ASN_TYPE& object, std::vector<uint8_t>& out, EXCEPTION_HANDLE& failure);

// Whether n octets that decoded into an object are, judged from the octets alone, what EncodeDer
// writes for that object, so that they may stand for its encoding: one element with tags in the
// low form and none of number 0, lengths definite and in their shortest form, the constructed
// form only for SEQUENCE, SET and context tags and never empty, no primitive context tag, every
// BOOLEAN FF, every NULL empty, no object identifier arc starting with an 80 octet. The encoder
// writes the rest as decoded (integers, strings, times and bit strings as received). A BOOLEAN
// FALSE (a DEFAULT the encoder leaves out) and an empty constructed element (an optional one it
// drops) make it false; false only means the octets must be encoded again.
bool IsWrittenBackAsReceived(const uint8_t* data, int32_t n);
