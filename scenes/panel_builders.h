#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

namespace sc {

class Transform;
class UIIngamePanel;
class UILocalPanel;
class UIRoulette;
class UISkinPanel;

// Contents of the master scene's IN_GAME, ROULETTE and SKIN panels (and the switches and
// language list of the option panels), built into a panel object the master scene made.
// Each opens its own build scope, so the components wake with their fields set.
namespace PanelBuilders {

// The pictures the panels share (coin, lock, star, video badge, ...), defined once.
void DefineSharedSprites();
// The star: the EPIC stars and the clear celebration's pieces.
inline constexpr const char* kStarSprite = "ui_star";

// Pictures of the 20 collectable items in unlock order, number 1 to 20: outfits and shields
// take turns, outfit 0 and shield 0 first.
std::string SkinItemSprite(int iNumber);
// Which grid and slot the n-th item (1-based) of the unlock order is.
bool IsOutfitItem(int iNumber);
int GridIndexOfItem(int iNumber);
// The colour of outfit or shield `iGridIndex` (0 to 9): its picture here and its material on
// the knight share it, so the item looks the same in the grid and worn.
glm::vec4 ItemColor(int iGridIndex);

// The tutorial overlay (hand hint, pop-up card with its confirm button), the EPIC stars and
// the castle height gauge, with a UIIngamePanel on `panel`.
UIIngamePanel& BuildInGamePanel(Transform* panel);
// The ring of four prize slots, the spin button (with its video badge), the sparkle and the
// next button, with a UIRoulette on `panel`. `onNext` is what the next button does (leave the
// roulette through the panel controller).
UIRoulette& BuildRoulettePanel(Transform* panel, std::function<void()> onNext);
// The outfit grid ("Outfits") and the shield grid ("Shields"), ten slots each with their
// selection marks and locks, bound to a UISkinPanel on `panel`.
UISkinPanel& BuildSkinPanel(Transform* panel);
// The "Sound" and "Vibrate" switches.
void BuildOptionSwitches(Transform* panel);
// One button per language of the localization table, with a UILocalPanel on `panel`.
UILocalPanel& BuildLanguageList(Transform* panel);

}  // namespace PanelBuilders

}  // namespace sc
