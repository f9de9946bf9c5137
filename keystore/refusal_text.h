// Why the store refuses a certificate or revocation list that does not decode: the component the
// codec's object path names, and, where the failure lies in a part the store keeps in one form
// only, what the store takes there.
#pragma once
#include <string>

#include "keystore/asn1/exception_handle.h"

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
