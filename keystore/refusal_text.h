// Why the store refuses a certificate or revocation list that does not decode: the component the
// codec's object path names, and, where the failure lies in a part the store keeps in one form
// only, what the store takes there; why a certificate's private extensions do not read; and what
// of an alternative-name text the store could not keep.
#pragma once
#include <string>

#include "keystore/asn1/exception_handle.h"
#include "keystore/x509/x509_extensions.h"

enum class RefusedObject { Certificate, RevocationList };

// "issuer name: a string type other than PrintableString or IA5String", "validity: ...", or for
// a path outside the known components "the component at <path>".
std::string DescribeRefusal(const EXCEPTION_HANDLE& failure, RefusedObject object);

// Level > 0: "%s >> certificate refused, %s (%s)\n" (or "revocation list refused"): where, the
// description and the object path.
void LogRefusal(int level, const EXCEPTION_HANDLE& failure, RefusedObject object, const char* where,
                const char* path);

// Level > 0: "%s >> certificate stream refused, ...\n" (where): the stream is a certificate
// itself (or certificates one after another), where a DER SEQUENCE OF Certificate belongs.
void LogBareCertificate(int level, const char* where, const char* path);

// "subject alternative name: ..." for a certificate type that does not read, "hashed root key
// (2.16.886.3.1.1.7.0): ..." for a root's hashed root key: what was found and what the store takes.
std::string DescribeCertTypeProblem(const ExtensionProblem& problem);
std::string DescribeHashedRootKeyProblem(const ExtensionProblem& problem);

// Level > 0: "%s >> certificate refused, %s\n" (where, the description).
void LogCertificateRefusal(int level, const std::string& description, const char* where, const char* path);

// "alternative name text <n> kept only before its character <unit + 1>, U+<code>, which ..." for
// a text that did not convert whole (TextLoss).
std::string DescribeTextLoss(int text, const TextLoss& loss);
