#pragma once

#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"

namespace sc {

// dynamic_cast<T*> for components, with its answer for each most derived type kept: a scan over
// every component (FindObjectOfType, a singleton's look-up) meets a few hundred types in
// thousands of components, most of them not a T, and a failing cast walks the whole class
// tree. Whether a cast succeeds depends on the most derived type alone, so one cast per type
// answers for all its objects. Each thread keeps its own answers.
class ComponentType {
  public:
    template <typename T>
    static T* As(Component* component) {
        if (!component) return nullptr;
        thread_local std::unordered_map<const std::type_info*, bool> isT;
        const auto [known, added] = isT.try_emplace(&typeid(*component), false);
        if (added) known->second = dynamic_cast<T*>(component) != nullptr;
        return known->second ? dynamic_cast<T*>(component) : nullptr;
    }
};

}  // namespace sc
