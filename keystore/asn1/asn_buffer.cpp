// ASN_BUFFER: reservation and bounded writes.
#include "keystore/asn1/asn_buffer.h"

#include <cstdlib>
#include <cstring>

#include "keystore/asn1/exception_handle.h"

namespace {
// Every failure in this file reports ASN_E_MEMORY with the same message.
[[noreturn]] void ThrowMemory() { ThrowNewException("Memory allocation error", ASN_E_MEMORY); }
}  // namespace

ASN_BUFFER::~ASN_BUFFER() {
    if (mode_ != ASN_BUF_ATTACHED) std::free(data_);
}

void ASN_BUFFER::Resize(uint64_t capacity) {
    // Capacities above 0x7FFFFFF0 are refused, so the size always fits the uint32 field and the
    // int32 lengths. On a failed realloc data_ is left pointing at the old block, because the
    // throw comes before the assignment.
    if (capacity > 0x7FFFFFF0u) ThrowMemory();
    void* p = std::realloc(data_, size_t(capacity));
    if (!p) ThrowMemory();
    data_ = static_cast<uint8_t*>(p);
    capacity_ = uint32_t(capacity);
}

void ASN_BUFFER::Reserve(int32_t n) {
    if (mode_ == ASN_BUF_ATTACHED) return;  // the caller's memory is never resized
    // Never shrinks below the current length. Example: n 20 and length 5 give need 21. A capacity
    // of 32 is kept (32 is no more than 37), a capacity of 16 becomes (21+15)&~15 = 32, and a
    // capacity of 48 shrinks to 32.
    int64_t want = n < length_ ? length_ : n;
    uint64_t need = uint64_t(want) + 1;
    if (capacity_ >= need && capacity_ <= need + 16) return;
    Resize((need + 15) & ~uint64_t(15));
    // The terminator is rewritten because a first allocation holds no initialized octets.
    data_[length_] = 0;
}

void ASN_BUFFER::MakeRoom(int64_t newLength) {
    // The limit keeps newLength+1, once rounded up to 16, within Resize's 0x7FFFFFF0 cap.
    if (newLength > 0x7FFFFFEF) ThrowMemory();
    if (mode_ == ASN_BUF_GROWING) {
        Reserve(int32_t(newLength));
    } else if (mode_ == ASN_BUF_ATTACHED || newLength + 1 > int64_t(capacity_)) {
        ThrowMemory();
    }
}

void ASN_BUFFER::SetBytes(const void* data, int32_t n) {
    if (n < 0) ThrowMemory();
    MakeRoom(n);
    // memmove is used because the source may lie inside this same buffer.
    if (n) std::memmove(data_, data, size_t(n));
    length_ = n;
    data_[length_] = 0;
}

void ASN_BUFFER::SetText(const char* text) { SetBytes(text, int32_t(std::strlen(text))); }

void ASN_BUFFER::SetByte(uint8_t octet) { SetBytes(&octet, 1); }

void ASN_BUFFER::CopyBuffer(const ASN_BUFFER& other) {
    // Copying into itself is skipped, because SetBytes would otherwise resize the very data it
    // reads from.
    if (&other != this) SetBytes(other.data_, other.length_);
}

void ASN_BUFFER::Append(const void* data, int32_t n) {
    if (n < 0) ThrowMemory();
    MakeRoom(int64_t(length_) + n);
    if (n) std::memcpy(data_ + length_, data, size_t(n));
    length_ += n;
    data_[length_] = 0;
}

void ASN_BUFFER::AppendText(const char* text) { Append(text, int32_t(std::strlen(text))); }

void ASN_BUFFER::AppendByte(uint8_t octet) {
    // The fast path needs room for the octet and the terminator, that is, length+2 octets.
    if (mode_ != ASN_BUF_ATTACHED && int64_t(length_) + 2 <= int64_t(capacity_)) {
        data_[length_++] = octet;  // fast path: room already there
        data_[length_] = 0;
        return;
    }
    Append(&octet, 1);
}

void ASN_BUFFER::ClearBuffer() {
    // An attached buffer only forgets the caller's pointer. An owned buffer keeps its memory for
    // reuse.
    if (mode_ == ASN_BUF_ATTACHED) {
        data_ = nullptr;
        capacity_ = 0;
    } else if (data_) {
        data_[0] = 0;
    }
    length_ = 0;
}

void ASN_BUFFER::TruncateBuffer(int32_t n) {
    if (n <= 0) return;
    // Example: with length 10, n 3 leaves 7 and n 12 leaves 0. An n of zero or below changes
    // nothing.
    length_ = n >= length_ ? 0 : length_ - n;
    if (data_ && mode_ != ASN_BUF_ATTACHED) data_[length_] = 0;
}

void ASN_BUFFER::Attach(const void* data, int32_t n) {
    // Owned memory is released before the caller's pointer replaces it. A null data pointer gives
    // length 0.
    if (mode_ != ASN_BUF_ATTACHED) std::free(data_);
    mode_ = ASN_BUF_ATTACHED;
    data_ = const_cast<uint8_t*>(static_cast<const uint8_t*>(data));
    length_ = data ? n : 0;
    capacity_ = uint32_t(length_);
}

bool ASN_BUFFER::BuffersEqual(const ASN_BUFFER& other) const {
    // Lengths are compared first, so two empty buffers compare equal without reading their data,
    // which may be null.
    return length_ == other.length_ && (length_ == 0 || std::memcmp(data_, other.data_, size_t(length_)) == 0);
}
