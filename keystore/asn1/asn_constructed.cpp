// SEQUENCE, CHOICE and SEQUENCE OF: component storage, the structure length rules with deferred
// and missing values, and the component and element decode loops.
#include "keystore/asn1/asn_constructed.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "keystore/asn1/asn_reader.h"
#include "keystore/asn1/exception_handle.h"
#include "keystore/asn1/large_list_trace.h"

// ---- ASN_CONSTRUCTED

ASN_CONSTRUCTED::ASN_CONSTRUCTED(int32_t tag, uint8_t options, int32_t universal, const char* dumpName)
    : ASN_TYPE(tag, options, universal, 0x20, dumpName) {}

// Only the pointer array is freed. The components themselves are not deleted here.
ASN_CONSTRUCTED::~ASN_CONSTRUCTED() { std::free(components_); }

// An index of -1 appends after the last slot, while any other index stores at that slot. The array
// grows to position p, and the new slots between are set to null, so count_ becomes the highest
// slot used plus one. At most 0x1000000 slots are allowed.
void ASN_CONSTRUCTED::Put(ASN_TYPE* object, bool copy, int32_t index, int32_t step) {
    if (step <= 0) step = 16;
    uint64_t p = index == -1 ? uint64_t(count_) + 1 : uint64_t(index) + 1;
    if (index < -1 || p > 0x1000000) ThrowNewException("Memory allocation error", ASN_E_MEMORY);
    if (p > capacity_) {
        // Appends grow by half again at least, so a long list is not copied once per step.
        uint64_t want = index == -1 ? std::max<uint64_t>(p, uint64_t(capacity_) + capacity_ / 2) : p;
        uint64_t capacity = (want + uint64_t(step) - 1) / uint64_t(step) * uint64_t(step);
        void* grown = std::realloc(components_, size_t(capacity) * sizeof(ASN_TYPE*));
        if (!grown) ThrowNewException("Memory allocation error", ASN_E_MEMORY);
        components_ = static_cast<ASN_TYPE**>(grown);
        for (uint64_t i = capacity_; i < capacity; ++i) components_[i] = nullptr;
        capacity_ = uint32_t(capacity);
    }
    ASN_TYPE* stored = object;
    if (copy) {
        // With copy set, a new object from NewElementFrom is stored and the caller keeps the
        // original. Otherwise the pointer itself is stored.
        stored = NewElementFrom(*object);
        if (!stored) ThrowNewException("Memory allocation error!", ASN_E_MEMORY);
    }
    components_[p - 1] = stored;
    if (p > count_) count_ = uint32_t(p);
}

void ASN_CONSTRUCTED::AddComponent(ASN_TYPE* object) {
    if (!object) ThrowNewException("Memory allocation error!", ASN_E_MEMORY);
    Put(object, false, -1, 16);
}

void ASN_CONSTRUCTED::AddAlternative(ASN_TYPE* object) {
    if (!object) ThrowNewException("Memory allocation error!", ASN_E_MEMORY);
    // A context-tagged alternative lands in the slot equal to its tag number, for example [2] in
    // slot 2. Untagged ones are appended, and the slots skipped in between stay null.
    Put(object, false, object->ContextTag() >= 0 ? object->ContextTag() : -1, 16);
}

int32_t ASN_CONSTRUCTED::ContentLength(ASN_CONTEXT& ctx) {
    // A list checks its element count against its bounds before it is measured.
    if ((flags_ & ASN_ST_LIST) && !CheckValue()) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    bool deferring = IsOptional() || (flags_ & ASN_ST_DEFERRED);
    int64_t total = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        ASN_TYPE* c = components_[i];
        if (!c) ctx.Throw(ASN_E_NULL_ENTRY, "Calculate Content length error : Array entry contain NULL");
        // Only the components before the first non-empty one inherit DEFERRED, so trailing absent
        // parts follow their own rules once some content exists.
        if (total == 0 && deferring) c->AddFlags(ASN_ST_DEFERRED);
        if (flags_ & ASN_ST_MISSING) c->AddFlags(ASN_ST_MISSING);
        total += c->EncodedLength(ctx);
        // A missing mandatory component makes a deferring parent missing too, and MISSING is also
        // passed down to every child.
        if ((c->Flags() & ASN_ST_MISSING) && !c->IsOptional() && deferring) flags_ |= ASN_ST_MISSING;
        if (total > 0x7FFFFFF0) ctx.Throw(ASN_E_LENGTH_LIMIT, "Length field reach computer limit");
    }
    // An all-empty deferring structure returns 0 without setting PRESENT, which its caller treats
    // as absent.
    if (total == 0 && deferring) return 0;
    flags_ |= ASN_ST_PRESENT;
    return int32_t(total);
}

void ASN_CONSTRUCTED::EncodeContent(ASN_CONTEXT& ctx) {
    // Components are encoded in their slot order, and a null slot throws rather than being
    // skipped.
    for (uint32_t i = 0; i < count_; ++i) {
        if (!components_[i]) ctx.Throw(ASN_E_NULL_ENTRY, "Encode Content error : Array entry contain NULL");
        components_[i]->Encode(ctx);
    }
}

void ASN_CONSTRUCTED::Reset() {
    ASN_TYPE::Reset();
    // The reset runs through every non-null component after this object's own state is reset.
    for (uint32_t i = 0; i < count_; ++i)
        if (components_[i]) components_[i]->Reset();
}

int ASN_CONSTRUCTED::IsPresent() {
    // An empty mandatory list counts as present, while an empty optional list or empty structure
    // does not. Otherwise every mandatory non-null component must be present and at least one must
    // be. For example, a structure whose components are all optional and absent returns 0.
    if (count_ == 0) return ((flags_ & ASN_ST_LIST) && !IsOptional()) ? 1 : 0;
    bool any = false;
    for (uint32_t i = 0; i < count_; ++i) {
        ASN_TYPE* c = components_[i];
        if (!c) continue;
        bool present = c->IsPresent() != 0;
        if (!present && !c->IsOptional()) return 0;
        any = any || present;
    }
    return any ? 1 : 0;
}

int ASN_CONSTRUCTED::Dump(ASN_CONTEXT& ctx, const char* file) {
    FILE* out = DumpOpen(ctx, file, false);
    if (!out) return 0;
    // The header line is written and the file closed before the children, which open the file
    // again for their own lines.
    if (count_ == 0) std::fputs("(None) ", out);
    std::fputs(IsOptional() ? "(Optional)\n" : "\n", out);
    std::fclose(out);
    for (uint32_t i = 0; i < count_; ++i) {
        if (components_[i]) {
            components_[i]->Dump(ctx, file);
        } else {
            // SkipSibling is called for a null slot, keeping the context's path position in step
            // with the slot index.
            ctx.SkipSibling();
        }
    }
    ctx.PopPath();
    return 1;
}

int32_t ASN_CONSTRUCTED::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    // The base class cannot decode content, so every call throws and the decoding subclasses
    // override it.
    ctx.Throw(ASN_E_NULL_ENTRY, "Decode Content error : Array entry contain NULL");
}

void ASN_CONSTRUCTED::CopyValueFrom(const ASN_TYPE& other) {
    ASN_TYPE::CopyValueFrom(other);
    const ASN_CONSTRUCTED& from = static_cast<const ASN_CONSTRUCTED&>(other);
    // Values are copied pairwise, only up to the shorter of the two component counts, and no
    // component is created.
    for (uint32_t i = 0; i < count_ && i < from.count_; ++i)
        if (components_[i] && from.components_[i]) components_[i]->CopyValueFrom(*from.components_[i]);
}

// ---- ASN_STRUCTURE

int32_t ASN_STRUCTURE::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    // A negative length means the content is unbounded, and then only the components' own tags end
    // the loop. Each component is given the octets still left in the block.
    int64_t consumed = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        ASN_TYPE* c = components_[i];
        if (!c) ctx.Throw(ASN_E_NULL_ENTRY, "Decode Content error : Array entry contain NULL");
        // Once the content is used up the next tag belongs to an enclosing block: the remaining
        // components are absent (a mandatory one at the very end of the input still reports it).
        bool usedUp = length >= 0 && consumed == length && !ctx.AtEndOfInput();
        // When the tag matches, the component is decoded within what remains of the block.
        if (!usedUp && c->DecodeTag(ctx)) {
            consumed += c->Decode(ctx, length >= 0 ? int32_t(length - consumed) : length);
        } else if (c->IsOptional()) {
            // An absent optional component only advances the path, and an absent component with a
            // default takes its default value.
            ctx.SkipSibling();
        } else if (c->HasDefault()) {
            c->SetDefault();
            ctx.SkipSibling();
        } else {
            ctx.PushPath(c->DumpName());
            ctx.Throw(ASN_E_LOST, "Decode error : STRUCTURE type object some component lost but not optional, Offset %ld",
                      long(ctx.InputOffset()));
        }
        // The overrun check runs after every component, so the error points at the first component
        // that crossed the block's end.
        if (length >= 0 && consumed > length)
            ctx.Throw(ASN_E_TOO_MUCH, "Decode error : STRUCTURE type object eat too much code, Upper %ld, Me : %ld, Offset %ld",
                      long(length), long(consumed), long(ctx.InputOffset()));
    }
    // Content left over after the last component is also an error when the length is definite.
    if (length >= 0 && consumed < length)
        ctx.Throw(ASN_E_TOO_FEW, "Decode error : STRUCTURE type object eat too few code, Upper %ld, Me : %ld, Offset %ld",
                  long(length), long(consumed), long(ctx.InputOffset()));
    return int32_t(consumed);
}

// ---- ASN_CHOICE

ASN_CHOICE::ASN_CHOICE(int32_t tag, uint8_t options)
    : ASN_STRUCTURE(tag, uint8_t(options & ~ASN_OPT_IMPLICIT), 0, "cho") {}

ASN_TYPE* ASN_CHOICE::ChosenOrThrow(ASN_CONTEXT& ctx, const char* message) {
    ASN_TYPE* alternative = Chosen();
    // The message is passed as a "%s" argument, so any % in it is never read as a format
    // directive.
    if (!alternative) ctx.Throw(ASN_E_NULL_ENTRY, "%s", message);
    return alternative;
}

int32_t ASN_CHOICE::ContentLength(ASN_CONTEXT& ctx) {
    bool deferring = IsOptional() || (flags_ & ASN_ST_DEFERRED);
    // If nothing is chosen, a deferring CHOICE counts as absent, and a mandatory one throws.
    if (chosen_ < 0) {
        if (deferring) return 0;
        ctx.Throw(ASN_E_CHOICE, "Calc Content Length error : Choice to none!");
    }
    ASN_TYPE* alternative = ChosenOrThrow(ctx, "Calc Content Length error : Array entry contain NULL");
    // Unlike a structure, the chosen alternative always inherits DEFERRED while the CHOICE is
    // deferring.
    if (deferring) alternative->AddFlags(ASN_ST_DEFERRED);
    if (flags_ & ASN_ST_MISSING) alternative->AddFlags(ASN_ST_MISSING);
    int32_t length = alternative->EncodedLength(ctx);
    if ((alternative->Flags() & ASN_ST_MISSING) && !alternative->IsOptional() && deferring) flags_ |= ASN_ST_MISSING;
    // PRESENT is withheld only when an optional CHOICE measures zero.
    if (!(length == 0 && IsOptional())) flags_ |= ASN_ST_PRESENT;
    return length;
}

int32_t ASN_CHOICE::EncodedLength(ASN_CONTEXT& ctx) {
    if (cachedLength_ != -1) return cachedLength_;
    ctx.PushPath(dumpName_);
    int64_t content = ContentLength(ctx);
    if (content == 0 && !(flags_ & ASN_ST_PRESENT)) {
        cachedLength_ = 0;
        return Leave(ctx, 0);
    }
    int64_t total = content;
    // The constructor strips IMPLICIT, so any tag on a CHOICE is written as an explicit wrapper
    // around the alternative's full encoding. Untagged, the length is exactly the alternative's.
    if (tagNumber_ >= 0) total += LengthOfLength(int32_t(content)) + TagLength(tagNumber_);
    if (total > 0x7FFFFFF0) ctx.Throw(ASN_E_LENGTH_LIMIT, "Length field reach computer limit");
    cachedLength_ = int32_t(total);
    return Leave(ctx, cachedLength_);
}

void ASN_CHOICE::Encode(ASN_CONTEXT& ctx) {
    ctx.PushPath(dumpName_);
    if (!(flags_ & ASN_ST_PRESENT)) {
        ctx.PopPath();
        return;
    }
    if (tagNumber_ >= 0) {
        WriteTag(ctx, ContextClassForm(), tagNumber_);
        // The content length of the wrapper is the alternative's encoded length, measured again
        // here.
        WriteLength(ctx, ContentLength(ctx));
    }
    ChosenOrThrow(ctx, "Encode Content error : Array entry contain NULL")->Encode(ctx);
    ctx.PopPath();
}

void ASN_CHOICE::EncodeContent(ASN_CONTEXT& ctx) {
    ChosenOrThrow(ctx, "Encode Content error : Array entry contain NULL")->Encode(ctx);
}

int ASN_CHOICE::IsPresent() {
    ASN_TYPE* alternative = Chosen();
    // A chosen alternative that is absent still counts when it is optional.
    return alternative && (alternative->IsPresent() || alternative->IsOptional()) ? 1 : 0;
}

int ASN_CHOICE::DecodeTag(ASN_CONTEXT& ctx) {
    if (tagNumber_ >= 0) return ASN_TYPE::DecodeTag(ctx);
    // Without a tag in the input, a list element or an optional or defaulted CHOICE reports no
    // match, while a mandatory one throws the context's current error.
    if (!ReadTag(ctx, true)) {  // no tag at all: answer for the CHOICE itself
        if (flags_ & ASN_ST_ELEMENT) return 0;
        if (IsOptional() || HasDefault()) return 0;
        ctx.PushPath(dumpName_);
        ctx.ThrowCurrent();
    }
    for (uint32_t i = 0; i < count_; ++i)
        if (components_[i] && components_[i]->DecodeTag(ctx)) return 1;
    return 0;
}

int32_t ASN_CHOICE::Decode(ASN_CONTEXT& ctx, int32_t size) {
    ctx.PushPath(dumpName_);
    int32_t headerOctets = 0;
    int32_t length = 0;
    // A false return from the explicit header read means the CHOICE is absent, so nothing is
    // consumed.
    if (tagNumber_ >= 0 && !ReadExplicitHeader(ctx, size, headerOctets, length, true)) return Leave(ctx, 0);
    int64_t consumed = DecodeContent(ctx, size);
    if (tagNumber_ >= 0) {
        // A definite explicit length must be filled exactly by the alternative. An indefinite one
        // must be closed by end-of-contents octets, which are counted in the result.
        if (length >= 0 && consumed != length)
            ctx.Throw(ASN_E_TOO_FEW, "Decode error : Explicit tag block eat too few code, Upper %ld, Me : %ld, Offset %ld",
                      long(length), long(consumed), long(ctx.InputOffset()));
        if (length < 0) consumed += ReadEndOfContents(ctx);
    }
    flags_ |= ASN_ST_PRESENT;
    cachedLength_ = -1;  // a re-encoding may differ in size (non-minimal input)
    return Leave(ctx, int32_t(headerOctets + consumed));
}

int32_t ASN_CHOICE::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    for (uint32_t i = 0; i < count_; ++i) {
        ASN_TYPE* alternative = components_[i];
        if (!alternative || !alternative->DecodeTag(ctx)) {
            // Each skipped slot advances the path, so the path stays aligned with the slot being
            // tried.
            ctx.SkipSibling();
            continue;
        }
        int32_t consumed = alternative->Decode(ctx, length);
        // The slot index becomes the choice, so an alternative placed by AddAlternative is
        // remembered by its context tag number.
        chosen_ = int32_t(i);
        return consumed;
    }
    ctx.Throw(ASN_E_CHOICE, "Decode error : nothing chosed in CHOICE");
}

void ASN_CHOICE::CopyValueFrom(const ASN_TYPE& other) {
    ASN_CONSTRUCTED::CopyValueFrom(other);
    // The choice index is copied after the component values, which the base copy matches by slot.
    chosen_ = static_cast<const ASN_CHOICE&>(other).chosen_;
}

// ---- ASN_SEQOF

ASN_SEQOF::ASN_SEQOF(int32_t universal, int32_t tag, uint8_t options, int32_t minimum, int32_t maximum)
    : ASN_CONSTRUCTED(tag, options, universal, "seqof"), minimum_(minimum), maximum_(maximum) {
    // The list flag turns on the bounds check in ContentLength and the empty-list rule in
    // IsPresent.
    flags_ |= ASN_ST_LIST;
}

ASN_SEQOF::~ASN_SEQOF() { ClearElements(); }

void ASN_SEQOF::ClearElements() {
    // A SEQUENCE OF owns its elements and deletes them, which the base destructor does not do.
    // Clearing the elements also drops the cached length.
    for (uint32_t i = 0; i < count_; ++i) delete components_[i];
    std::free(components_);
    components_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    cachedLength_ = -1;
}

int ASN_SEQOF::CheckValue() {
    // A minimum of -1 means no bound. A maximum of -1 means the count must equal the minimum
    // exactly. Otherwise the bounds are inclusive; for example, min 1 and max 3 reject 0 and
    // accept 2.
    if (minimum_ == -1) return 1;
    if (maximum_ == -1) return int64_t(count_) == minimum_;
    return minimum_ <= int64_t(count_) && int64_t(count_) <= maximum_;
}

void ASN_SEQOF::AddElementCopy(ASN_TYPE& object) {
    // A copy made by NewElementFrom is stored, so the caller keeps ownership of object.
    Put(&object, true, -1, 16);
    object.AddFlags(ASN_ST_ELEMENT);
}

void ASN_SEQOF::CopyValueFrom(const ASN_TYPE& other) {
    ASN_TYPE::CopyValueFrom(other);
    const ASN_SEQOF& from = static_cast<const ASN_SEQOF&>(other);
    minimum_ = from.minimum_;
    maximum_ = from.maximum_;
    // The bounds are copied, the old elements deleted, and each non-null source element copied in.
    // Null source slots are dropped, so the indices close up.
    ClearElements();
    for (uint32_t i = 0; i < from.count_; ++i)
        if (from.components_[i]) AddElementCopy(*from.components_[i]);
}

int32_t ASN_SEQOF::DecodeContent(ASN_CONTEXT& ctx, int32_t length) {
    ClearElements();
    if (length == 0) return 0;
    int64_t consumed = 0;
    bool traced = length > LARGE_LIST_LENGTH;
    for (;;) {
        // A fresh element is made on every pass, and unique_ptr frees it on a break or a throw
        // until Put takes ownership.
        std::unique_ptr<ASN_TYPE> element(NewElement());
        if (!element) ThrowNewException("Memory allocation error!", ASN_E_MEMORY);
        // The element flag is set before DecodeTag, so an untagged CHOICE element answers "no
        // match" at the end of the list instead of throwing.
        element->AddFlags(ASN_ST_ELEMENT);
        if (!element->DecodeTag(ctx)) break;
        if (traced) TraceLargeList("Before Decode, tot = %d, lConsumed = %d\n", length, consumed);
        int32_t got = element->Decode(ctx, length >= 0 ? int32_t(length - consumed) : length);
        if (traced) TraceLargeList("After Decode, tot = %d, lConsumed = %d\n\n", length, consumed + got);
        // An element that consumes zero octets would repeat forever, so the loop stops instead.
        if (got == 0) break;  // nothing taken: the list cannot go on
        consumed += got;
        if (length >= 0 && consumed > length)
            ctx.Throw(ASN_E_TOO_MUCH, "Decode error : SEQUENCE OF or SET OF eat too much code, Upper %ld, Me : %ld, Offset %ld",
                      long(length), long(consumed), long(ctx.InputOffset()));
        Put(element.get(), false, -1, 16);
        element.release();
        // Each kept element is charged to the context's decode budget as its size plus one pointer
        // slot.
        ctx.ChargeDecode(int64_t(elementSize_) + int64_t(sizeof(ASN_TYPE*)));
        if (length >= 0 && consumed == length) break;
        // Once the element limit is reached under a definite length, the rest of the block is
        // skipped and counted as consumed, so the length check below still passes.
        if (length >= 0 && decodeLimit_ != 0 && count_ >= decodeLimit_) {
            ctx.SkipInput(int32_t(length - consumed));
            consumed = length;
            break;
        }
    }
    if (length >= 0 && consumed < length)
        ctx.Throw(ASN_E_TOO_FEW, "Decode error : SEQUENCE OF or SET OF eat too few code, Upper %ld, Me : %ld, Offset %ld",
                  long(length), long(consumed), long(ctx.InputOffset()));
    // The bounds are checked only after the whole list has been read.
    if (!CheckValue()) ctx.Throw(ASN_E_RANGE, "Value Range incorrect");
    return int32_t(consumed);
}
