#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Image;
class Text;

// One editor file in the load panel's list; pressing it puts its name into the load input.
class MapToolLevelFile : public Component {
  public:
    std::string m_thisName;
    Handle<Text> m_textMesh;
    Handle<Image> m_backImage;

    void Awake() override;
    void Init(const std::string& name);
    void Pressed();
    // The level name of a listed file: its name without the ".txt" ending.
    static std::string LevelNameOf(const std::string& fileName);
};

}  // namespace sc
