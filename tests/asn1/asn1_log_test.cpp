// The log formatters' texts and level thresholds, and the trace line.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "keystore/asn1/log_format.h"
#include "keystore/log_file.h"
#include "tests/support/test_files.h"

namespace {
std::string g_written;  // what WriteLog received, path first

// True when text is "(<upper-case hex>) yyyy/mm/dd hh:mm:ss.mmm\n" followed by exactly rest.
bool IsStampedTrace(const std::string& text, const std::string& rest) {
    const size_t close = text.find(')');
    // A close at index 1 or less would mean no hex digits, so at least one digit is required.
    if (text.empty() || text[0] != '(' || close == std::string::npos || close < 2) return false;
    for (size_t i = 1; i < close; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    // In this template 'd' matches any decimal digit and every other character must match exactly.
    const std::string stamp = " dddd/dd/dd dd:dd:dd.ddd\n";  // d: a decimal digit
    // The exact length check rejects extra or missing text and keeps the indexes below within the
    // string.
    if (text.size() != close + 1 + stamp.size() + rest.size()) return false;
    for (size_t i = 0; i < stamp.size(); ++i) {
        const char c = text[close + 1 + i];
        if (stamp[i] == 'd' ? !(c >= '0' && c <= '9') : c != stamp[i]) return false;
    }
    return text.compare(close + 1 + stamp.size(), std::string::npos, rest) == 0;
}
}  // namespace

// The store's log writer, captured: "path|text".
void WriteLog(const char* path, const char* format, ...) {
    char text[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_written += std::string(path) + "|" + text;
}

TEST(LogFormat, TextsAndThresholds) {
    const uint8_t digest[3] = {0x00, 0x0A, 0xFF};
    struct Case {
        std::function<void(int)> log;
        int threshold;  // written above this level
        const char* text;
    } cases[] = {
        {[](int l) { LogFailure(l, "Get CRL Issuer DName", "PrepareCrlInfo", "q.log"); }, 0,
         "q.log|PrepareCrlInfo >> Get CRL Issuer DName failed\n"},
        {[](int l) { LogMessage(l, "no row", "Qlk_GetCrlInfo", "q.log"); }, 0, "q.log|Qlk_GetCrlInfo >> no row\n"},
        {[](int l) { LogFailureCode(l, "DB_WriteCRL", -405, "Qlk_VerifyAndAddCRL", "q.log"); }, 0,
         "q.log|Qlk_VerifyAndAddCRL >> DB_WriteCRL failed, Error code is -405\n"},
        {[](int l) { LogCodecError(l, "Decode CRL", "Value Range incorrect", "seq1.int2", "Qlk_VerifyAndAddCRL", "q.log"); },
         2, "q.log|Qlk_VerifyAndAddCRL >> Decode CRL, Error Message is Value Range incorrect\nObject is seq1.int2\n"},
        {[](int l) { LogAllocFailure(l, "One CRL Entry element", 88, "Qlk_VerifyAndAddCRL", "q.log"); }, 2,
         "q.log|Qlk_VerifyAndAddCRL >> alloc memory for One CRL Entry element failed, the req size is 88\n"},
        {[](int l) { LogValue(l, "Serial", "1234", "PrepareCertInfo", "q.log"); }, 3, "q.log|PrepareCertInfo\nSerial : 1234\n"},
        {[&](int l) { LogHex(l, "Thumb", digest, 3, "PrepareCertInfo", "q.log"); }, 3, "q.log|PrepareCertInfo\nThumb : 000AFF\n"},
    };
    // Each formatter stays silent at its threshold and writes its exact text one level above.
    // LogValue, for example, writes nothing at 3 and its line at 4.
    for (const Case& c : cases) {
        g_written.clear();
        c.log(c.threshold);
        EXPECT_EQ(g_written, "") << c.text;
        c.log(c.threshold + 1);
        EXPECT_EQ(g_written, c.text);
    }
}

TEST(LogFormat, CompareShowsValuesAboveLevelTwo) {
    g_written.clear();
    // At level 2 only the message is written; at level 3 a line with both named values follows.
    LogCompare(2, "Count differs", "Count", 3, "Expected", 4, "Qlk_GetCrlThumb", "q.log");
    EXPECT_EQ(g_written, "q.log|Qlk_GetCrlThumb >> Count differs\n");
    g_written.clear();
    LogCompare(3, "Count differs", "Count", 3, "Expected", 4, "Qlk_GetCrlThumb", "q.log");
    EXPECT_EQ(g_written, "q.log|Qlk_GetCrlThumb >> Count differs\nCount is 3 & Expected is 4\n");
}

TEST(LogFormat, TraceLines) {
    ScopedWorkDir dir;
    WriteTrace("trace.log", "%s >> VerifyMessage >> Signature incorrect\n", "(Skip)");
    // Calls with an empty or null path must write nothing anywhere; extra text in trace.log would
    // fail the exact length check below.
    WriteTrace("", "nothing");
    WriteTrace(nullptr, "nothing");
    std::string text;
    for (char c : ReadTestText("trace.log"))
        if (c != '\r') text += c;  // a text-mode file on Windows
    EXPECT_TRUE(IsStampedTrace(text, "(Skip) >> VerifyMessage >> Signature incorrect\n")) << text;
}
