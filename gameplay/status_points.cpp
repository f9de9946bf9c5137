// The status screen's points, their undo and the hold of a "+" button.
#include "gameplay/status_points.h"

namespace {
// The value a kind raises, its ceiling and the current value that rises with it (or null).
struct PointFields {
    int32_t* value;
    int32_t ceiling;
    int32_t* companion;
    // This is the experience one point of the kind takes.
    int32_t cost;
};

// Any kind outside 0 to 3 yields a null value pointer, which CanTakeStatusPoint refuses.
PointFields FieldsOf(CharacterRecord& m, int kind) {
    switch (kind) {
    case kLevelPoint: return {&m.level, m.maxLevel, nullptr, m.levelCost};
    case kHpPoint: return {&m.hpCap, m.maxHp, &m.hp, m.hpCost};
    case kPowerPoint: return {&m.power, m.maxPower, nullptr, m.powerCost};
    case kMpPoint: return {&m.mpCap, m.maxMp, &m.mp, m.mpCost};
    default: return {nullptr, 0, nullptr, 0};
    }
}

int32_t Clamp32(int64_t v) { return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }
}  // namespace

int StatusPointCost(const CharacterRecord& member, int kind) {
    // The cast only lets FieldsOf be reused; nothing is written through it here.
    return FieldsOf(const_cast<CharacterRecord&>(member), kind).cost;
}

bool CanTakeStatusPoint(const CharacterRecord& member, int kind) {
    PointFields f = FieldsOf(const_cast<CharacterRecord&>(member), kind);
    return f.value && f.cost >= 0 && *f.value < f.ceiling && member.exp >= f.cost;
}

bool TakeStatusPoint(CharacterRecord& member, int kind, StatusUndo& undo) {
    if (!CanTakeStatusPoint(member, kind)) return false;
    PointFields f = FieldsOf(member, kind);
    member.exp -= f.cost;
    *f.value += 1;
    // The current HP or MP rises by the same point, capped at INT32_MAX, so it cannot wrap.
    if (f.companion) *f.companion = Clamp32(int64_t(*f.companion) + 1);
    undo.points[kind] += 1;
    return true;
}

void UndoStatusPoints(CharacterRecord& member, StatusUndo& undo) {
    int64_t refund = 0;
    for (int kind = 0; kind < kStatusPointKinds; ++kind) {
        PointFields f = FieldsOf(member, kind);
        int64_t n = undo.points[kind];
        // Undoing two HP points at cost 5 returns 10 experience and lowers both hpCap and hp by 2.
        // The refund is summed in 64 bits and clamped once at the end.
        refund += n * f.cost;
        *f.value = Clamp32(*f.value - n);
        if (f.companion) *f.companion = Clamp32(*f.companion - n);
        undo.points[kind] = 0;
    }
    member.exp = Clamp32(member.exp + refund);
}

bool StatusHold::Press(uint32_t now) {
    if (!held) {
        held = true;
        start = now;
        return false;
    }
    // Unsigned subtraction survives a clock wrap: start 0xFFFFFF00 and now 0x2E8 differ by 1000,
    // which counts as a step.
    return now - start >= kStatusHoldDelayMs;
}
