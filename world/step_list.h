// StepList: a fixed-capacity ring queue of integer pairs (walker steps, battle actions).
#pragma once

// The queue is empty when the read and write indexes are equal, so it holds at most
// capacity - 1 pairs. Nothing is allocated after Reserve.
class StepList {
public:
    StepList() = default;
    virtual ~StepList();
    StepList(const StepList&) = delete;
    StepList& operator=(const StepList&) = delete;

    // Frees the array and allocates one of n pairs; the list is then empty. Returns false when
    // n < 1 or the allocation failed: the list then has no array and refuses every push.
    virtual bool Reserve(int n);
    // Appends (a, b). Returns false, keeping the queued pairs, when the list is full or has no
    // array.
    [[nodiscard]] virtual bool Push(int a, int b);
    // Takes the oldest pair into a and b and returns true; when empty returns false and leaves a
    // and b as they were.
    virtual bool Pop(int& a, int& b);
    virtual bool IsEmpty() const;
    // Drops every queued pair.
    virtual void Clear();
    // Number of queued pairs.
    virtual int Count() const;
    // Clears this list, then moves every pair of other into it in order; other ends empty.
    // Returns false when this list could not take them all (the surplus pairs are dropped).
    virtual bool Assign(StepList& other);

    // Pairs the array holds (0 without an array); at most Capacity() - 1 are queued at a time.
    int Capacity() const { return capacity_; }

private:
    struct Pair {
        int a;
        int b;
    };
    Pair* entries_ = nullptr;
    int capacity_ = 0;
    int read_ = 0;
    int write_ = 0;
};
