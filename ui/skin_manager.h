#pragma once

#include <string>
#include <vector>

#include "common/singleton.h"

namespace sc {

class Player;

// The knight's outfits and shields: 20 collectable items unlocked one at a time in a fixed
// order, the count of unlocked items and the two selections in the preference store, and
// the selected models put on the knight.
class SkinManager : public Singleton<SkinManager> {
  public:
    static constexpr int kSkinCount = 20;
    // The unlock order alternates the two grids: outfit 0, shield 0, outfit 1, shield 1, ...
    static constexpr int kOutfitCount = kSkinCount / 2;
    static constexpr int kShieldCount = kSkinCount - kOutfitCount;
    static constexpr int kDefaultUnlocked = 2;
    static constexpr const char* kUnlockedKey = "UnlockedSkin";
    static constexpr const char* kSelectedKey = "SelectedSkin";
    static constexpr const char* kSelectedShieldKey = "SelectedShieldSkin";

    // Mesh library names by outfit index (heads, bodies) and by shield index.
    std::vector<std::string> m_mesh_heads;
    std::vector<std::string> m_mesh_bodies;
    std::vector<std::string> m_mesh_shields;
    // Material library names by outfit index (body and head) and by shield index; an empty
    // list leaves the knight's materials as they are.
    std::vector<std::string> m_mat_outfits;
    std::vector<std::string> m_mat_shields;

    void Awake() override;

    void SetSkinInfo();
    int UnlockedSkin();
    int SkinCount();
    int SelectedSkin() const { return m_iSelectedSkin; }
    int SelectedShieldSkin() const { return m_iSelectedShieldSkin; }
    // The 1-based number of the next item to unlock, or -1 when all are unlocked.
    int GetNextSkinIdx();
    void UnlockNewSkin();
    void UnlockAllSkins();
    void SaveSkin(int iIdx);
    void SaveShieldSkin(int iIdx);
    void RefreshSkin();

  private:
    int m_iSkinCount = kSkinCount;
    int m_iUnlockedSkin = kDefaultUnlocked;
    int m_iSelectedSkin = 0;
    int m_iSelectedShieldSkin = 0;

    Routine RefreshSkin_Routine();
    void ApplyTo(Player& player) const;
    static int ReadInRange(const char* key, int defaultValue, int min, int max);
};

}  // namespace sc
