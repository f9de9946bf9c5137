// The slot of a virtual member function in its class's table of virtual operations, so that tests
// can pin a class's slot order.
#pragma once
#include <cstddef>
#include <cstring>

// Reads the member pointer as the Itanium C++ ABI of gcc, clang and mingw lays it out on x86: a
// virtual member holds 1 + the byte offset of its table entry. -1 for a member that is not virtual.
template <class Member>
int VirtualSlot(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t), "an Itanium pointer to member function");
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    if ((words[0] & 1) == 0) return -1;
    return int((words[0] - 1) / std::ptrdiff_t(sizeof(void*)));
}
