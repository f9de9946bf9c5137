// ASN_CONTEXT: the state of one encode or decode (buffer, read position, exception, readers'
// scratch buffers, depth and component path) and ASN_TAG, the tag reader's result.
#pragma once
#include <cstdint>
#include <vector>

#include "keystore/asn1/asn_buffer.h"
#include "keystore/asn1/exception_handle.h"

// A tag as read: constructed flag, raw identifier octets, class (0 universal to 3 private) and
// number (-1 for none, as for an end-of-contents pair 00 00).
struct ASN_TAG {
    uint8_t constructed = 0;
    ASN_BUFFER raw;
    uint8_t tagClass = 0;
    int32_t number = -1;

    int32_t RawLength() const { return raw.BufferLength(); }
};

class ASN_CONTEXT {
public:
    // The data buffer in mode 1 (owned, reserved by the caller) or the mode given.
    ASN_CONTEXT();
    explicit ASN_CONTEXT(uint8_t bufferMode);
    ASN_CONTEXT(const ASN_CONTEXT&) = delete;
    ASN_CONTEXT& operator=(const ASN_CONTEXT&) = delete;

    // Read position 0, depth 1, sibling number 1, both paths empty, buffer length 0.
    void Rewind();
    // Makes the caller's n octets the input, without copying (they must outlive the decode).
    void AttachInput(const void* data, int32_t n);
    void Reserve(int32_t n) { buffer_.Reserve(n); }
    void Append(const void* data, int32_t n) { buffer_.Append(data, n); }
    ASN_BUFFER& Buffer() { return buffer_; }
    const ASN_BUFFER& Buffer() const { return buffer_; }

    // Input side. ReadByte returns the octet, -1 at the end of the input (the exception then holds
    // "Reach end of data", -1001) or -2 without storage; ReadBytes returns n, -1 when fewer than n
    // remain (nothing copied) or -2. Both clear the exception first.
    int ReadByte();
    int32_t ReadBytes(void* out, int32_t n);
    int AtEndOfInput() const { return position_ >= buffer_.BufferLength(); }
    int32_t InputOffset() const { return position_; }
    int32_t InputLeft() const { return buffer_.BufferLength() - position_; }
    const uint8_t* InputAt(int32_t offset) const { return buffer_.BufferData() + offset; }
    void MarkInput() { mark_ = position_; }
    // Counts bytes of decoded objects against the decode's allowance, 64 bytes for each input
    // octet and 64 KiB more; beyond it the decode fails ("Memory allocation error", -1), so a
    // small input cannot make the decode take much memory.
    void ChargeDecode(int64_t bytes);
    void RestoreInput() { position_ = mark_; }
    void RewindInput() { position_ = 0; }
    void SkipInput(int32_t n);
    void UnreadInput(int32_t n);

    EXCEPTION_HANDLE& Exception() { return exception_; }
    ASN_TAG& Tag() { return tag_; }
    ASN_BUFFER& LengthOctets() { return lengthOctets_; }
    ASN_BUFFER& Content() { return content_; }

    // Component path. PushPath enters an object (depth + 1, "name<sibling>" appended); PopPath
    // leaves it, and the next sibling gets the next position.
    void PushPath(const char* dumpName);
    void PopPath();
    // A structure that skips an absent component moves the sibling number on itself.
    void SkipSibling() { ++sibling_; }
    int32_t Depth() const { return depth_; }
    // The path of the levels entered, "name<sibling>" joined by "." and cut to 511 characters;
    // written out only when asked for, as a decode enters many more levels than it reports.
    const char* Path() const;
    const char* SavedPath() const { return savedPath_; }
    // Saves the current path as the first missing mandatory value, unless one is saved already.
    void SaveMissingPath();
    void ResetPaths();

    // Fills the exception (message from the printf format, code, depth, current or saved path)
    // and throws a copy of it.
    [[noreturn]] void Throw(int code, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    [[noreturn]] void ThrowAtSavedPath(int code, const char* message);
    // Throws the exception as a reader left it, with the current path.
    [[noreturn]] void ThrowCurrent();

private:
    // A level keeps its own copy of the name, as much of it as a path shows: the object entered
    // may be gone when the path is asked for after a failure has unwound.
    struct PathLevel {
        char name[13];
        int32_t number;  // this level's position among its siblings
    };

    ASN_BUFFER buffer_;
    int32_t mark_ = 0;
    int32_t position_ = 0;
    int64_t charged_ = 0;
    EXCEPTION_HANDLE exception_;
    ASN_TAG tag_;
    ASN_BUFFER lengthOctets_;
    ASN_BUFFER content_;
    int32_t depth_ = 0;
    int32_t sibling_ = 1;
    mutable char path_[512];
    char savedPath_[512];
    std::vector<PathLevel> levels_;
};

// The library's own context, built when the library loads; nothing uses it.
extern ASN_CONTEXT g_asnContext;
