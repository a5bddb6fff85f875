#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace sc::test {

// One named child slot of a built object and the name of the object its builder puts there.
struct ChildSlotCase {
    const char* slot;  // the slot as the code names it, e.g. "KnightChildren::kRig"
    int index;
    const Transform* parent;
    std::string expected;
};

// `{SC_SLOT(KnightChildren::kRig), &knight, "Rig"}`: the slot's name and its value.
#define SC_SLOT(slot) #slot, slot

// Fails, naming the slot, for each slot that is missing or holds another object.
inline void ExpectChildSlots(const std::vector<ChildSlotCase>& cases) {
    for (const ChildSlotCase& c : cases) {
        if (!c.parent) {
            ADD_FAILURE() << c.slot << ": the object that holds it was not built";
            continue;
        }
        const Transform* child = c.parent->GetChild(c.index);
        EXPECT_EQ(child ? child->GetGameObject().Name() : std::string("(none)"), c.expected)
            << c.slot << " of \"" << c.parent->GetGameObject().Name() << "\"";
    }
}

}  // namespace sc::test
