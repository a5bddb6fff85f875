#include <vector>

#include <gtest/gtest.h>

#include "common/tolvek_utils.h"
#include "game_fixture.h"
#include "gameplay/enemy.h"
#include "headless/panel_preview.h"

namespace sc::test {
namespace {

class PanelPreviewTest : public GameFixture {
  protected:
    static std::vector<Enemy*> Enemies() {
        Transform* enemies = TolvekUtils::GetLevelSceneRoot()->GetChild(LevelChildren::kEnemies);
        return enemies->GetGameObject().GetComponentsInChildren<Enemy>(false);
    }
    static int ShotsInFlight() {
        Transform& all = GameObject::Find("Projectiles")->GetTransform();
        int n = 0;
        for (Transform* shot : all.GetChild(ProjectilesChildren::kFlying)->Children())
            n += shot->GetGameObject().ActiveSelf() ? 1 : 0;
        return n;
    }
};

// The picture of a clear taken mid-run shows what the game shows after one: every enemy has
// fallen and no shot is left in the air.
TEST_F(PanelPreviewTest, AClearTakenMidRunShowsTheEnemiesFallenAndNoShotFlying) {
    StartPlay();
    Step(3.3f);
    ASSERT_FALSE(Enemies().empty());
    ASSERT_TRUE(PanelPreview::Show(engine, {MASTER_UI_PANEL::CLEAR, 0, ""}));
    EXPECT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::CLEAR);
    for (Enemy* enemy : Enemies()) EXPECT_TRUE(enemy->IsDead()) << enemy->Name();
    EXPECT_EQ(ShotsInFlight(), 0);
}

}  // namespace
}  // namespace sc::test
