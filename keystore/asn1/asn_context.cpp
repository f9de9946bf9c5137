// ASN_CONTEXT: bounded input reads, component paths and the throw of type-object failures.
#include "keystore/asn1/asn_context.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

ASN_CONTEXT g_asnContext;

ASN_CONTEXT::ASN_CONTEXT() : ASN_CONTEXT(ASN_BUF_RESERVED) {}

ASN_CONTEXT::ASN_CONTEXT(uint8_t bufferMode) : buffer_(bufferMode) {
    path_[0] = 0;
    savedPath_[0] = 0;
    levels_.reserve(16);
}

// Returns the context to its state before any input. Read and mark positions go to 0, the decode
// allowance is emptied, the buffer is cleared and the exception and both paths are reset.
void ASN_CONTEXT::Rewind() {
    position_ = 0;
    mark_ = 0;
    charged_ = 0;
    buffer_.ClearBuffer();
    exception_.Clear();
    ResetPaths();
}

void ASN_CONTEXT::ResetPaths() {
    depth_ = 1;
    sibling_ = 1;
    path_[0] = 0;
    savedPath_[0] = 0;
    levels_.clear();
}

// A negative n is taken as 0. The exception, depth and paths are left as they were, so Rewind or
// ResetPaths must come first when the context is reused.
void ASN_CONTEXT::AttachInput(const void* data, int32_t n) {
    buffer_.Attach(data, n < 0 ? 0 : n);
    position_ = 0;
    mark_ = 0;
    charged_ = 0;
}

void ASN_CONTEXT::ChargeDecode(int64_t bytes) {
    // The allowance grows with the attached input. For a 100-octet input, 100 * 64 + 65536 = 71936
    // bytes may be charged, and the charge that passes this fails the decode.
    charged_ += bytes;
    if (charged_ > int64_t(buffer_.BufferLength()) * 64 + 65536)
        Throw(ASN_E_MEMORY, "Memory allocation error : the input needs more memory than its length allows");
}

int ASN_CONTEXT::ReadByte() {
    exception_.Clear();
    // Returns -2 with the exception cleared, which tells the caller there is no buffer at all, as
    // opposed to reaching the end of data.
    if (!buffer_.BufferData()) return -2;
    if (position_ >= buffer_.BufferLength()) {
        exception_.SetMessage("Reach end of data").SetCode(ASN_E_END_OF_DATA);
        return -1;
    }
    return buffer_.BufferData()[position_++];
}

int32_t ASN_CONTEXT::ReadBytes(void* out, int32_t n) {
    exception_.Clear();
    // A count of zero reads nothing and succeeds. A negative count returns -1 without setting an
    // exception.
    if (n <= 0) return n == 0 ? 0 : -1;
    if (!buffer_.BufferData()) return -2;
    // Comparing n against the octets left avoids computing position_ + n, and nothing is copied on
    // a short read.
    if (n > buffer_.BufferLength() - position_) {
        exception_.SetMessage("Reach end of data").SetCode(ASN_E_END_OF_DATA);
        return -1;
    }
    std::memcpy(out, buffer_.BufferData() + position_, size_t(n));
    position_ += n;
    return n;
}

void ASN_CONTEXT::SkipInput(int32_t n) {
    // Clamped to what remains. With 10 octets left, skipping 15 moves 10 and a negative n moves
    // nothing.
    int32_t left = buffer_.BufferLength() - position_;
    position_ += (n < 0 ? 0 : (n > left ? left : n));
}

void ASN_CONTEXT::UnreadInput(int32_t n) {
    // Clamped so the position never goes below 0.
    position_ -= (n < 0 ? 0 : (n > position_ ? position_ : n));
}

void ASN_CONTEXT::PushPath(const char* dumpName) {
    PathLevel level;
    size_t n = 0;
    // Keeps at most 12 characters of the name, the same number Path() shows.
    for (; dumpName && dumpName[n] && n < sizeof level.name - 1; ++n) level.name[n] = dumpName[n];
    level.name[n] = 0;
    // The level records its sibling number, and its own children then count from 1.
    level.number = sibling_;
    levels_.push_back(level);
    ++depth_;
    sibling_ = 1;
}

void ASN_CONTEXT::PopPath() {
    if (levels_.empty()) return;
    PathLevel level = levels_.back();
    levels_.pop_back();
    --depth_;
    // The next object at the parent level gets the following number. After entering "seq" as
    // sibling 1 and leaving it, the next sibling is 2.
    sibling_ = level.number + 1;
}

const char* ASN_CONTEXT::Path() const {
    int32_t length = 0;
    for (const PathLevel& level : levels_) {
        // "." name number, cut to what the path can hold
        char part[32];
        int n = 0;
        if (length > 0) part[n++] = '.';
        for (const char* s = level.name; *s && n < 12; ++s) part[n++] = *s;
        char digits[12];
        int d = 0;
        uint32_t v = uint32_t(level.number);
        // Digits are produced least significant first, then copied back in reverse, so 12 becomes
        // "12".
        do { digits[d++] = char('0' + v % 10); v /= 10; } while (v && d < 11);
        while (d) part[n++] = digits[--d];
        // Truncates the part so path_ always keeps room for its terminating zero.
        int room = int(sizeof path_) - 1 - length;
        if (n > room) n = room;
        std::memcpy(path_ + length, part, size_t(n));
        length += n;
    }
    path_[length] = 0;
    return path_;
}

void ASN_CONTEXT::SaveMissingPath() {
    // Only the first missing value is kept, so later misses in the same pass do not overwrite it.
    if (savedPath_[0]) return;
    const char* path = Path();
    std::memcpy(savedPath_, path, std::strlen(path) + 1);
}

void ASN_CONTEXT::Throw(int code, const char* format, ...) {
    char message[256];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the formatted message to 255 characters.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    exception_.SetMessage(message).SetCode(code);
    exception_.SetDepth(depth_);
    exception_.SetObject(Path());
    throw EXCEPTION_HANDLE(exception_);
}

void ASN_CONTEXT::ThrowAtSavedPath(int code, const char* message) {
    exception_.SetMessage(message).SetCode(code);
    exception_.SetDepth(depth_);
    exception_.SetObject(savedPath_);
    throw EXCEPTION_HANDLE(exception_);
}

// Keeps the message and code the reader already put in the exception, and adds only the depth and
// current path.
void ASN_CONTEXT::ThrowCurrent() {
    exception_.SetDepth(depth_);
    exception_.SetObject(Path());
    throw EXCEPTION_HANDLE(exception_);
}
