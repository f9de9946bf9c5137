// StepList: wrap-around, full and empty queues, moving lists.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "world/step_list.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Pops until Pop reports an empty list, so the result is the remaining pairs in queue order and
// the list is left empty.
Pairs Drain(StepList& list) {
    Pairs out;
    int a, b;
    while (list.Pop(a, b)) out.push_back({a, b});
    return out;
}

// One queue history: push `before` pairs, pop `pops`, push `after` more. Pairs pushed are
// (1, 0), (2, 0), ... so the survivors' order is visible.
struct QueueCase {
    const char* name;
    int capacity;  // 0: never reserved
    int before, pops, after;
    int refusedPushes;  // pushes that must be refused
    int count;          // Count() at the end
    Pairs remaining;    // what popping everything gives
};

// These cases show that a list reserved for N slots holds at most N - 1 pairs: with capacity 4,
// three pushes fit and a fourth is refused, and capacity 1 holds nothing. Because `next` advances
// on refused pushes too, "full again after the wrap" pops 1 to 3, then accepts 4 to 6 and refuses
// 7.
const QueueCase kQueueCases[] = {
    {"fills to capacity minus one", 4, 3, 0, 0, 0, 3, {{1, 0}, {2, 0}, {3, 0}}},
    {"push onto a full list is refused", 4, 4, 0, 0, 1, 3, {{1, 0}, {2, 0}, {3, 0}}},
    {"write index wraps", 4, 3, 3, 2, 0, 2, {{4, 0}, {5, 0}}},
    {"full again after the wrap", 4, 3, 3, 4, 1, 3, {{4, 0}, {5, 0}, {6, 0}}},
    {"read index passes the end", 4, 2, 1, 2, 0, 3, {{2, 0}, {3, 0}, {4, 0}}},
    {"popping an empty list", 4, 1, 3, 0, 0, 0, {}},
    {"capacity 1 holds nothing", 1, 2, 0, 0, 2, 0, {}},
    {"no array refuses pushes", 0, 2, 1, 1, 3, 0, {}},
    {"long history keeps order", 3, 2, 2, 2, 0, 2, {{3, 0}, {4, 0}}},
};

TEST(StepList, QueueHistories) {
    for (const QueueCase& c : kQueueCases) {
        SCOPED_TRACE(c.name);
        StepList list;
        if (c.capacity > 0) {
            ASSERT_TRUE(list.Reserve(c.capacity));
        }
        // `next` counts every push attempt, accepted or not, so a refused value is skipped rather
        // than retried by the next push.
        int next = 1, refused = 0;
        auto push = [&](int n) {
            for (int i = 0; i < n; ++i)
                if (!list.Push(next++, 0)) ++refused;
        };
        push(c.before);
        for (int i = 0; i < c.pops; ++i) {
            // Pop's result is ignored here, so pops beyond the last pair, as in "popping an empty
            // list", only return false and change nothing.
            int a = -7, b = -7;
            list.Pop(a, b);
        }
        push(c.after);
        EXPECT_EQ(refused, c.refusedPushes);
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list.IsEmpty(), c.count == 0);
        // Draining must empty the list, so Count() has to fall back to zero afterwards.
        EXPECT_EQ(Drain(list), c.remaining);
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST(StepList, PopsInOrderAndLeavesOutputsWhenEmpty) {
    StepList list;
    ASSERT_TRUE(list.Reserve(4));
    ASSERT_TRUE(list.Push(1, 1));
    ASSERT_TRUE(list.Push(-1, 1));
    int a = 0, b = 0;
    ASSERT_TRUE(list.Pop(a, b));
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(1, 1));
    ASSERT_TRUE(list.Pop(a, b));
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(-1, 1));
    // These sentinel values show that a failed Pop writes neither output.
    a = 42, b = 43;
    EXPECT_FALSE(list.Pop(a, b));
    EXPECT_EQ(a, 42);
    EXPECT_EQ(b, 43);
}

TEST(StepList, ClearAndReserveEmptyTheList) {
    StepList list;
    ASSERT_TRUE(list.Reserve(4));
    ASSERT_TRUE(list.Push(1, 2));
    ASSERT_TRUE(list.Push(3, 4));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.Push(5, 6));
    // Reserve on a list that still holds (5, 6) discards it, as the IsEmpty check below requires.
    ASSERT_TRUE(list.Reserve(8));
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_TRUE(list.IsEmpty());
    // Reserve(0) fails and leaves no storage, so the next push is refused as on a list that was
    // never reserved.
    EXPECT_FALSE(list.Reserve(0));
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_FALSE(list.Push(1, 1));
}

TEST(StepList, AssignMovesEveryPair) {
    const Pairs five = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {7, 8}};
    StepList from, to;
    ASSERT_TRUE(from.Reserve(10));
    ASSERT_TRUE(to.Reserve(1200));
    ASSERT_TRUE(to.Push(9, 9));  // dropped by the assignment
    for (auto [a, b] : five) ASSERT_TRUE(from.Push(a, b));
    // Assign drops the target's old contents, takes the source's pairs in order and empties the
    // source.
    EXPECT_TRUE(to.Assign(from));
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(to.Count(), 5);
    EXPECT_EQ(Drain(to), five);

    // A smaller list keeps what fits; the source still ends empty.
    StepList small;
    ASSERT_TRUE(small.Reserve(4));
    for (auto [a, b] : five) ASSERT_TRUE(from.Push(a, b));
    // With capacity 4 the target keeps only the first three pairs, capacity minus one, and Assign
    // returns false; the source is emptied all the same.
    EXPECT_FALSE(small.Assign(from));
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(Drain(small), Pairs(five.begin(), five.begin() + 3));

    // Assigning a list to itself keeps it.
    for (auto [a, b] : five) ASSERT_TRUE(from.Push(a, b));
    // Assigning a list to itself returns true and must not drain it.
    EXPECT_TRUE(from.Assign(from));
    EXPECT_EQ(Drain(from), five);
}

}  // namespace
