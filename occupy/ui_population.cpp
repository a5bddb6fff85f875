#include "occupy/ui_population.h"

#include <fmt/format.h>

#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "occupy/occupy_manager.h"

namespace sc {

void UIPopulation::Start() {
    StartRoutine("RefreshPopulation", RefreshPopulation());
}

Routine UIPopulation::RefreshPopulation() {
    OccupyManager* occupy = OccupyManager::getInstance();
    if (!occupy) co_return;
    while (!occupy->IsValueSet()) co_await NextFrame();
    m_iUIPopulation = occupy->ShownPopulation();
    m_iTweenTargetPopulation = m_iUIPopulation;
    while (true) {
        const int shown = m_iUIPopulation;
        const int population = occupy->ShownPopulation();
        if (m_iTweenTargetPopulation != population) {
            Tweens::Kill(this);
            Handle<UIPopulation> self(this);
            Tweens::ToInt([self] { return self ? self->m_iUIPopulation : 0; },
                          [self](const int& v) {
                              if (self) self->m_iUIPopulation = v;
                          },
                          population, kCountSeconds)
                .SetEase(Ease::InOutSine)
                .SetTarget(this)
                .SetOwner(*this);
            m_iTweenTargetPopulation = population;
        }
        Show(*occupy, shown);
        co_await NextFrame();
    }
}

void UIPopulation::Show(const OccupyManager& occupy, int shown) {
    const OccupyDOBList& rows = *occupy.OccupyData();
    const int count = static_cast<int>(rows.size());
    int level = 1;
    int rest = shown;
    while (level < count && rest >= rows[static_cast<std::size_t>(level - 1)].Max_iPopulationExp) {
        rest -= rows[static_cast<std::size_t>(level - 1)].Max_iPopulationExp;
        level += 1;
    }
    if (m_text_PopLevel) m_text_PopLevel->text = fmt::format("LV.{}", level);
    float fill = 0.0f;
    std::string exp = fmt::format("{}", rest);
    if (level < count) {
        const int need = rows[static_cast<std::size_t>(level - 1)].Max_iPopulationExp;
        exp = fmt::format("{} / {}", rest, need);
        fill = need > 0 ? static_cast<float>(rest) / static_cast<float>(need) : 0.0f;
    }
    if (m_text_PopExp) m_text_PopExp->text = exp;
    if (m_image_expGauge) m_image_expGauge->fillAmount = fill;
}

}  // namespace sc
