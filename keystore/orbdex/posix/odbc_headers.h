// The ODBC headers of the native build (unixODBC).
#pragma once
#include <sql.h>
#include <sqlext.h>

#include <iconv.h>

#include <string>
#include <vector>

// A connection string of the system's code page (950, Big5) as the driver manager's UTF-16
// characters, NUL-terminated. A byte sequence that is not Big5 passes as Latin-1 characters.
inline std::vector<SQLWCHAR> OdbcConnectionText(const std::string& ansi) {
    std::vector<SQLWCHAR> wide;
    wide.reserve(ansi.size() + 1);
    iconv_t cd = iconv_open("UTF-16LE", "CP950");
    size_t i = 0;
    while (i < ansi.size()) {
        unsigned char c = static_cast<unsigned char>(ansi[i]);
        if (c < 0x80 || cd == reinterpret_cast<iconv_t>(-1) || i + 1 >= ansi.size()) {
            wide.push_back(c);
            ++i;
            continue;
        }
        char in[2] = {ansi[i], ansi[i + 1]};
        char out[4] = {};
        char* inp = in;
        char* outp = out;
        size_t inLeft = 2, outLeft = sizeof out;
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && inLeft == 0 && outLeft == 2) {
            wide.push_back(static_cast<SQLWCHAR>(static_cast<unsigned char>(out[0]) |
                                                 (static_cast<unsigned char>(out[1]) << 8)));
            i += 2;
        } else {
            wide.push_back(c);
            ++i;
        }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    wide.push_back(0);
    return wide;
}
