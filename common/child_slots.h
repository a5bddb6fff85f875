#pragma once

#include "engine/core/transform.h"

namespace sc {

// The children of built objects that the game reaches by their place among their siblings.
// The builders in scenes/ add the children in the order written here and the readers name the
// slot, so a reader sees what child 1 of a level is; a test on the assembled game checks that
// each slot holds the object it is named for.

// The child in `slot` of `parent`; nullptr when there is no parent or no such child.
inline Transform* ChildAt(const Transform* parent, int slot) {
    return parent ? parent->GetChild(slot) : nullptr;
}

// The knight "Player" (scenes/knight_template).
struct KnightChildren {
    static constexpr int kModel = 0;    // "Model": the renderers skins and the fever change
    static constexpr int kRig = 1;      // "Rig": the ragdoll, with the shield on the left hand
    static constexpr int kEffects = 2;  // "Effects": the particle bursts
};
// The knight's "Model".
struct KnightModelChildren {
    static constexpr int kBody = 0;  // "Body"
    static constexpr int kHead = 1;  // "Head"
};
// The knight's "Rig".
struct KnightRigChildren {
    static constexpr int kRagdollRoot = 0;  // "Hips", the root of the jointed parts
};

// "Projectiles" under the master scene's "Objects", the pool's two containers.
struct ProjectilesChildren {
    static constexpr int kFlying = 0;  // "Flying": shots on their way
    static constexpr int kSpent = 1;   // "Spent": shots that stuck or fell
};

// One projectile (scenes/projectile_templates).
struct ProjectileChildren {
    static constexpr int kTip = 0;         // "Tip": the point that meets what it hits
    static constexpr int kFirstTrail = 1;  // "TrailA", followed by "TrailB"
    static constexpr int kTrailCount = 2;
};

// The master scene's "Cameras".
struct CamerasChildren {
    static constexpr int kEdgeMarkers = 0;  // "EdgeMarkers"
    static constexpr int kMainCamera = 1;   // "Main Camera"
    static constexpr int kEnemyCam = 2;     // "EnemyCam", the inset
};
// "EdgeMarkers": the markers the main camera keeps at the screen's edges.
struct EdgeMarkersChildren {
    static constexpr int kLeft = 0;   // "LeftEdge", which carries the alert sprite
    static constexpr int kRight = 1;  // "RightEdge"
};

// The level scene's "LevelRoot" (scenes/level_scene).
struct LevelChildren {
    static constexpr int kCastle = 0;   // "Castle": the floors of the tower
    static constexpr int kEnemies = 1;  // "Enemies"
};

// One floor of the tower (scenes/castle_templates).
struct FloorChildren {
    static constexpr int kBody = 0;      // "Body": the floor's drawn mesh
    static constexpr int kTrapPart = 1;  // a trap's moving part: "Spear" or "Roller"
    static constexpr int kFlag = 1;      // the castle top's "Flag"
};

// A button of scenes/ui_templates (`MakeButton`).
struct ButtonChildren {
    static constexpr int kLabel = 0;  // the button's text, "<name>Label"
};
// A dropdown of the level editor (`MakeDropdown`).
struct DropdownChildren {
    static constexpr int kLabel = 0;  // "Label", the chosen option
};
// An input field of the level editor (`MakeInput`).
struct InputFieldChildren {
    static constexpr int kTextArea = 0;  // "TextArea"
};
struct InputTextAreaChildren {
    static constexpr int kText = 0;         // "Text", what was typed
    static constexpr int kPlaceholder = 1;  // "Placeholder"
};

// The level editor's list entries (scenes/map_tool_templates).
struct EnemyEntryChildren {
    static constexpr int kBack = 0;   // "Back"
    static constexpr int kLabel = 1;  // "Label", the enemy kind
};
struct PatternEntryChildren {
    static constexpr int kBack = 0;    // "Back"
    static constexpr int kNumber = 1;  // "Number", the shot's place in the pattern
    static constexpr int kInput = 2;   // "Input", the seconds before the shot
};
struct LevelFileEntryChildren {
    static constexpr int kName = 0;  // "Name"
};

// The in-game panel's "Tutorial" overlay (scenes/panel_builders).
struct TutorialChildren {
    static constexpr int kShade = 0;  // "Shade"
    static constexpr int kHand = 1;   // the hand hint
    static constexpr int kCard = 2;   // the card the player confirms
};

// "FeverGauge" on the play screen (scenes/master_scene_panels).
struct FeverGaugeChildren {
    static constexpr int kBack = 0;     // "FeverBack"
    static constexpr int kCaption = 1;  // "FeverCaption"
    static constexpr int kInner = 2;    // "FeverInner", the fill
};
// "StageCategory", the stage kind beside the fever bar.
struct StageBadgeChildren {
    static constexpr int kBase = 0;  // "Base"
    static constexpr int kRare = 1;  // "Rare", the sunset sun
    static constexpr int kEpic = 2;  // "Epic", the night moon
};

// A prize slot of the roulette, "Prize<n>" (scenes/panel_builders).
struct PrizeSlotChildren {
    static constexpr int kHighlight = 0;  // "Highlight", the rim of the slot the spin is on
    static constexpr int kContent = 1;    // "Content"
    static constexpr int kTaken = 2;      // "Taken", the cover of a prize already won
};
struct PrizeContentChildren {
    static constexpr int kPicture = 0;  // "Picture"
    static constexpr int kAmount = 1;   // "Amount"
};
// The roulette's "Buttons" and its "SpinButton".
struct RouletteButtonsChildren {
    static constexpr int kSpin = 0;  // "SpinButton"
};
struct SpinButtonChildren {
    static constexpr int kVideoBadge = 0;  // "VideoBadge", shown when a spin costs a video
    static constexpr int kLabel = 1;       // "SpinLabel"
};

// A coin counter with `UICoin` (master and occupy scenes).
struct CoinCounterChildren {
    static constexpr int kIcon = 0;  // "CoinSprite", which holds the amount
};
struct CoinIconChildren {
    static constexpr int kAmount = 0;  // "CoinText"
};

// The clear panel's "RewardText".
struct RewardTextChildren {
    static constexpr int kCoin = 0;  // "RewardCoin", where the paid coins fly from
};

// "SoundManager".
struct SoundManagerChildren {
    static constexpr int kBgm = 0;  // "BGM", the music source
};

// The developer panel "DebugPanel".
struct DebugPanelChildren {
    static constexpr int kStageLabel = 0;  // the text showing the current stage's name
};

// A castle of the occupy map, "Castle<n>" (scenes/occupy_scene_builder).
struct OccupyCastleChildren {
    static constexpr int kSeat = 0;         // "Seat": the empty plot before the castle is built
    static constexpr int kCastle = 1;       // "Castle": the keep and its top
    static constexpr int kDecorations = 2;  // "Decorations", one shown per level above the first
};
// An occupy castle's "Castle".
struct OccupyKeepChildren {
    static constexpr int kKeep = 0;  // "Keep"
    static constexpr int kTop = 1;   // "Top", raised as the castle grows
};
// A wagon of the occupy map (scenes/occupy_art).
struct WagonChildren {
    static constexpr int kBody = 0;     // "Body", which rocks
    static constexpr int kRunning = 1;  // "Running": wheels and horse, which bob
};
// A castle's tax bubble with `UICastleTax` (scenes/occupy_ui_builder).
struct CastleTaxChildren {
    static constexpr int kBubble = 0;  // "Bubble"
    static constexpr int kBadge = 1;   // "Badge", shown when an upgrade is affordable
};

// The occupy map's "Back" button (scenes/occupy_ui_builder).
struct OccupyBackChildren {
    static constexpr int kLabel = ButtonChildren::kLabel;
    static constexpr int kClose = 1;  // "Close", shown over it while a panel is open
};
// "UpgradePanel".
struct UpgradePanelChildren {
    static constexpr int kSheet = 0;  // "Sheet", which slides up and down
};
// The land's "LandPrice" on the upgrade sheet.
struct LandPriceChildren {
    static constexpr int kFree = 0;   // "Free"
    static constexpr int kVideo = 1;  // "Video"
};
// "ReachLevelPanel".
struct ReachLevelPanelChildren {
    static constexpr int kShade = 0;        // "Shade"
    static constexpr int kLevelNotice = 1;  // "LevelNotice"
    static constexpr int kComingSoon = 2;   // "ComingSoonNotice"
};
// "LevelNotice": its "Row" holds the caption and the level needed.
struct LevelNoticeChildren {
    static constexpr int kRow = 0;  // "Row"
};
struct LevelNoticeRowChildren {
    static constexpr int kCaption = 0;  // "Caption"
    static constexpr int kLevel = 1;    // "Level"
};

}  // namespace sc
