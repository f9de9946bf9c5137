#!/usr/bin/env bash
# Makes a small PKI with openssl in the folder given (created if missing), in the one form the key
# store keeps: RSA with SHA-1, PrintableString names, UTCTime validity, the certificate type in
# the subject alternative name, the authority key identifier by issuer name and serial, and a
# hashed root key on every root. Every certificate is written as <name>.der and <name>.pem.
# With "demo" it makes only what the key store's demo uses: r1, ca1, ca2, user1, user2, crl_ca1.
#
#   r1 -> r2 -> r3       roots, each announcing the next one's key (r3 announces a key no root has)
#   r1 <- ca1 <- ca2 <- ca3 <- leaf     a chain of five (ca* are UCA certificates, leaf a user)
#   ca1 <- user1, user2  two users of ca1; crl_ca1.der (ca1's list) revokes ca2 and user2
#   r1 <- caold <- userold             an intermediate that expired in 2021
#   r1 <- canew <- usernew             an intermediate valid from 2040
#   r2 <- ur2            a user under the newer root
#   loop                 a self-issued user certificate whose authority key identifier names itself
#   loopa <-> loopb      two CA certificates that issued each other (valid signatures)
#   neg1, neg2           users of ca1 with the serials -256 and -65536 (02 02 FF 00, 02 03 FF 00 00)
#   user1 <- byuser      a user certificate used as an issuer
#   r1 <- canosign <- undernosign   a CA whose key usage lacks keyCertSign, and a user under it
#   rnoca                a root whose basic constraints say CA:FALSE
#   r256, ca1 <- user256 a root and a user signed with SHA-256, which the store does not verify
#   crl_ca1_long.der     ca1's next list: -256, a serial of 27 octets and user1
#   ca1 <- as_user, as_nokey, as_nocrlsign, as_nokeyca, as_crlsigner   certificates bearing
#                        ca1's own name with keys of their own: a user (digitalSignature), a user
#                        without key usage, a CA without cRLSign, a CA without key usage and a
#                        list signer (cRLSign, no CA)
#   list_by_<signer>.der a list in ca1's name revoking user1, signed by ca1 or one of those
#   list_<extensions>.der  the same list signed by ca1 with other list or entry extensions
#   r1 <- cap0 <- userp0                        a CA of path length 0 over a user
#   r1 <- cap0 <- cap0sub <- underp0sub         ... and over a CA with a user
#   r1 <- cap0 <- cap0self <- underp0self       ... and over a self-issued CA (cap0's name, a new key)
#   r1 <- cap1 <- cap1sub <- underp1sub         a CA of path length 1 over a CA with a user
#   r1 <- goodca <- goodexact                   a CA named "Good CA" and a user naming it exactly
#   goodca <- goodspaced, goodcased             users naming it "Good     CA" and (also in O and
#                                               OU) in other case; signed with goodca's key
#   goodca <- misnamed   a user naming ca1 as its issuer, signed with goodca's key
#   goodca <- goodsub <- undergoodsub          a CA naming goodca "Good     CA", and its user
#   crl_goodca.der       goodca's list: goodexact, goodspaced, goodcased and goodsub
#   r1 <- cacrit <- subcrit <- undersubcrit    a CA with an unknown critical extension, a CA and
#                                               a user under it
#   ca1 <- usercrit      a user with that extension
#   r1 <- canc <- userout                       a CA whose critical name constraints permit only
#                                               OU=Allowed, and a user outside them
#   ca1 <- as_crit       a list signer in ca1's name with the unknown critical extension
#   r1 <- capad <- underpad                     a CA whose key usage 03 02 07 86 is
#                                               digitalSignature alone (the rest are unused bits)
#   ca1 <- as_pad        a certificate in ca1's name with key usage 03 02 07 82
#   r2crit, r2named, r2old   roots of r2's key (so r1 announces them): with the unknown critical
#                        extension, with the issuer name "Other Root", expired in 2021
#   r2old <- caunderold <- userunderold         a CA under the expired root and its user
#   caold <- cabelowold <- userbelowold         a CA under the expired intermediate and its user
#   ca1 <- signerx       a list signer in ca1's name whose issuer name spells ca1 "CAS";
#                        crl_ca1_signerx.der (ca1's list) revokes it, list_by_signerx.der is signed by it
#   crl_ca1_cased.der    ca1's list naming ca1 "CAS", revoking user1
#   ca1 <- akicased      a user whose authority key identifier names r1 in upper case
#   rx <- evilsigner     a list signer of another root bearing ca1's name; list_by_evilsigner.der
#   fakeca1, fakeca1s    an attacker's certificates of ca1's name and serial under r1's name (not
#                        signed by r1; fakeca1's identifier names serial 0x99, fakeca1s's r1's 01)
#   fakeca1 <- forged    a user whose identifier names ca1, signed with fakeca1's key
#   rk <- underk         an attacker's root and its user
#   r2evil <- userevil, userevil2   a new root of r2's key and name announcing rk's key, and two
#                        users of it
#   crl_r1_self.der, crl_r2_self.der   r1's and r2's lists revoking themselves
#   crl_r1_ca1.der       r1's list revoking ca1
#   ca1 <- bigcased      a user named ca1 in upper case with a 12 000-octet extension
#   rx <- bigtwin        a user of rx named exactly as ca1 with that extension
#   user1 <- cabyuser <- undercabyuser          a CA issued by a user, and its user
#   rx <- caxcased, caxsame   CAs of rx named ca1 in upper case and exactly; r2 <- ca1r2, a CA
#                        named ca1 under r1's successor; crl_<name>.der, each one's list revoking
#                        0x21 (user1)
#   rx <- fakeR1 <- caZ  a CA of rx bearing r1's name, and under it a CA bearing ca1's name and
#                        serial whose thumb sorts before ca1's
#   r1b                  r1 issued again with its own key and name
#   rxb <- ca1x, ca1xe   certificates of ca1's key and name from another root (ca1xe expired)
#   rxb <- caxb <- userxb   a CA of rxb bearing ca1's name, its user and crl_caxb.der
#   ca1x <- userx        a user of ca1's key under its certificate from rxb
#   crl_fakeR1_r1        fakeR1's list naming r1's serial
#   r1 <- caK1 .. caK7   CAs bearing ca1's name, each with a key of its own
#   caKn <- userKn   users of serial 0x7B0n; crl_ca1_k (ca1's, number 1) revokes all seven,
#     crl_ca1_k2 (number 2) all but 0x7B01; crl_caK1_u1 (caK1's) revokes 0x21
#   as_nocrlsign <- userk2   a user of serial 0x77 of ca1's self-issued certificate of another key;
#     crl_ca1_77 (ca1's, number 0x0A) revokes it; crl_ca1_x (number 0x0B) revokes userx
#   rxa                  a root announcing r1's key; rxa <- evilsig8, caxa: a list signer and a
#                        CA bearing ca1's name, with list_evilsig8.der and crl_caxa.der (0x21)
#   ca1 <- eve, dave     users of serial 0x40 and of 20 octets; crl_ca1_4098/4099.der revoke both
#   crl_ca1_n5, _n4, _n7, _big20, _nonum   ca1's lists numbered 2^32+5, 2^32+4, 7, 20 octets, none
set -euo pipefail
out=${1:?usage: make_pki.sh <folder> [demo]}
part=${2:-all}
mkdir -p "$out"
cd "$out"
rm -f index.txt* serial* crlnumber* ./*.pem ./*.der ./*.key ./*.csr

hex() { od -An -v -tx1 | tr -d ' \n' | tr a-f A-F; }
unhex() { printf "$(sed 's/../\\x&/g')"; }
# One DER element of tag (two hex digits) around hex content shorter than 65536 octets.
tlv() {
  local n=$(( ${#2} / 2 ))
  if (( n < 128 )); then printf '%s%02X%s' "$1" "$n" "$2"
  elif (( n < 256 )); then printf '%s81%02X%s' "$1" "$n" "$2"
  else printf '%s82%04X%s' "$1" "$n" "$2"; fi
}
bmp() { tlv 1E "$1"; }
# The alternative name that carries the certificate type: three BMPString texts and the type octet.
alt_name() {
  local strings info other
  strings=$(tlv 30 "$(tlv A0 "$(bmp 738B)")$(tlv A1 "$(bmp 0041)")$(tlv A2 "$(bmp 0042)")")
  info=$(tlv 30 "${strings}$(tlv 03 "00$1")")
  other=$(tlv A0 "$(tlv 06 6086480186F8420101)$(tlv A0 "$info")")
  tlv 30 "$other"
}
# The hashed root key: SHA-1 with its algorithm, a content type and the digest of the next key.
hashed_root_key() {
  tlv 30 "$(tlv 30 "020100$(tlv 30 "$(tlv 06 2B0E03021A)0500")$(tlv 06 6086480186F8420101)$(tlv 04 "$1")")"
}
key_digest() { openssl pkey -in "$1" -pubout -outform DER | openssl dgst -sha1 -binary | hex; }

cat > pki.cnf <<CNF
[req]
distinguished_name = dn
string_mask = default
prompt = no
[dn]
CN = unused
[ca]
default_ca = signer
[signer]
database = index.txt
serial = serial
crlnumber = crlnumber
new_certs_dir = .
default_md = sha1
default_days = 3650
default_crl_days = 30
policy = any
string_mask = default
preserve = yes
unique_subject = no
[any]
countryName = optional
organizationName = optional
organizationalUnitName = optional
commonName = optional
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 02)
[len0_ext]
basicConstraints = critical,CA:TRUE,pathlen:0
keyUsage = critical,keyCertSign,cRLSign
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 02)
[len1_ext]
basicConstraints = critical,CA:TRUE,pathlen:1
keyUsage = critical,keyCertSign,cRLSign
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 02)
[nosign_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,cRLSign
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 02)
[user_ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 40)
[nokey_ext]
basicConstraints = CA:FALSE
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 40)
[nocrlsign_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 02)
[nokeyca_ext]
basicConstraints = critical,CA:TRUE
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 02)
[crlsigner_ext]
basicConstraints = CA:FALSE
keyUsage = critical,cRLSign
authorityKeyIdentifier = issuer:always
2.5.29.17 = DER:$(alt_name 40)
CNF

quiet() { "$@" >/dev/null 2>&1 || { echo "make_pki.sh: failed: $*" >&2; "$@"; exit 1; }; }
subject() { echo "/C=TW/O=Velmora/OU=$1/CN=$2"; }
both() { quiet openssl x509 -in "$1.pem" -outform DER -out "$1.der"; }

# name.cnf: pki.cnf with the extensions root_ext of a root announcing the key digest given, and
# the lines of root_extra: name digest [basic constraints].
root_cnf() {
  local name=$1 next=$2 constraints=${3:-critical,CA:TRUE}
  printf '[root_ext]\nbasicConstraints = %s\nkeyUsage = critical,keyCertSign,cRLSign\n2.16.886.3.1.1.7.0 = DER:%s\n2.5.29.17 = DER:%s\n%s\n' \
    "$constraints" "$(hashed_root_key "$next")" "$(alt_name 01)" "${root_extra:-}" | cat pki.cnf - > "$name.cnf"
}
# A self-signed root announcing the key digest given: name serial digest [basic constraints
# [digest algorithm]]. It is valid from two days ago, before everything it signs (those from one
# day ago), for ten years and ten days, past them.
root() {
  local name=$1 serial=$2 md=${5:-sha1}
  root_cnf "$name" "$3" "${4:-}"
  quiet openssl req -new -key "$name.key" -config "$name.cnf" -subj "${as_subject:-$(subject Roots "$name")}" \
    -out "$name.csr"
  : > index.txt
  printf '%02X\n' "$serial" > serial
  quiet openssl ca -batch -selfsign -config "$name.cnf" -keyfile "$name.key" -in "$name.csr" -notext -md "$md" \
    -extfile "$name.cnf" -extensions root_ext -startdate "$(date -u -d '2 days ago' +%y%m%d%H%M%SZ)" -days 3660 \
    -out "$name.pem"
  both "$name"
}
# A certificate of name's key (name.key) signed with the key and certificate given:
# name issuer-key issuer-certificate serial(hex) extensions [start end]. The unit of its subject
# is named after the extensions unless OU says otherwise; the extensions are a section of
# pki.cnf, or of extfile when it names another file.
sign() {
  local name=$1 key=$2 cert=$3 serial=$4 ext=$5
  local dates=(-startdate "$(date -u -d '1 day ago' +%y%m%d%H%M%SZ)" -days 3650)
  [ $# -ge 7 ] && dates=(-startdate "$6" -enddate "$7")
  quiet openssl req -new -key "$name.key" -config pki.cnf \
    -subj "${as_subject:-$(subject "${OU:-${ext%_ext}s}" "$name")}" -out "$name.csr"
  : > index.txt
  echo "$serial" > serial
  quiet openssl ca -batch -config pki.cnf -keyfile "$key" -cert "$cert" -in "$name.csr" -notext \
    -extfile "${extfile:-pki.cnf}" -extensions "$ext" "${dates[@]}" -out "$name.pem"
  both "$name"
}
# A certificate of a new 1024-bit key signed by issuer: name issuer serial(hex) extensions [start end].
# The subject is <extensions>s/<name> unless as_subject gives one.
issue() {
  local name=$1 issuer=$2
  shift 2
  quiet openssl genrsa -out "$name.key" 1024
  sign "$name" "$issuer.key" "$issuer.pem" "$@"
}

# The part the key store's demo uses: ca1 under r1, ca2 and the users user1 and user2 under ca1,
# and ca1's revocation list (ca2 and user2).
ca1_and_its_list() {
  issue ca1 r1 11 ca_ext
  issue ca2 ca1 12 ca_ext
  issue user1 ca1 21 user_ext
  issue user2 ca1 22 user_ext
  printf 'R\t301231000000Z\t260301120000Z\t12\tunknown\t/CN=ca2\nR\t301231000000Z\t260302120000Z\t22\tunknown\t/CN=user2\n' > index.txt
  echo 01 > crlnumber
  quiet openssl ca -batch -config pki.cnf -gencrl -keyfile ca1.key -cert ca1.pem -out crl_ca1.pem
  quiet openssl crl -in crl_ca1.pem -outform DER -out crl_ca1.der
}
tidy() { rm -f ./*.csr ./r*.cnf list.cnf index.txt* serial* crlnumber* ./??.pem.old ./[0-9A-F][0-9A-F].pem; }

if [ "$part" = demo ]; then
  for r in r1 r2; do quiet openssl genrsa -out $r.key 2048; done
  root r1 1 "$(key_digest r2.key)"
  ca1_and_its_list
  tidy
  exit 0
fi
for r in r1 r2 r3 rnoca; do quiet openssl genrsa -out $r.key 2048; done
root r3 3 "$(printf '%040d' 0 | tr 0 3)"
root r2 2 "$(key_digest r3.key)"
root r1 1 "$(key_digest r2.key)"
ca1_and_its_list
issue ca3 ca2 13 ca_ext
issue leaf ca3 14 user_ext
issue caold r1 31 ca_ext 200101000000Z 210101000000Z
issue userold caold 32 user_ext
issue canew r1 41 ca_ext 400101000000Z 450101000000Z
issue usernew canew 42 user_ext
issue ur2 r2 51 user_ext
quiet openssl genrsa -out loop.key 1024
quiet openssl req -x509 -new -key loop.key -sha1 -days 3650 -set_serial 0x61 -config pki.cnf \
  -subj "$(subject Users loop)" -extensions user_ext -out loop.pem
both loop

root rnoca 4 "$(printf '%040d' 0 | tr 0 4)" critical,CA:FALSE
# Signatures the store does not verify: a root and a user of ca1 signed with SHA-256.
quiet openssl genrsa -out r256.key 1024
root r256 5 "$(printf '%040d' 0 | tr 0 5)" critical,CA:TRUE sha256
quiet openssl genrsa -out user256.key 1024
quiet openssl req -new -key user256.key -config pki.cnf -subj "$(subject users user256)" -out user256.csr
quiet openssl x509 -req -in user256.csr -CA ca1.pem -CAkey ca1.key -set_serial 0x23 -sha256 -days 3650 \
  -extfile pki.cnf -extensions user_ext -out user256.pem
both user256
issue byuser user1 61 user_ext
issue canosign r1 62 nosign_ext
issue undernosign canosign 63 user_ext
# The loop: a stand-in loopa signs loopb, so that loopb's certificate can name loopa's issuer and
# serial when it signs loopa; then the real loopa signs loopb.
quiet openssl genrsa -out loopa.key 1024
quiet openssl genrsa -out loopb.key 1024
quiet openssl req -x509 -new -key loopa.key -sha1 -days 3650 -set_serial 0x47 -config pki.cnf \
  -subj "$(subject cas loopa)" -out loopa.pem
sign loopb loopa.key loopa.pem 48 ca_ext
sign loopa loopb.key loopb.pem 47 ca_ext
sign loopb loopa.key loopa.pem 48 ca_ext
# Negative serials, which openssl ca does not take.
for user in neg1:-256 neg2:-65536; do
  name=${user%%:*}
  quiet openssl genrsa -out "$name.key" 1024
  quiet openssl req -new -key "$name.key" -config pki.cnf -subj "$(subject users "$name")" -out "$name.csr"
  quiet openssl x509 -req -in "$name.csr" -CA ca1.pem -CAkey ca1.key -set_serial "${user#*:}" -sha1 -days 3650 \
    -extfile pki.cnf -extensions user_ext -out "$name.pem"
  both "$name"
done

# Its next list: -256, a serial too long to keep (27 octets) and user1.
{
  printf 'R\t301231000000Z\t260303120000Z\t-0100\tunknown\t/CN=neg1\n'
  printf 'R\t301231000000Z\t260303120000Z\t01%052d\tunknown\t/CN=long\n' 0
  printf 'R\t301231000000Z\t260303120000Z\t21\tunknown\t/CN=user1\n'
} > index.txt
quiet openssl ca -batch -config pki.cnf -gencrl -keyfile ca1.key -cert ca1.pem -out crl_ca1_long.pem
quiet openssl crl -in crl_ca1_long.pem -outform DER -out crl_ca1_long.der

# Certificates bearing ca1's name, each with a key of its own.
for signer in as_user:user_ext:71 as_nokey:nokey_ext:72 as_nocrlsign:nocrlsign_ext:73 as_nokeyca:nokeyca_ext:74 \
              as_crlsigner:crlsigner_ext:75; do
  IFS=: read -r name ext serial <<< "$signer"
  as_subject=$(subject cas ca1) issue "$name" ca1 "$serial" "$ext"
done

# Lists built by hand: a version 2 list in ca1's name (2026-01-01 to 2030-12-31) whose one entry
# revokes user1 (0x21 on 2026-03-03), SHA-1 with RSA. The extensions are sections of list.cnf.
# An extension section: name OID critical|- value.
extension() {
  printf '[%s]\nid = OID:%s\n' "$1" "$2"
  [ "$3" = critical ] && printf 'critical = BOOLEAN:TRUE\n'
  printf 'value = OCTWRAP,%s\n' "$4"
}
{
  printf '[sha1rsa]\nalgorithm = OID:sha1WithRSAEncryption\nparameters = NULL\n[ca1_name]\n'
  printf '%s = SET:%s_set\n' c c o o ou ou cn cn
  for a in c:countryName:TW o:organizationName:Velmora ou:organizationalUnitName:cas cn:commonName:ca1; do
    IFS=: read -r key type value <<< "$a"
    printf '[%s_set]\nattribute = SEQUENCE:%s\n[%s]\ntype = OID:%s\nvalue = PRINTABLESTRING:%s\n' \
      "$key" "$key" "$key" "$type" "$value"
  done
  extension number crlNumber - INTEGER:904
  extension number_critical crlNumber critical INTEGER:904
  extension delta_critical 2.5.29.27 critical INTEGER:903
  extension unknown 1.3.6.1.4.1.99999.1 - NULL
  extension unknown_critical 1.3.6.1.4.1.99999.1 critical NULL
} > list.cnf
# out key "list extensions" ["entry extensions"]
hand_list() {
  local out=$1 key=$2 list_ext=$3 entry_ext=${4:-} i=0 e
  {
    printf 'asn1 = SEQUENCE:tbs\n'
    cat list.cnf
    printf '[tbs]\nversion = INTEGER:1\nsignature = SEQUENCE:sha1rsa\nissuer = SEQUENCE:ca1_name\n'
    printf 'thisUpdate = UTCTIME:260101000000Z\nnextUpdate = UTCTIME:301231000000Z\nrevoked = SEQUENCE:revoked\n'
    printf 'extensions = EXPLICIT:0,SEQUENCE:list_ext\n[revoked]\nentry = SEQUENCE:entry\n'
    printf '[entry]\nserial = INTEGER:0x21\ndate = UTCTIME:260303120000Z\n'
    [ -n "$entry_ext" ] && printf 'extensions = SEQUENCE:entry_ext\n[entry_ext]\n'
    for e in $entry_ext; do printf 'e%d = SEQUENCE:%s\n' $((i += 1)) "$e"; done
    printf '[list_ext]\n'
    for e in $list_ext; do printf 'e%d = SEQUENCE:%s\n' $((i += 1)) "$e"; done
  } > "$out.cnf"
  quiet openssl asn1parse -genconf "$out.cnf" -noout -out "$out.tbs"
  quiet openssl dgst -sha1 -sign "$key" -out "$out.sig" "$out.tbs"
  tlv 30 "$(hex < "$out.tbs")300D06092A864886F70D0101050500$(tlv 03 "00$(hex < "$out.sig")")" | unhex > "$out.der"
  rm -f "$out.cnf" "$out.tbs" "$out.sig"
}
for signer in ca1 as_user as_nokey as_nocrlsign as_nokeyca as_crlsigner; do
  hand_list "list_by_$signer" "$signer.key" number
done
hand_list list_number_critical ca1.key number_critical
hand_list list_unknown ca1.key "number unknown"
hand_list list_unknown_critical ca1.key "number unknown_critical"
hand_list list_delta_critical ca1.key "number delta_critical"
hand_list list_entry_unknown ca1.key number unknown
hand_list list_entry_unknown_critical ca1.key number unknown_critical

# Path lengths.
OU=cas issue cap0 r1 81 len0_ext
OU=cas issue cap1 r1 84 len1_ext
issue userp0 cap0 82 user_ext
issue cap0sub cap0 83 ca_ext
issue underp0sub cap0sub 85 user_ext
issue cap1sub cap1 86 ca_ext
issue underp1sub cap1sub 87 user_ext
quiet openssl genrsa -out cap0self.key 1024
quiet openssl req -new -key cap0self.key -config pki.cnf -subj "$(subject cas cap0)" -out cap0self.csr
quiet openssl x509 -req -in cap0self.csr -CA cap0.pem -CAkey cap0.key -set_serial 0x88 -sha1 -days 3650 \
  -extfile pki.cnf -extensions ca_ext -out cap0self.pem
both cap0self
issue underp0self cap0self 89 user_ext

# Issuer names. Each stand-in carries goodca's key and serial under another name, so that what it
# signs names that issuer and, by its authority key identifier, goodca.
quiet openssl genrsa -out goodca.key 1024
good_subject="/C=TW/O=Velmora/OU=cas/CN=Good CA"
quiet openssl req -new -key goodca.key -config pki.cnf -subj "$good_subject" -out goodca.csr
quiet openssl x509 -req -in goodca.csr -CA r1.pem -CAkey r1.key -set_serial 0x91 -sha1 -days 3650 \
  -extfile pki.cnf -extensions ca_ext -out goodca.pem
both goodca
issue goodexact goodca 92 user_ext
spaced="/C=TW/O=Velmora/OU=cas/CN=Good     CA"
for standin in "goodspaced:$spaced:93:user_ext" "goodcased:/C=TW/O=VELMORA/OU=CAS/CN=good ca:94:user_ext" \
               "misnamed:$(subject cas ca1):95:user_ext" "goodsub:$spaced:96:ca_ext"; do
  IFS=: read -r user name serial ext <<< "$standin"
  quiet openssl req -new -key goodca.key -config pki.cnf -subj "$name" -out standin.csr
  quiet openssl x509 -req -in standin.csr -CA r1.pem -CAkey r1.key -set_serial 0x91 -sha1 -days 3650 \
    -extfile pki.cnf -extensions ca_ext -out standin.pem
  quiet openssl genrsa -out "$user.key" 1024
  sign "$user" goodca.key standin.pem "$serial" "$ext"
done
issue undergoodsub goodsub 97 user_ext
printf 'R\t301231000000Z\t260303120000Z\t%s\tunknown\t/CN=%s\n' 92 goodexact 93 goodspaced 94 goodcased 96 goodsub \
  > index.txt
echo 01 > crlnumber
quiet openssl ca -batch -config pki.cnf -gencrl -keyfile goodca.key -cert goodca.pem -out crl_goodca.pem
quiet openssl crl -in crl_goodca.pem -outform DER -out crl_goodca.der
# Spellings of ca1's and r1's names. The stand-ins carry ca1's key and serial: ca1 named "CAS"
# under r1, and ca1 under r1 named in upper case (r1's key).
quiet openssl req -new -key ca1.key -config pki.cnf -subj "$(subject CAS ca1)" -out standin.csr
quiet openssl x509 -req -in standin.csr -CA r1.pem -CAkey r1.key -set_serial 0x11 -sha1 -days 3650 \
  -extfile pki.cnf -extensions ca_ext -out ca1cased.pem
quiet openssl genrsa -out signerx.key 1024
as_subject=$(subject cas ca1) sign signerx ca1.key ca1cased.pem 77 crlsigner_ext
hand_list list_by_signerx signerx.key number
quiet openssl req -x509 -new -key r1.key -sha1 -days 3650 -set_serial 1 -config pki.cnf \
  -subj /C=TW/O=VELMORA/OU=ROOTS/CN=R1 -out r1upper.pem
quiet openssl req -new -key ca1.key -config pki.cnf -subj "$(subject cas ca1)" -out standin.csr
quiet openssl x509 -req -in standin.csr -CA r1upper.pem -CAkey r1.key -set_serial 0x11 -sha1 -days 3650 \
  -extfile pki.cnf -extensions ca_ext -out standin.pem
quiet openssl genrsa -out akicased.key 1024
sign akicased ca1.key standin.pem 69 user_ext
for list in crl_ca1_signerx:77:ca1.pem crl_ca1_cased:21:ca1cased.pem; do
  IFS=: read -r name serial cert <<< "$list"
  printf 'R\t301231000000Z\t260303120000Z\t%s\tunknown\t/CN=%s\n' "$serial" "$name" > index.txt
  echo 01 > crlnumber
  quiet openssl ca -batch -config pki.cnf -gencrl -keyfile ca1.key -cert "$cert" -out "$name.pem"
  quiet openssl crl -in "$name.pem" -outform DER -out "$name.der"
done
# Another root, and a list signer under it bearing ca1's name.
quiet openssl genrsa -out rx.key 2048
root rx 5 "$(printf '%040d' 0 | tr 0 5)"
as_subject=$(subject cas ca1) issue evilsigner rx 70 crlsigner_ext
hand_list list_by_evilsigner evilsigner.key number
rm -f ca1cased.pem r1upper.pem
rm -f standin.pem

# Sections of pki.cnf derived from others: name base lines..., each line replacing the base's
# line of the same key.
derive_section() {
  local name=$1 base=$2
  shift 2
  printf '[%s]\n' "$name"
  awk -v section="[$base]" -v lines="$(printf '%s\n' "$@")" '
    BEGIN { n = split(lines, l, "\n"); for (i = 1; i <= n; ++i) { split(l[i], kv, " = "); replaced[kv[1]] = 1 } }
    $0 == section { inside = 1; next }
    /^\[/ { inside = 0 }
    inside { split($0, kv, " = "); if (!(kv[1] in replaced)) print }' pki.cnf
  printf '%s\n' "$@"
}
unknown_critical="1.3.6.1.4.1.99999.1 = critical,DER:0500"
{
  derive_section crit_ca_ext ca_ext "$unknown_critical"
  derive_section crit_user_ext user_ext "$unknown_critical"
  derive_section crit_crlsigner_ext crlsigner_ext "$unknown_critical"
  derive_section nc_ca_ext ca_ext "nameConstraints = critical,permitted;dirName:nc_allowed"
  printf '[nc_allowed]\nC = TW\nO = Velmora\nOU = Allowed\n'
  derive_section pad_ca_ext ca_ext "keyUsage = critical,DER:03020786"
  derive_section pad_crlsigner_ext crlsigner_ext "keyUsage = critical,DER:03020782"
} >> pki.cnf
OU=cas issue cacrit r1 5101 crit_ca_ext
OU=cas issue subcrit cacrit 5102 ca_ext
issue undersubcrit subcrit 5103 user_ext
OU=users issue usercrit ca1 5104 crit_user_ext
OU=cas issue canc r1 5105 nc_ca_ext
as_subject=/C=TW/O=Velmora/OU=Elsewhere/CN=outside issue userout canc 5106 user_ext
as_subject=$(subject cas ca1) issue as_crit ca1 5107 crit_crlsigner_ext
OU=cas issue capad r1 5108 pad_ca_ext
issue underpad capad 5109 user_ext
as_subject=$(subject cas ca1) issue as_pad ca1 510A pad_crlsigner_ext
for signer in as_crit as_pad; do hand_list "list_by_$signer" "$signer.key" number; done
# Roots of r2's key. r2named and r2old are signed by stand-ins of that key named "Other Root" and
# r2old.
for r in r2crit r2named r2old; do cp r2.key $r.key; done
root_extra=$unknown_critical root r2crit 5201 "$(key_digest r3.key)"
for standin in "r2named:Other Root:5202" "r2old:r2old:5203"; do
  IFS=: read -r name issuer serial <<< "$standin"
  root_cnf "$name" "$(key_digest r3.key)"
  quiet openssl req -x509 -new -key r2.key -sha1 -days 3650 -set_serial 0x5200 -config pki.cnf \
    -subj "$(subject Roots "$issuer")" -out standin.pem
  dates=()
  [ "$name" = r2old ] && dates=(200101000000Z 210101000000Z)
  extfile=$name.cnf OU=Roots sign "$name" r2.key standin.pem "$serial" root_ext "${dates[@]}"
done
rm -f standin.pem
OU=cas issue caunderold r2old 5204 ca_ext
issue userunderold caunderold 5205 user_ext
OU=cas issue cabelowold caold 5206 ca_ext
issue userbelowold cabelowold 5207 user_ext

# A list signed with key as cert, revoking serials: out key cert "serial(hex):name ...".
gencrl() {
  local out=$1 key=$2 cert=$3 entry
  : > index.txt
  for entry in $4; do
    printf 'R\t301231000000Z\t260303120000Z\t%s\tunknown\t/CN=%s\n' "${entry%%:*}" "${entry#*:}" >> index.txt
  done
  echo 01 > crlnumber
  quiet openssl ca -batch -config pki.cnf -gencrl -keyfile "$key" -cert "$cert" -out "$out.pem"
  quiet openssl crl -in "$out.pem" -outform DER -out "$out.der"
}
# An attacker's stand-ins of r1's name sign certificates of ca1's name and serial; forged is
# signed with their key and names ca1 by its identifier.
quiet openssl genrsa -out atk0.key 1024
quiet openssl genrsa -out fakeca1.key 1024
cp fakeca1.key fakeca1s.key
for s in 99 01; do
  quiet openssl req -x509 -new -key atk0.key -sha1 -days 3650 -set_serial 0x$s -config pki.cnf \
    -subj "$(subject Roots r1)" -out standin$s.pem
done
as_subject=$(subject cas ca1) sign fakeca1 atk0.key standin99.pem 11 ca_ext
as_subject=$(subject cas ca1) sign fakeca1s atk0.key standin01.pem 11 ca_ext
as_subject=$(subject users victim) issue forged fakeca1 5301 user_ext
rm -f standin99.pem standin01.pem
# A revoked root's key in a new root that announces the attacker's root.
quiet openssl genrsa -out rk.key 2048
root rk 83 "$(printf '%040d' 0 | tr 0 8)"
issue underk rk 5312 user_ext
cp r2.key r2evil.key
as_subject=$(subject Roots r2) root r2evil $((0x5311)) "$(key_digest rk.key)"
issue userevil r2evil 5313 user_ext
issue userevil2 r2evil 5314 user_ext
gencrl crl_r1_self r1.key r1.pem 01:r1
gencrl crl_r2_self r2.key r2.pem 02:r2
gencrl crl_r1_ca1 r1.key r1.pem 11:ca1
# Large certificates bearing ca1's name.
derive_section big_ext user_ext "1.3.6.1.4.1.99999.2 = ASN1:FORMAT:HEX,OCTETSTRING:$(head -c 12000 /dev/zero | hex)" \
  >> pki.cnf
as_subject=/C=TW/O=Velmora/OU=CAS/CN=CA1 issue bigcased ca1 5502 big_ext
as_subject=$(subject cas ca1) issue bigtwin rx 5501 big_ext
# CAs of another root and of r1's successor bearing ca1's name, and their lists.
as_subject=/C=TW/O=VELMORA/OU=CAS/CN=CA1 issue caxcased rx 5401 ca_ext
as_subject=$(subject cas ca1) issue caxsame rx 5402 ca_ext
as_subject=$(subject cas ca1) issue ca1r2 r2 5403 ca_ext
for ca in caxcased caxsame ca1r2; do gencrl "crl_$ca" "$ca.key" "$ca.pem" 21:user1; done
OU=cas issue cabyuser user1 5601 ca_ext
issue undercabyuser cabyuser 5602 user_ext
# The store's thumb of a certificate: SHA-1 of its to-be-signed part.
tbs_thumb() {
  local at header length
  read -r at header length < <(openssl asn1parse -inform DER -in "$1.der" |
    sed -n '2s/^ *\([0-9]*\):d=1 *hl=\([0-9]*\) *l= *\([0-9]*\).*/\1 \2 \3/p')
  tail -c +$((at + 1)) "$1.der" | head -c $((header + length)) | openssl dgst -sha1 -r | cut -c1-40 | tr a-f A-F
}
# caZ is made again, one second earlier each time, until its thumb sorts before ca1's.
OU=Roots as_subject=$(subject Roots r1) issue fakeR1 rx 5901 ca_ext
quiet openssl genrsa -out caZ.key 1024
for earlier in $(seq 0 999); do
  as_subject=$(subject cas ca1) sign caZ fakeR1.key fakeR1.pem 11 ca_ext \
    "$(date -u -d "1 day ago $earlier seconds ago" +%y%m%d%H%M%SZ)" "$(date -u -d '3650 days' +%y%m%d%H%M%SZ)"
  [[ "$(tbs_thumb caZ)" < "$(tbs_thumb ca1)" ]] && break
done
# A list of ca1's with the CRL number (hex) and entries given: out number "serial(hex):name ..."
# [configuration].
gencrl_n() {
  local out=$1 entry
  : > index.txt
  for entry in $3; do
    printf 'R\t301231000000Z\t260303120000Z\t%s\tunknown\t/CN=%s\n' "${entry%%:*}" "${entry#*:}" >> index.txt
  done
  echo "$2" > crlnumber
  quiet openssl ca -batch -config "${4:-pki.cnf}" -gencrl -keyfile ca1.key -cert ca1.pem -out "$out.pem"
  quiet openssl crl -in "$out.pem" -outform DER -out "$out.der"
}
# r1b: r1 issued again (r1's key and name, serial 5801, valid longer), announcing r2 as r1 does.
cp r1.key r1b.key
root_cnf r1b "$(key_digest r2.key)"
quiet openssl req -new -key r1b.key -config r1b.cnf -subj "$(subject Roots r1)" -out r1b.csr
: > index.txt; echo 5801 > serial
quiet openssl ca -batch -selfsign -config r1b.cnf -keyfile r1b.key -in r1b.csr -notext -md sha1 \
  -extfile r1b.cnf -extensions root_ext -startdate "$(date -u -d '2 days ago' +%y%m%d%H%M%SZ)" -days 5000 \
  -out r1b.pem
both r1b
# Another root rxb: ca1x, a certificate of ca1's key and name from it; ca1xe the same, expired in
# 2021; caxb, a CA of rxb with a key of its own bearing ca1's name, and its list (0x21, 0x99).
quiet openssl genrsa -out rxb.key 2048
root rxb 146 "$(printf '%040d' 0 | tr 0 9)"
cp ca1.key ca1x.key; cp ca1.key ca1xe.key
as_subject=$(subject cas ca1) sign ca1x rxb.key rxb.pem 5604 ca_ext
as_subject=$(subject cas ca1) sign ca1xe rxb.key rxb.pem 5605 ca_ext 200101000000Z 211231000000Z
as_subject=$(subject cas ca1) issue caxb rxb 5603 ca_ext
issue userxb caxb 22 user_ext
gencrl crl_caxb caxb.key caxb.pem "21:user1 22:userxb"
# rxa: a root announcing r1's key; under it a list signer and a CA bearing ca1's name, each with a
# list revoking 0x21.
quiet openssl genrsa -out rxa.key 2048
root rxa 145 "$(key_digest r1.key)"
as_subject=$(subject cas ca1) issue evilsig8 rxa 5606 crlsigner_ext
gencrl list_evilsig8 evilsig8.key evilsig8.pem 21:user1
as_subject=$(subject cas ca1) issue caxa rxa 5607 ca_ext
gencrl crl_caxa caxa.key caxa.pem 21:user1
# A list of rx's CA bearing r1's name naming r1's own serial, and a user of ca1's key issued
# under its certificate from rxb.
gencrl crl_fakeR1_r1 fakeR1.key fakeR1.pem 01:r1
issue userx ca1x 5608 user_ext
# Seven CAs of r1 bearing ca1's name, each with a key of its own.
for i in 1 2 3 4 5 6 7; do as_subject=$(subject cas ca1) issue caK$i r1 5A0$i ca_ext; done
# Users of ca1 for an owner's keys (serial 0x40, and one of 20 octets), and two lists of ca1
# numbered 4098 and 4099 revoking both.
issue eve ca1 40 user_ext
issue dave ca1 7FAB0102030405060708090A0B0C0D0E0F100123 user_ext
for n in 1002 1003; do
  gencrl_n "crl_ca1_$((0x$n))" "$n" "40:eve 7FAB0102030405060708090A0B0C0D0E0F100123:dave"
done
# ca1's lists numbered 2^32 + 5, 2^32 + 4, 7 and with 20 octets, and one without a number.
gencrl_n crl_ca1_n5 0100000005 21:user1
gencrl_n crl_ca1_n4 0100000004 22:user2
gencrl_n crl_ca1_n7 07 21:user1
gencrl_n crl_ca1_big20 7FAB0123456789ABCDEF0123456789ABCDEF0123 22:user2
sed '/^crlnumber/d' pki.cnf > nonum.cnf
gencrl_n crl_ca1_nonum 01 22:user2 nonum.cnf
rm -f nonum.cnf
# A user of each of caK1..caK7; ca1's lists revoking them, caK1's revoking user1; a user of
# as_nocrlsign and ca1's list revoking it.
for i in 1 2 3 4 5 6 7; do issue userK$i caK$i 7B0$i user_ext; done
gencrl crl_ca1_k ca1.key ca1.pem "7B01:uK1 7B02:uK2 7B03:uK3 7B04:uK4 7B05:uK5 7B06:uK6 7B07:uK7"
gencrl crl_caK1_u1 caK1.key caK1.pem "21:user1"
gencrl_n crl_ca1_k2 02 "7B02:uK2 7B03:uK3 7B04:uK4 7B05:uK5 7B06:uK6 7B07:uK7"
issue userk2 as_nocrlsign 77 user_ext
gencrl_n crl_ca1_77 0A 77:userk2
gencrl_n crl_ca1_x 0B 5608:userx
tidy
