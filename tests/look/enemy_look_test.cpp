#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/png_file.h"
#include "gameplay/enemy_factory.h"
#include "scenes/enemy_templates.h"
#include "tests/support/render_fixture.h"

namespace sc {
namespace {

constexpr glm::vec4 kBackdrop{0.5f, 0.5f, 0.5f, 1.0f};
constexpr const char* kKinds[3] = {"archer", "bulky", "cannon"};

// What a kind leaves on a plain grey backdrop: which pixels it covers and in which colours.
struct Footprint {
    std::vector<bool> mask;
    int pixels = 0;
    int width = 0;   // of the covered box
    int height = 0;  // of the covered box
    int green = 0;   // strongly green pixels
    int red = 0;     // strongly red pixels
    int blue = 0;    // strongly blue pixels
};

Footprint Measure(const RgbaImage& image) {
    Footprint f;
    f.mask.assign(static_cast<std::size_t>(image.width * image.height), false);
    int minX = image.width, maxX = -1, minY = image.height, maxY = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const glm::ivec4 p = image.At(x, y);
            if (std::abs(p.x - 128) + std::abs(p.y - 128) + std::abs(p.z - 128) < 12) continue;
            f.mask[static_cast<std::size_t>(y * image.width + x)] = true;
            ++f.pixels;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            if (p.y > p.x + 30 && p.y > p.z + 30) ++f.green;
            if (p.x > p.y + 60 && p.x > p.z + 60) ++f.red;
            if (p.z > p.x + 40 && p.z > p.y + 20) ++f.blue;
        }
    f.width = maxX - minX + 1;
    f.height = maxY - minY + 1;
    return f;
}

// The share of pixels that only one of the two covers, out of those either covers.
float Difference(const Footprint& a, const Footprint& b) {
    int either = 0, one = 0;
    for (std::size_t i = 0; i < a.mask.size(); ++i) {
        either += a.mask[i] || b.mask[i];
        one += a.mask[i] != b.mask[i];
    }
    return either > 0 ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
}

// Each enemy template alone in front of an orthographic camera, turned to the camera as the
// enemy factory turns a left-hand enemy, drawn as it idles or at the end of its wind-up.
class EnemyLookTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BuildScope scope;
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({0.0f, 1.25f, -10.0f});
        Camera& camera = eye->AddComponent<Camera>();
        camera.orthographicSize = 1.8f;
        camera.clearFlags = Camera::ClearFlags::SolidColor;
        camera.backgroundColor = kBackdrop;
        factory = &GameObject::Create("EnemyFactory")->AddComponent<EnemyFactory>();
        EnemyTemplates::Configure(*factory);
    }

    RgbaImage DrawKind(int kind, bool windUp) {
        GameObject* enemy = nullptr;
        {
            BuildScope scope;
            enemy = factory->m_tmpl_enemy[static_cast<std::size_t>(kind)].build(nullptr);
            enemy->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
            enemy->GetTransform().SetRotation(Transform::QuatFromEuler({0.0f, -135.0f, 0.0f}));
        }
        engine.Tick(1.0f / 60.0f);
        if (windUp) {
            auto* animator = enemy->GetComponent<Animator>();
            animator->SetTrigger("ready");
            animator->SetFloat("readySpeed", 2.0f);
        }
        for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60.0f);
        RgbaImage image = Draw();
        if (const char* dir = std::getenv("SHIELDCLIMB_LOOK_DIR"))
            PngFile::Write(
                std::string(dir) + "/enemy_" + kKinds[kind] + (windUp ? "_ready" : "") + ".png",
                image);
        engine.Destroy(enemy);
        engine.Tick(1.0f / 60.0f);
        return image;
    }

    EnemyFactory* factory = nullptr;
};

TEST_F(EnemyLookTest, TheThreeKindsHaveDifferentSilhouettesAndColours) {
    std::array<Footprint, 3> kinds;
    for (int k = 0; k < 3; ++k) kinds[static_cast<std::size_t>(k)] = Measure(DrawKind(k, false));
    const Footprint& archer = kinds[0];
    const Footprint& bulky = kinds[1];
    const Footprint& cannon = kinds[2];
    for (const Footprint& f : kinds) ASSERT_GT(f.pixels, 1500) << "an enemy is too small to read";

    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_GT(
                Difference(kinds[static_cast<std::size_t>(a)], kinds[static_cast<std::size_t>(b)]),
                0.35f)
                << kKinds[a] << " and " << kKinds[b] << " cover nearly the same pixels";

    // The bulky one is the heaviest shape, the archer the slightest.
    EXPECT_GT(bulky.pixels, archer.pixels * 13 / 10);
    EXPECT_GT(bulky.pixels, cannon.pixels);
    // Each kind's own colour leads in its picture.
    EXPECT_GT(archer.green, 5 * std::max(bulky.green, cannon.green) + 100);
    EXPECT_GT(bulky.red, 5 * std::max(archer.red, cannon.red) + 100);
    EXPECT_GT(cannon.blue, 5 * std::max(archer.blue, bulky.blue) + 100);
    // The barrel held overhead makes the bulky one the tallest.
    EXPECT_GT(bulky.height, archer.height);
    EXPECT_GT(bulky.height, cannon.height);
}

TEST_F(EnemyLookTest, TheWindUpVisiblyChangesEveryKindsPose) {
    for (int k = 0; k < 3; ++k) {
        const Footprint idle = Measure(DrawKind(k, false));
        const Footprint ready = Measure(DrawKind(k, true));
        EXPECT_GT(Difference(idle, ready), 0.12f) << kKinds[k] << " barely moves in its wind-up";
    }
}

}  // namespace
}  // namespace sc
