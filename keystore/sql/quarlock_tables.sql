-- The key store's five tables, for SQLite 3 as written and for PostgreSQL with BYTEA in place of
-- BLOB. CRL and MYCERT are written by position: keep their column order. Texts are
-- VARCHAR (TEXT-affine in SQLite, so values such as '0000000012' stay texts; CHAR would pad them
-- in PostgreSQL).
--   SQLite: run on the store's database file (for a schema S, on the file attached as S).
--   PostgreSQL: create the database with ENCODING 'SQL_ASCII' and LC_COLLATE 'C', so Big5 bytes
--   pass unchanged and texts order bytewise; for a schema S, run after SET search_path TO S.

CREATE TABLE CRL (
    ISS_COUNTRY    VARCHAR(3)  NOT NULL,
    ISS_ORG        VARCHAR(64) NOT NULL,
    ISS_OUNIT      VARCHAR(64) NOT NULL,
    ISS_COMMON     VARCHAR(64) NOT NULL,
    SCER_TYPE      VARCHAR(1),
    CRL_SEQ        VARCHAR(64),
    THUMB          VARCHAR(40),
    THIS_UPDATE    VARCHAR(14),
    NEXT_UPDATE    VARCHAR(14),
    CRL_COUNT      VARCHAR(20),
    SCER_THUMB     VARCHAR(40),
    ENCODE_CRL_LEN VARCHAR(20),
    ENCODE_CRL     BLOB
);
CREATE INDEX CRL_ISSUER ON CRL (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON);

-- ISS_PK_THUMB: how the entry is bound. '' (an empty text): by its CRLENTRYANCHOR rows; NULL: to
-- every CA of the issuer's name; else the keys (SHA-1 of their SubjectPublicKeyInfo, hexadecimal,
-- one space apart) of the CAs whose certificates it revokes, as an earlier version bound entries.
-- A store made before the column is read as before;
-- ALTER TABLE CRLENTRY ADD COLUMN ISS_PK_THUMB VARCHAR(245) adds it.
CREATE TABLE CRLENTRY (
    ISS_COUNTRY VARCHAR(3)  NOT NULL,
    ISS_ORG     VARCHAR(64) NOT NULL,
    ISS_OUNIT   VARCHAR(64) NOT NULL,
    ISS_COMMON  VARCHAR(64) NOT NULL,
    CERT_SER    VARCHAR(64) NOT NULL,
    REV_DATE    VARCHAR(14),
    ISS_PK_THUMB VARCHAR(245),
    PRIMARY KEY (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER)
);

-- The signings of the entries bound by their anchors: for each issuer name, one row for each
-- anchor and signer of its lists, under a number of its own (SIGNING_ID). ANCHOR is the key
-- (hexadecimal SHA-1 of the SubjectPublicKeyInfo) of the root the list signer's stored path ended
-- at ('-' when none was known), SIGNER_KEY the signer's own key. An entry revokes the
-- certificates of its serial issued by a signer's key, and those of the name whose own path ends
-- at an anchor (or a root it acts for).
CREATE TABLE CRLSIGNING (
    SIGNING_ID  INTEGER     NOT NULL PRIMARY KEY,
    ISS_COUNTRY VARCHAR(3)  NOT NULL,
    ISS_ORG     VARCHAR(64) NOT NULL,
    ISS_OUNIT   VARCHAR(64) NOT NULL,
    ISS_COMMON  VARCHAR(64) NOT NULL,
    ANCHOR      VARCHAR(40) NOT NULL,
    SIGNER_KEY  VARCHAR(40) NOT NULL,
    UNIQUE (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, ANCHOR, SIGNER_KEY)
);

-- For each entry bound by its anchors, one row for each signing of the lists that named it. The
-- store creates this table and CRLSIGNING on a store that lacks them when it first uses it.
CREATE TABLE CRLENTRYANCHOR (
    SIGNING_ID  INTEGER     NOT NULL,
    CERT_SER    VARCHAR(64) NOT NULL,
    PRIMARY KEY (SIGNING_ID, CERT_SER)
);

CREATE TABLE MYCERT (
    ISS_COUNTRY        VARCHAR(3)  NOT NULL,
    ISS_ORG            VARCHAR(64) NOT NULL,
    ISS_OUNIT          VARCHAR(64) NOT NULL,
    ISS_COMMON         VARCHAR(64) NOT NULL,
    CERT_SER           VARCHAR(64) NOT NULL,
    CERT_TYPE          VARCHAR(1),
    IS_CA              VARCHAR(1),
    CERT_THUMB         VARCHAR(40) NOT NULL UNIQUE,
    ISS_CERT_THUMB     VARCHAR(40),
    SUB_COUNTRY        VARCHAR(3),
    SUB_ORG            VARCHAR(64),
    SUB_OUNIT          VARCHAR(64),
    SUB_COMMON         VARCHAR(64),
    NOT_BEFORE         VARCHAR(14),
    NOT_AFTER          VARCHAR(14),
    IS_REVOKE          VARCHAR(1),
    REVOKE_TIME        VARCHAR(14),
    NEXT_KEY_HASH      VARCHAR(40),
    ENCODE_CERT_LENGTH INTEGER,
    ENCODE_CERT        BLOB
);
CREATE INDEX MYCERT_ISSUER_SERIAL ON MYCERT (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER);
CREATE INDEX MYCERT_SUBJECT ON MYCERT (SUB_COUNTRY, SUB_ORG, SUB_OUNIT, SUB_COMMON);
-- Names are compared folded (letter case, spaces): these find a name's rows by its folded common
-- name. The store makes the indexes below on a store that lacks them when it first uses it.
CREATE INDEX MYCERT_SUBJECT_FOLDED ON MYCERT (UPPER(REPLACE(SUB_COMMON, ' ', '')), SUB_COUNTRY, SUB_ORG, SUB_OUNIT, SUB_COMMON);
CREATE INDEX MYCERT_ISSUER_FOLDED ON MYCERT (UPPER(REPLACE(ISS_COMMON, ' ', '')), ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON);
CREATE INDEX MYCERT_SERIAL_FOLDED ON MYCERT (CERT_SER, UPPER(REPLACE(ISS_COMMON, ' ', '')));
CREATE INDEX MYCERT_NEXT_KEY ON MYCERT (NEXT_KEY_HASH);
CREATE INDEX MYCERT_ISSUER_THUMB ON MYCERT (ISS_CERT_THUMB);
CREATE INDEX MYCERT_CA ON MYCERT (IS_CA, IS_REVOKE, NOT_AFTER);
CREATE INDEX MYCERT_REVOKED ON MYCERT (IS_REVOKE);
CREATE INDEX MYCERT_SUBJECT_FOLDED_MARK ON MYCERT (UPPER(REPLACE(SUB_COMMON, ' ', '')), IS_REVOKE, SUB_COUNTRY, SUB_ORG, SUB_OUNIT, SUB_COMMON);
CREATE INDEX MYCERT_ISSUER_FOLDED_MARK ON MYCERT (UPPER(REPLACE(ISS_COMMON, ' ', '')), IS_REVOKE, ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON);

-- CERTKEY, the key of each stored certificate by its thumb (KEY_HASH: the SHA-1 of its
-- SubjectPublicKeyInfo, hexadecimal; NULL: not filed yet), with its index CERTKEY_KEY on
-- KEY_HASH and a trigger on MYCERT that files every row another writer inserts as not filed, is
-- made by the store at its first use, not by this script (a trigger's text differs between the
-- two databases).

-- How the store took each stored root, one row for each way: BASIS_THUMB is forty '0's for the
-- caller's own trust, else the CERT_THUMB of a stored root whose announcement of this root's key
-- accepted it. A root with no row (stored by an earlier version) anchors as before. The store
-- creates this table on a store that lacks it when it first uses it.
CREATE TABLE ROOTBASIS (
    CERT_THUMB  VARCHAR(40) NOT NULL,
    BASIS_THUMB VARCHAR(40) NOT NULL,
    PRIMARY KEY (CERT_THUMB, BASIS_THUMB)
);

CREATE TABLE KCERTMAP (
    OWN_ID           VARCHAR(128) NOT NULL,
    IS_FOR_DIG_SIG   VARCHAR(1),
    IS_FOR_ENCRYPT   VARCHAR(1),
    IS_FOR_CERT_SIGN VARCHAR(1),
    IS_FOR_CRL_SIGN  VARCHAR(1),
    PK_THUMB         VARCHAR(40),
    KEY_NAME         VARCHAR(32),
    STATUS           VARCHAR(1),
    KP_NBEFORE       VARCHAR(14),
    KP_NAFTER        VARCHAR(14),
    CERT_THUMB       VARCHAR(40),
    ISS_COUNTRY      VARCHAR(3),
    ISS_ORG          VARCHAR(64),
    ISS_OUNIT        VARCHAR(64),
    ISS_COMMON       VARCHAR(64),
    CERT_SER         VARCHAR(64),
    REV_TIME         VARCHAR(14),
    NEXT_KEYNAME     VARCHAR(32)
);
CREATE INDEX KCERTMAP_OWNER ON KCERTMAP (OWN_ID, PK_THUMB);
CREATE INDEX KCERTMAP_ISSUER_SERIAL ON KCERTMAP (ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON, CERT_SER);
-- Made by the store on a store that lacks it, as the folded indexes of MYCERT.
CREATE INDEX KCERTMAP_ISSUER_FOLDED ON KCERTMAP (UPPER(REPLACE(ISS_COMMON, ' ', '')), ISS_COUNTRY, ISS_ORG, ISS_OUNIT, ISS_COMMON);
