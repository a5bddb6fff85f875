/*
 * Turns one collect message into a timed stream of pooled tokens. The handler registered in Awake
 * starts a routine that fixes the destination and the token count once, then releases the tokens
 * one after another. Each flies out to a random burst point, on to the counter, and returns to the
 * pool when it lands. The first token alone is given the amount; the others are for show.
 */
#include "ui/ui_collect_effect.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "common/collect_request.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "occupy/ui_collect_token.h"
#include "services/sound_manager.h"

namespace sc {

int UICollectEffect::TokenCount(int iAmount) {
    if (iAmount <= 0) return 0;
    if (iAmount < 10) return iAmount;
    // An amount of 7 gives 7 tokens, 10 to 109 give 10, 250 gives 25, and 500 or more gives 50.
    const int tenth = static_cast<int>(static_cast<float>(iAmount) / 10.0f);
    return std::clamp(tenth, kMinTokensForLargeAmounts, kMaxTokens);
}

void UICollectEffect::Awake() {
    // The tokens of the largest stream are made with the panel: a stage's coins fly in from
    // the pool.
    ObjectPool::Prepare(m_tmpl, kMaxTokens);
    RegisterMessage("CollectStart", [this](const MessageArg& arg) {
        const CollectRequest request = arg.Get<CollectRequest>();
        CollectStart(request.iAmount, request.collectCategory, request.startPos);
    });
}

void UICollectEffect::CollectStart(int iAmount, COLLECT_CATEGORY collectCategory,
                                   glm::vec3 startPos) {
    StartRoutine("CollectRoutine", CollectRoutine(iAmount, collectCategory, startPos));
}

glm::vec3 UICollectEffect::Destination(COLLECT_CATEGORY collectCategory) const {
    const char* name = collectCategory == COLLECT_CATEGORY::POPULATION ? "CastlePop" : "CoinSprite";
    // Read once per stream, so a target that moves later is not followed. A missing one does not
    // stop the stream: its tokens fly to the origin.
    if (GameObject* target = GameObject::Find(name)) return target->GetTransform().Position();
    Log::Warn("UICollectEffect: no '{}' to fly to", name);
    return glm::vec3(0.0f);
}

Routine UICollectEffect::CollectRoutine(int iAmount, COLLECT_CATEGORY collectCategory,
                                        glm::vec3 startPos) {
    const glm::vec3 dest = Destination(collectCategory);
    const int n = TokenCount(iAmount);
    if (n == 0) co_return;
    // Tokens leave on a schedule, several in one frame when the interval is shorter than a
    // frame, so that a stream of 50 is out within its half second as well.
    const double interval = kReleaseSeconds / static_cast<double>(n);
    // Each release is timed from this one start, not from the token before, so late frames do not
    // add up: with 50 tokens the spacing is 0.01 s and token 30 is due 0.3 s in. The 1e-9 lets a
    // token go when rounding leaves the clock a hair short.
    const double start = Time::Seconds();
    for (int k = 0; k < n; ++k) {
        while (Time::Seconds() < start + interval * k - 1e-9) co_await NextFrame();
        LaunchToken(k, iAmount, collectCategory, startPos, dest);
    }
}

void UICollectEffect::LaunchToken(int index, int iAmount, COLLECT_CATEGORY collectCategory,
                                  const glm::vec3& startPos, const glm::vec3& dest) {
    if (!m_tmpl.build) {
        Log::Error("UICollectEffect: no token template; {} shown at once", iAmount);
        if (index == 0) {
            // Without tokens the gain must still show.
            GameObject* carrier = GameObject::Create("CollectToken", &GetTransform());
            auto& token = carrier->AddComponent<UICollectToken>();
            carrier->SetTag(UICollectToken::kCarrierTag);
            token.SetToken(collectCategory, iAmount);
            Destroy(carrier);
        }
        return;
    }
    GameObject* object =
        ObjectPool::Spawn(m_tmpl, startPos, glm::quat(1, 0, 0, 0), &GetTransform());
    if (!object) return;
    object->GetTransform().SetPosition(startPos);
    auto* token = object->GetComponent<UICollectToken>();
    if (index == 0) {
        object->SetTag(UICollectToken::kCarrierTag);
        if (token) token->SetToken(collectCategory, iAmount);
    } else {
        // A pooled token may have been the carrier of an earlier stream, so its tag is reset.
        object->SetTag("Untagged");
    }
    Random& random = Random::Shared();
    const float rx = random.Range(-0.5f, 1.0f);
    const float ry = random.Range(-0.5f, 1.0f);
    glm::vec3 dir(rx, ry, 0.0f);
    // A draw too close to zero has no direction to normalise, so it goes straight up.
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0.0f, 1.0f, 0.0f);
    const bool population = collectCategory == COLLECT_CATEGORY::POPULATION;
    if (auto* image = object->GetComponent<Image>())
        image->sprite = m_sprite_category[population ? 1 : 0];
    // The object may be gone by the time the flight ends; the handle then gives null and nothing
    // is returned to the pool.
    Handle<GameObject> handle(object);
    Tweens::Path(object->GetTransform(), {startPos, startPos + kBurstDistance * dir, dest, dest},
                 kFlightSeconds)
        .SetEase(Ease::InOutSine)
        .OnComplete([handle, population] {
            if (SoundManager* sound = SoundManager::getInstance())
                sound->PlaySound(population ? "PopulationPop" : "CoinPop",
                                 population ? 1.0f : 0.3f);
            if (GameObject* o = handle.Get()) ObjectPool::Despawn(o);
        });
}

}  // namespace sc
