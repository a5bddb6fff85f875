/*
 * Declares the static helpers of the services layer and defines its two list templates, whose
 * bodies must be visible wherever they are used. Both templates change the caller's list in place
 * and return that same list, so calls can be chained without a copy.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "services/web_view.h"

namespace sc {
// Declared in sc, because inside Ostrel the same name would be a different type.
class ParticleSystem;
}

namespace sc::Ostrel {

class Vibration;
class WebView;

// Small utilities of the services layer.
class Utilities {
  public:
    static void Vibrate(bool strong);
    static void OpenURL(bool popup, const std::string& url);
    // std::clamp requires min not to be greater than max.
    static int Clamp(int index, int min, int max) { return std::clamp(index, min, max); }
    static bool SucceedInGamble(float rate);
    static int RandomValue(int min, int range);
    static float RandomValue(float min, float range);
    static int RandomRoundToInt(float min, float range);
    static glm::vec3 RandomNormalVector();
    static int RoundToInt(float value);
    static float RoundToFloat(float value, int iDigit);
    static int PowToInt(float f, float p);
    static float Pow(float f, float p);
    static void SetResolutionParticle(ParticleSystem& particle, float scale,
                                      bool UseDefaultScale = false);
    static bool CheckingSpecialText(const std::string& txt);
    static bool IsExistInArray(int target, const std::vector<int>* array);

    template <typename T>
    static std::vector<T>& ShuffleList(std::vector<T>& list, int seed) {
        // A fresh generator on each call makes the order depend only on the seed and the list, not
        // on earlier shuffles.
        std::mt19937 generator(static_cast<std::uint32_t>(seed));
        // Writing i + 1 < size() keeps an empty list from wrapping around; the last item has
        // nothing left to swap with.
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            std::uniform_int_distribution<std::size_t> pick(i, list.size() - 1);
            std::swap(list[i], list[pick(generator)]);
        }
        return list;
    }
    template <typename T>
    static std::vector<T>& MoveIdx(std::vector<T>& list, int oldIndex, int newIndex) {
        // A bad oldIndex leaves the list as it was, while a bad newIndex is pulled to the nearest
        // end.
        if (oldIndex < 0 || oldIndex >= static_cast<int>(list.size())) return list;
        T moved = std::move(list[static_cast<std::size_t>(oldIndex)]);
        list.erase(list.begin() + oldIndex);
        // Clamped after the erase, so newIndex counts in the shortened list: moving 0 to 3 in {a,
        // b, c, d} gives {b, c, d, a}, and so does moving 0 to 9.
        newIndex = std::clamp(newIndex, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + newIndex, std::move(moved));
        return list;
    }

    static Vibration& vib();
    static WebView* webView();

  private:
    inline static Handle<WebView> m_webView;
};

}  // namespace sc::Ostrel
