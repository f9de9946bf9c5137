// EXCEPTION_HANDLE, the one object in which every codec failure travels, with the codec's error codes.
#pragma once
#include <cstdint>
#include <new>

// Error codes of the codec (EXCEPTION_HANDLE::Code).
enum AsnErrorCode {
    ASN_E_MEMORY = -1,            // allocation failed, or a write beyond a reserved buffer
    ASN_E_NULL_POINTER = -2,      // a buffer or input without storage
    ASN_E_GET_CONTENT = -202,     // a length field or content cut short
    ASN_E_PREENCODED = -203,      // a pre-encoded value with a bad tag
    ASN_E_GET_TAG = -204,         // a tag read failed before the end of the input
    ASN_E_TAG_LIMIT = -205,       // a tag number of more than four base-128 octets
    ASN_E_LENGTH_LIMIT = -206,    // a length of 2^31 or more
    ASN_E_NOT_SET = -207,         // a mandatory value missing at encoding
    ASN_E_NULL_ENTRY = -208,      // an empty component slot
    ASN_E_TAG = -210,             // a missing or wrong tag
    ASN_E_LOST = -211,            // indefinite length inside a limit, or a mandatory component lost
    ASN_E_TOO_MUCH = -212,        // a value longer than its enclosing block
    ASN_E_TOO_FEW = -215,         // components shorter than their block
    ASN_E_CHOICE = -216,          // a CHOICE without a choice
    ASN_E_LENGTH_FIELD = -217,    // a pre-encoded value with an indefinite or oversized length
    ASN_E_RANGE = -218,           // a constraint or a value's form not met
    ASN_E_TIME_SPACE = -219,      // a time text does not fit its output
    ASN_E_END_OF_DATA = -1001,    // end of input
};

// A codec failure: message, component path of the failing object, code and nesting depth.
// Type objects throw it by value; buffers and readers throw a newly allocated one (possibly NULL
// when even that allocation failed). RunCodec below catches both forms.
class EXCEPTION_HANDLE {
public:
    EXCEPTION_HANDLE() { Clear(); }
    EXCEPTION_HANDLE(const char* message, int code);

    EXCEPTION_HANDLE& SetMessage(const char* message);
    EXCEPTION_HANDLE& SetCode(int code) { code_ = code; return *this; }
    void SetDepth(int depth) { depth_ = depth; }
    void SetObject(const char* path);
    // Code 0, message and object empty.
    void Clear() { message_[0] = 0; object_[0] = 0; code_ = 0; depth_ = 0; }

    const char* Message() const { return message_; }
    const char* Object() const { return object_; }
    int Code() const { return code_; }
    int Depth() const { return depth_; }

private:
    char message_[256];
    char object_[512];
    int32_t code_;
    int32_t depth_;
};

// Throws a newly allocated EXCEPTION_HANDLE (NULL when it cannot be allocated).
[[noreturn]] void ThrowNewException(const char* message, int code);

// Copies a caught allocated exception into out and releases it; NULL becomes a memory failure.
void TakeAllocatedException(EXCEPTION_HANDLE* thrown, EXCEPTION_HANDLE& out);

// Runs work and catches every codec failure: both forms of EXCEPTION_HANDLE and allocation
// failures. Returns true when work finished; otherwise failure holds what went wrong.
template <class Work>
[[nodiscard]] bool RunCodec(Work&& work, EXCEPTION_HANDLE& failure) {
    try {
        work();
        return true;
    } catch (const EXCEPTION_HANDLE& e) {
        failure = e;
    } catch (EXCEPTION_HANDLE* e) {
        TakeAllocatedException(e, failure);
    } catch (const std::bad_alloc&) {
        failure = EXCEPTION_HANDLE("Memory allocation error", ASN_E_MEMORY);
    }
    return false;
}
