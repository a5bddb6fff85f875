#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/support/master_fixture.h"

namespace sc::test {

// The master scene as the game builds it, with the lobby shown and a stage past the tutorial
// cards (they slow the game almost to a stop), unless a test asks for another stage.
class MasterSceneFixture : public MasterFixture {
  protected:
    void BeforeMasterLoads() override { Prefs::Secure().SetInt("Stage", stage); }
    void TearDown() override {
        Localization::SetCurrentLanguage("English");
        MasterFixture::TearDown();
    }

    GameObject& Named(GameObject& under, const std::string& name) {
        Transform* found = FindBelow(under.GetTransform(), name);
        EXPECT_NE(found, nullptr) << "no \"" << name << "\" under \"" << under.Name() << "\"";
        return found ? found->GetGameObject() : under;
    }
    Button& ButtonOf(MASTER_UI_PANEL panel, const std::string& name) {
        return *Named(PanelObject(panel), name).GetComponent<Button>();
    }
    // Presses a button as a tap would, waiting for its panel's show effect to end first.
    void Press(MASTER_UI_PANEL panel, const std::string& name) {
        EXPECT_TRUE(ButtonOf(panel, name).Click()) << name << " did not react";
    }
    void Open(MASTER_UI_PANEL panel) {
        ui->ChangePanel(panel);
        Step(kSettleSeconds);
    }
    // The texts a player sees on a panel: those active in the scene.
    std::vector<Text*> VisibleTexts(MASTER_UI_PANEL panel) {
        std::vector<Text*> visible;
        for (Text* text : PanelObject(panel).GetComponentsInChildren<Text>(false))
            if (text->GetGameObject().ActiveInHierarchy()) visible.push_back(text);
        return visible;
    }

    // Long enough for any panel change, the fade to black included.
    static constexpr float kSettleSeconds = 2.5f;
    int stage = 3;

  private:
    static Transform* FindBelow(Transform& t, const std::string& name) {
        for (int i = 0; i < t.ChildCount(); ++i) {
            Transform* child = t.GetChild(i);
            if (child->GetGameObject().Name() == name) return child;
            if (Transform* deeper = FindBelow(*child, name)) return deeper;
        }
        return nullptr;
    }
};

}  // namespace sc::test
