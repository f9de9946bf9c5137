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
