#pragma once

#include <functional>
#include <string>
#include <utility>

namespace sc {

class GameObject;
class Transform;

// A recipe for an object tree: its name (the pool keeps one stock of instances per name, so
// the name must be unique per recipe) and the function that builds a fresh tree under
// `parent`. Templates are built in scenes/, where their editor-set values live.
struct ObjectTemplate {
    using Builder = std::function<GameObject*(Transform* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string templateName, Builder builder)
        : name(std::move(templateName)), build(std::move(builder)) {}

    std::string name;
    Builder build;
};

}  // namespace sc
