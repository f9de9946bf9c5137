// StepList: the ring queue of integer pairs.
#include "world/step_list.h"

#include <new>

StepList::~StepList() { delete[] entries_; }

// Every entry is dropped, even when the call fails. For n < 1, or when the allocation fails, the
// capacity stays 0 and every Push fails.
bool StepList::Reserve(int n) {
    delete[] entries_;
    entries_ = nullptr;
    capacity_ = 0;
    read_ = write_ = 0;
    if (n < 1) return false;
    entries_ = new (std::nothrow) Pair[n];
    if (!entries_) return false;
    capacity_ = n;
    return true;
}

bool StepList::Push(int a, int b) {
    if (capacity_ == 0) return false;
    int next = (write_ + 1) % capacity_;
    // One slot is always left free, so a capacity of 4 holds 3 pairs.
    if (next == read_) return false;  // one more would make the queue read as empty
    entries_[write_] = Pair{a, b};
    write_ = next;
    return true;
}

bool StepList::Pop(int& a, int& b) {
    if (IsEmpty()) return false;
    a = entries_[read_].a;
    b = entries_[read_].b;
    read_ = (read_ + 1) % capacity_;
    return true;
}

bool StepList::IsEmpty() const { return read_ == write_; }

void StepList::Clear() { read_ = write_ = 0; }

int StepList::Count() const {
    if (IsEmpty()) return 0;
    // With capacity 4, read 3 and write 1: (1 - 3) % 4 is -2, and adding 4 gives 2.
    int n = (write_ - read_) % capacity_;
    return n < 0 ? n + capacity_ : n;
}

// Other is always emptied. Pairs that do not fit here are dropped, and the call returns false.
bool StepList::Assign(StepList& other) {
    if (&other == this) return true;
    Clear();
    bool allTaken = true;
    int a, b;
    while (other.Pop(a, b)) {
        if (!Push(a, b)) allTaken = false;
    }
    return allTaken;
}
