/* A program linked against the installed key store (docs/keystore.md, "Quarlock in a program of your own"):
 * it imports the root r1, the chain user1 <- ca1 and ca1's revocation list into the default store,
 * then verifies user1's chain (accepted) and user2's (revoked).
 *
 *   cc -I<prefix>/include qlk_client.c -L<prefix>/lib -lquarlock -lcrypto32 -Wl,-rpath,<prefix>/lib
 *   qlk_client <folder of make_pki.sh's files>
 *
 * The default store is the SQLite file quarlock.db in the working folder (QUARLOCK_ODBC or the
 * settings file name another); its tables must exist. Exits 0 when every step gave the result it
 * should. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "keystore/quarlock.h"

static int failures = 0;

static void step(const char* what, int result, int expected) {
    printf("%-48s %6d%s\n", what, result, result == expected ? "" : "   (unexpected)");
    if (result != expected) ++failures;
}

/* The file's bytes after room for a SEQUENCE header of at most 6 octets: *data is the whole
 * buffer, the file starts at *data + 6. NULL when it cannot be read. */
static unsigned char* read_after_header(const char* folder, const char* name, long* length) {
    char path[1024];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    FILE* f = fopen(path, "rb");
    if (!f) return NULL;
    unsigned char* data = NULL;
    if (fseek(f, 0, SEEK_END) == 0 && (*length = ftell(f)) > 0 && fseek(f, 0, SEEK_SET) == 0 &&
        (data = malloc((size_t)*length + 6)) != NULL && fread(data + 6, 1, (size_t)*length, f) != (size_t)*length) {
        free(data);
        data = NULL;
    }
    fclose(f);
    return data;
}

/* One certificate file formed into a list: the DER SEQUENCE OF Certificate around it. */
static CERT_LIST_ELEMENT* form_one(CRYPTO_CONTEXT* ctx, const char* folder, const char* name) {
    long n = 0;
    unsigned char* data = read_after_header(folder, name, &n);
    CERT_LIST_ELEMENT* list = NULL;
    if (!data || n >= 65536) {
        fprintf(stderr, "qlk_client: cannot read %s/%s\n", folder, name);
        free(data);
        return NULL;
    }
    unsigned char* stream = data + 2;
    stream[0] = 0x30;
    stream[1] = 0x82;
    stream[2] = (unsigned char)(n >> 8);
    stream[3] = (unsigned char)n;
    int rc = Qlk_FormCertListFromCertificatesEncoding(ctx, stream, (int)n + 4, &list);
    if (rc != 0) step(name, rc, 0);
    free(data);
    return list;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: qlk_client <pki folder>\n");
        return 2;
    }
    const char* pki = argv[1];
    CRYPTO_CONTEXT* ctx = NULL;
    if (CRYPTO_CreateContext(&ctx) != CRYPTO_OK) return 1;
    CERT_LIST_ELEMENT* root = form_one(ctx, pki, "r1.der");
    CERT_LIST_ELEMENT* chain = form_one(ctx, pki, "user1.der");
    CERT_LIST_ELEMENT* ca1 = form_one(ctx, pki, "ca1.der");
    CERT_LIST_ELEMENT* user1 = form_one(ctx, pki, "user1.der");
    CERT_LIST_ELEMENT* user2 = form_one(ctx, pki, "user2.der");
    CERT_LIST_ELEMENT* issuers = form_one(ctx, pki, "ca1.der");
    long crlLength = 0;
    unsigned char* crl = read_after_header(pki, "crl_ca1.der", &crlLength);
    if (!root || !chain || !ca1 || !user1 || !user2 || !issuers || !crl) return 1;
    /* The list user1, ca1: the first element is the one verified. Linked so, both are released by
       one Qlk_FreeCertList(chain) below, and ca1 must not be released on its own. */
    chain->Next = ca1;

    step("Qlk_VerifyAndAddRootCertificate r1", Qlk_VerifyAndAddRootCertificate(ctx, root, NULL), QLK_OK);
    step("Qlk_VerifyAndAddCertChain user1 <- ca1", Qlk_VerifyAndAddCertChain(ctx, NULL, chain, chain, 1, 0, NULL),
         QLK_OK);
    step("Qlk_VerifyAndAddCRL ca1's list", Qlk_VerifyAndAddCRL(ctx, crl + 6, (int)crlLength, 0, NULL), QLK_OK);
    step("Qlk_VerifyCertChain user1", Qlk_VerifyCertChain(ctx, user1, NULL, 0, NULL), QLK_OK);
    step("Qlk_VerifyCertChain user2 (revoked)", Qlk_VerifyCertChain(ctx, user2, issuers, 0, NULL),
         QLK_E_ISSUER_REVOKED);

    Qlk_FreeCertList(root);
    Qlk_FreeCertList(chain); /* user1's first element and ca1 */
    Qlk_FreeCertList(user1);
    Qlk_FreeCertList(user2);
    Qlk_FreeCertList(issuers);
    free(crl);
    CRYPTO_FreeContext(ctx);
    printf("%s\n", failures ? "some steps gave unexpected results" : "every step gave the expected result");
    return failures ? 1 : 0;
}
