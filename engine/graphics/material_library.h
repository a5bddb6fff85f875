#pragma once

#include <string>
#include <vector>

#include "engine/graphics/material.h"

namespace sc {

// The materials renderers name ("castle0_day", ...). Game code sets them; a name that was
// never set draws in the loud "missing" colour and is logged once.
class MaterialLibrary {
  public:
    static void Set(const std::string& name, const Material& material);
    static const Material& Get(const std::string& name);
    // Null when nothing of that name was set, without logging.
    static const Material* Find(const std::string& name);
    static bool Has(const std::string& name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
    static const Material& Missing();
};

}  // namespace sc
