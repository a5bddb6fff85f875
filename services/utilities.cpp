/*
 * Gathers small helpers for chance, rounding, particle scaling, text checks, vibration and opening
 * addresses. What lasts between calls is one vibrator object, created on first use, and a handle
 * to the newest web view, which OpenURL sets and webView reads. Vibrate depends on GameMgr and
 * does nothing while there is none or its switch is off.
 */
#include "services/utilities.h"

#include <cmath>
#include <string_view>

#include "common/game_mgr.h"
#include "common/tolvek_utils.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "services/kit/system_browser.h"
#include "services/vibration.h"

namespace sc::Ostrel {

namespace {
constexpr long kStrongMilliseconds = 80;
constexpr long kLightMilliseconds = 10;
constexpr int kWebViewMargin = 50;
constexpr std::string_view kSpecialCharacters = "~!@#$%^&*()=+|\\/:;?\"<>'";
}  // namespace

Vibration& Utilities::vib() {
    static Vibration vibration;
    return vibration;
}

WebView* Utilities::webView() {
    return m_webView.Get();
}

void Utilities::Vibrate(bool strong) {
    GameMgr* game = GameMgr::getInstance();
    if (!game || !game->VibrateOn()) return;
    vib().Vibrate(strong ? kStrongMilliseconds : kLightMilliseconds);
}

void Utilities::OpenURL(bool popup, const std::string& url) {
    if (popup) {
        WebView& view = GameObject::Create("WebViewObject")->AddComponent<WebView>();
        view.url = url;
        view.visible = true;
        view.marginLeft = view.marginTop = view.marginRight = view.marginBottom = kWebViewMargin;
        m_webView = Handle<WebView>(&view);
    }
    // Runs for popups too. The result is dropped, so a refused address shows only in the log and
    // the popup's view exists all the same.
    SystemBrowser::Open(url);
}

bool Utilities::SucceedInGamble(float rate) {
    // rate is a fraction, not a percentage: 0.25 wins about one draw in four.
    return Random::Shared().Range(0.0f, 1.0f) <= rate;
}

int Utilities::RandomValue(int min, int range) {
    // Despite its name, range is passed on as the upper bound, not as a width added to min.
    return Random::Shared().Range(min, range);
}

float Utilities::RandomValue(float min, float range) {
    return Random::Shared().Range(min, range);
}

int Utilities::RandomRoundToInt(float min, float range) {
    return RoundToInt(Random::Shared().Range(min, range));
}

glm::vec3 Utilities::RandomNormalVector() {
    return TolvekUtils::RandomNormalVector();
}

int Utilities::RoundToInt(float value) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

float Utilities::RoundToFloat(float value, int iDigit) {
    // With iDigit 2, 1.256 becomes 125.6, then 126, then 1.26. A negative iDigit rounds left of
    // the point: -2 turns 1234 into 1200.
    const double scale = std::pow(10.0, iDigit);
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

int Utilities::PowToInt(float f, float p) {
    return RoundToInt(std::pow(f, p));
}

float Utilities::Pow(float f, float p) {
    return std::pow(f, p);
}

void Utilities::SetResolutionParticle(ParticleSystem& particle, float scale, bool UseDefaultScale) {
    if (particle.startSize3D) {
        particle.startSizeX.Scale(scale);
        particle.startSizeY.Scale(scale);
        particle.startSizeZ.Scale(scale);
    } else {
        particle.startSize.Scale(scale);
    }
    particle.startSpeed.Scale(scale);
    particle.velocityX.Scale(scale);
    particle.velocityY.Scale(scale);
    if (!UseDefaultScale) particle.GetTransform().SetLocalScale(glm::vec3(1.0f));
}

bool Utilities::CheckingSpecialText(const std::string& txt) {
    // Spaces, commas, dots, hyphens and underscores are not in the set, so they do not count as
    // special.
    return txt.find_first_of(kSpecialCharacters) != std::string::npos;
}

bool Utilities::IsExistInArray(int target, const std::vector<int>* array) {
    if (!array) return false;
    return std::find(array->begin(), array->end(), target) != array->end();
}

}  // namespace sc::Ostrel
