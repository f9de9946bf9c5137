// The signed wrappers: SEQUENCE { to-be-signed part ANY, signature AlgorithmIdentifier,
// signature BIT STRING }, with the to-be-signed octets kept as received and, in SignedObject,
// decoded into a member.
#pragma once
#include <cstdint>

#include "keystore/asn1/asn_any.h"
#include "keystore/asn1/asn_constructed.h"
#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_primitive.h"
#include "keystore/x509/x509_algorithm.h"
#include "keystore/x509/x509_certificate.h"
#include "keystore/x509/x509_crl.h"

// The three components alone: the to-be-signed octets are kept as received and not decoded,
// which is all a signature check needs.
class SignedEnvelope : public ASN_SEQUENCE {
public:
    SignedEnvelope(int32_t tag, uint8_t options) : ASN_SEQUENCE(tag, options) {
        AddComponent(&toBeSigned);
        AddComponent(&signatureAlgorithm);
        AddComponent(&signatureValue);
    }

    ASN_ANY toBeSigned{-1, 0};
    AlgorithmIdentifier signatureAlgorithm{-1, 0};
    ASN_BSTR signatureValue{-1, 0};
};

template <class Tbs>
class SignedObject : public SignedEnvelope {
public:
    SignedObject(int32_t tag, uint8_t options) : SignedEnvelope(tag, options) {}
    // Decodes the three components, then the kept to-be-signed octets into tbs with a context of
    // their own; a failure there is thrown unchanged.
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override {
        int32_t consumed = SignedEnvelope::DecodeContent(ctx, length);
        ASN_CONTEXT inner;
        inner.Rewind();
        inner.AttachInput(toBeSigned.ValueData(), toBeSigned.ValueLength());
        tbs.Decode(inner, toBeSigned.ValueLength());
        return consumed;
    }

    Tbs tbs{-1, 0};
};

using Certificate = SignedObject<TBSCertificate>;
using CertificateList = SignedObject<TBSCertList>;
