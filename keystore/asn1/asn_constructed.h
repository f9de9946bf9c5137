// The constructed types: SEQUENCE (ASN_STRUCTURE, ASN_SEQUENCE), CHOICE and SEQUENCE OF / SET OF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "keystore/asn1/asn_context.h"
#include "keystore/asn1/asn_type.h"

// Components in an array of pointers, in encoding order.
class ASN_CONSTRUCTED : public ASN_TYPE {
public:
    ASN_CONSTRUCTED(int32_t tag, uint8_t options, int32_t universal, const char* dumpName);
    ~ASN_CONSTRUCTED() override;

    int32_t ContentLength(ASN_CONTEXT& ctx) override;
    void EncodeContent(ASN_CONTEXT& ctx) override;
    void Reset() override;
    int IsPresent() override;
    int Dump(ASN_CONTEXT& ctx, const char* file) override;
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;
    // A new element copied from object; NULL for types without elements or on allocation failure.
    virtual ASN_TYPE* NewElementFrom(const ASN_TYPE& object) = 0;
    // A new default element (tag -1, options 0); NULL as above.
    virtual ASN_TYPE* NewElement() = 0;

    // Appends object; NULL throws "Memory allocation error!" (-1).
    void AddComponent(ASN_TYPE* object);
    // Stores object at the index of its context tag (appends it when it has none).
    void AddAlternative(ASN_TYPE* object);
    // The storage primitive: index -1 appends; with copy NewElementFrom(object) is stored; the
    // array grows in steps of step slots (16 when 0 or less).
    void Put(ASN_TYPE* object, bool copy, int32_t index, int32_t step);
    // The object at slot i, NULL when i is not below the count.
    ASN_TYPE* GetComponent(uint32_t i) const { return i < count_ ? components_[i] : nullptr; }
    uint32_t ComponentCount() const { return count_; }
    void CopyValueFrom(const ASN_TYPE& other) override;

protected:
    ASN_TYPE** components_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};

// A structure whose components are members of the subclass (not released here).
class ASN_STRUCTURE : public ASN_CONSTRUCTED {
public:
    using ASN_CONSTRUCTED::ASN_CONSTRUCTED;
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;
    ASN_TYPE* NewElementFrom(const ASN_TYPE&) override { return nullptr; }
    ASN_TYPE* NewElement() override { return nullptr; }
};

class ASN_SEQUENCE : public ASN_STRUCTURE {
public:
    ASN_SEQUENCE(int32_t tag, uint8_t options) : ASN_STRUCTURE(tag, options, ASN_TAG_SEQUENCE, "seq") {}
};

// A CHOICE: alternatives stored at the index of their context tag, the chosen index (-1: none).
// Its own context tag is always explicit.
class ASN_CHOICE : public ASN_STRUCTURE {
public:
    ASN_CHOICE(int32_t tag, uint8_t options);
    int32_t ContentLength(ASN_CONTEXT& ctx) override;
    void EncodeContent(ASN_CONTEXT& ctx) override;
    void Encode(ASN_CONTEXT& ctx) override;
    int32_t EncodedLength(ASN_CONTEXT& ctx) override;
    int IsPresent() override;
    int32_t Decode(ASN_CONTEXT& ctx, int32_t size) override;
    int DecodeTag(ASN_CONTEXT& ctx) override;
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;
    void CopyValueFrom(const ASN_TYPE& other) override;

    void SetChosen(int32_t index) { chosen_ = index; }
    int32_t GetChosen() const { return chosen_; }
    // The chosen alternative, NULL when none.
    ASN_TYPE* Chosen() const { return chosen_ >= 0 ? GetComponent(uint32_t(chosen_)) : nullptr; }

private:
    ASN_TYPE* ChosenOrThrow(ASN_CONTEXT& ctx, const char* message);
    int32_t chosen_ = -1;
};

// SEQUENCE OF (universal 16) or SET OF (17): heap elements owned by the list, with a size
// constraint (minimum -1: none; maximum -1: exactly the minimum).
class ASN_SEQOF : public ASN_CONSTRUCTED {
public:
    ASN_SEQOF(int32_t universal, int32_t tag, uint8_t options, int32_t minimum = -1, int32_t maximum = -1);
    ~ASN_SEQOF() override;
    int CheckValue() override;
    // Decodes the elements into an emptied list.
    int32_t DecodeContent(ASN_CONTEXT& ctx, int32_t length) override;
    void CopyValueFrom(const ASN_TYPE& other) override;

    // Appends a copy of object and marks object a list element.
    void AddElementCopy(ASN_TYPE& object);
    // Destroys every element; count and capacity 0, cached length -1.
    void ClearElements();
    // A decode of definite length keeps at most n elements and passes over the rest of the content
    // unread (for readers that look at the first elements only); 0 keeps all.
    void DecodeOnlyFirst(uint32_t n) { decodeLimit_ = n; }

protected:
    // Bytes each element object takes, charged against the decode's memory allowance.
    size_t elementSize_ = 0;

private:
    int32_t minimum_;
    int32_t maximum_;
    uint32_t decodeLimit_ = 0;
};

// A SEQUENCE OF over element type T, which is constructed with (tag, options).
template <class T>
class ASN_SEQOF_T : public ASN_SEQOF {
public:
    ASN_SEQOF_T(int32_t tag, uint8_t options, int32_t universal = ASN_TAG_SEQUENCE, int32_t minimum = -1,
                int32_t maximum = -1)
        : ASN_SEQOF(universal, tag, options, minimum, maximum) {
        elementSize_ = sizeof(T);
    }
    ASN_TYPE* NewElement() override { return new (std::nothrow) T(-1, 0); }
    ASN_TYPE* NewElementFrom(const ASN_TYPE& object) override {
        T* element = new (std::nothrow) T(-1, 0);
        if (element) element->CopyValueFrom(object);
        return element;
    }
    // Element i, NULL when out of range.
    T* Element(uint32_t i) const { return static_cast<T*>(GetComponent(i)); }
    // Empties this list and appends a deep copy of every element of other.
    void CopyList(const ASN_SEQOF_T<T>& other) {
        ClearElements();
        for (uint32_t i = 0; i < other.ComponentCount(); ++i) AddElementCopy(*other.GetComponent(i));
    }
};
