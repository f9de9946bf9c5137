// ASN_BUFFER, the byte buffer that holds the codec's values, encodings and input.
#pragma once
#include <cstdint>

// Buffer modes.
enum AsnBufferMode : uint8_t {
    ASN_BUF_GROWING = 0,   // heap memory that grows by itself on every write
    ASN_BUF_RESERVED = 1,  // heap memory whose owner reserves room before writing
    ASN_BUF_ATTACHED = 2,  // a caller's memory, attached without copying; never written
};

// Octets with a length. Every write keeps one zero octet after the last octet held (modes 0 and
// 1), so a buffer holding text reads as a zero-terminated string; the capacity counts that octet.
// Failures throw an allocated EXCEPTION_HANDLE: a failed allocation, or a write that does not fit
// a reserved or attached buffer, "Memory allocation error" (-1).
class ASN_BUFFER {
public:
    explicit ASN_BUFFER(uint8_t mode = ASN_BUF_GROWING) : mode_(mode) {}
    ~ASN_BUFFER();
    ASN_BUFFER(const ASN_BUFFER&) = delete;
    ASN_BUFFER& operator=(const ASN_BUFFER&) = delete;

    // Room for n octets plus the terminating zero: the capacity becomes n + 1 rounded up to a
    // multiple of 16 unless it already lies within 16 octets above that; never below the length.
    void Reserve(int32_t n);

    // Replace the contents.
    void SetBytes(const void* data, int32_t n);
    void SetText(const char* text);
    void SetByte(uint8_t octet);
    void CopyBuffer(const ASN_BUFFER& other);
    // Add at the end.
    void Append(const void* data, int32_t n);
    void AppendText(const char* text);
    void AppendByte(uint8_t octet);
    // Length 0; TruncateBuffer drops the last n octets (all when n exceeds the length).
    void ClearBuffer();
    void TruncateBuffer(int32_t n);
    // Makes the buffer a view of a caller's n octets (mode 2); the memory stays the caller's.
    void Attach(const void* data, int32_t n);

    int32_t BufferLength() const { return length_; }
    const uint8_t* BufferData() const { return data_; }
    // Octet i, or -1 when i is outside the contents.
    int ByteAt(int32_t i) const { return (i >= 0 && i < length_) ? data_[i] : -1; }
    // Length and octets equal.
    bool BuffersEqual(const ASN_BUFFER& other) const;
    uint8_t Mode() const { return mode_; }
    uint32_t Capacity() const { return capacity_; }
    // Room left for writes without growing (modes 1 and 2).
    int64_t Room() const { return int64_t(capacity_) - 1 - length_; }

private:
    void Resize(uint64_t capacity);
    void MakeRoom(int64_t newLength);

    uint8_t mode_;
    uint8_t* data_ = nullptr;
    int32_t length_ = 0;
    uint32_t capacity_ = 0;
};
