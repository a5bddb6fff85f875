#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace sc {

class Transform;

// Static lookups of the scene roots every manager uses, and the distinct random draws.
class TolvekUtils {
  public:
    static bool IsSceneLoaded(const std::string& strSceneName);
    // The first root object of the first loaded "Level" scene that has root objects.
    static Transform* GetLevelSceneRoot();
    // The root object named "Root" of the "Master" scene; logs "Can't Find Master Root!".
    static Transform* GetMasterRoot();
    // The direct child of the master root with this name.
    static Transform* FindMasterObject(const std::string& strObjName);
    // `length` distinct integers in [min, max), in draw order. When the range holds fewer
    // than `length` values, all of them are returned (shuffled) and the shortfall is logged.
    static std::vector<int> GetRandomInt(int length, int min, int max);
    // Three uniform draws in [0, 1] (x, y, z), normalized.
    static glm::vec3 RandomNormalVector();
};

}  // namespace sc
