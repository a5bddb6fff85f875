/*
 * Measures how far the knight has climbed and shows it as a fill, a moving token and one mark per
 * section border. Enabling the object starts a routine that looks up the player and the level,
 * lays out the marks once, and then updates fill, token and mark colours each frame while the
 * player exists. FillFor turns a world height into a share of the climb, and GaugeY turns that
 * share into a place on the gauge, so marks and token use the same scale.
 */
#include "ui/ui_castle_meter_gauge.h"

#include <algorithm>
#include <string>

#include "common/run_controller.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/player.h"
#include "stage/castle_factory.h"
#include "stage/level_mgr.h"

namespace sc {

void UICastleMeterGauge::OnEnable() {
    StartRoutine("SetMeterGauge", SetMeterGauge());
}

// Here fTop is the length of the climb, the castle top less one floor, not a world height. With a
// floor of 3 and a top at 33 it is 30, and a knight at 18 gives 0.5. The result is not clamped:
// below the first floor it is negative.
float UICastleMeterGauge::FillFor(float fHeight, float fTop) {
    // A castle no taller than one floor would divide by nothing; there is nothing to climb.
    if (!(fTop > 0.0f)) return 0.0f;
    // The knight's feet start one floor up, and the gauge counts from there.
    return (fHeight - CastleFactory::kFloorHeight) / fTop;
}

float UICastleMeterGauge::GaugeY(float fFill) const {
    const float height =
        m_innerGauge ? RectTransform::Of(m_innerGauge->GetGameObject()).SizeDelta().y : 0.0f;
    // The offset counts from the gauge's middle: on a gauge 400 high, a share of 0 gives -200,
    // 0.75 gives 100 and 1 gives 200. The clamp keeps marks and token on the gauge.
    return (std::clamp(fFill, 0.0f, 1.0f) - 0.5f) * height;
}

Image* UICastleMeterGauge::MakeMark(int iIdx) {
    GameObject* object = GameObject::Create("SectionMark" + std::to_string(iIdx), &GetTransform());
    RectTransform::Of(*object).SetSizeDelta(m_markSize);
    Image& mark = object->AddComponent<Image>();
    mark.shape = Image::Shape::RoundedRect;
    // Half the height as radius makes the ends of the mark round.
    mark.cornerRadius = m_markSize.y * 0.5f;
    mark.raycastTarget = false;
    return &mark;
}

void UICastleMeterGauge::LayoutMarks(const std::vector<float>& sectionTops, float fTop) {
    // The last section's top is the castle top and gets no mark, so 4 sections give 3 marks; the
    // max keeps an empty list from giving -1.
    m_iShownMarks = std::max(0, static_cast<int>(sectionTops.size()) - 1);
    // Marks are kept and reused across layouts. The list only grows, and those beyond the current
    // count are hidden below.
    while (static_cast<int>(m_marks.size()) < m_iShownMarks)
        m_marks.emplace_back(MakeMark(static_cast<int>(m_marks.size())));
    for (int i = 0; i < static_cast<int>(m_marks.size()); ++i) {
        Image* mark = m_marks[static_cast<std::size_t>(i)].Get();
        if (!mark) continue;
        const bool shown = i < m_iShownMarks;
        mark->GetGameObject().SetActive(shown);
        if (!shown) continue;
        const float fill = FillFor(sectionTops[static_cast<std::size_t>(i)], fTop);
        RectTransform::Of(mark->GetGameObject()).SetAnchoredPosition({0.0f, GaugeY(fill)});
        mark->color = m_markColor;
    }
    // The knight's token rides over the marks.
    if (m_knightMarker) m_knightMarker->GetTransform().SetAsLastSibling();
}

// The list can be shorter than m_iShownMarks, since marks whose object is gone are left out.
std::vector<Image*> UICastleMeterGauge::Marks() const {
    std::vector<Image*> marks;
    for (int i = 0; i < m_iShownMarks && i < static_cast<int>(m_marks.size()); ++i)
        if (Image* mark = m_marks[static_cast<std::size_t>(i)].Get()) marks.push_back(mark);
    return marks;
}

Routine UICastleMeterGauge::SetMeterGauge() {
    RunController* master = RunController::Find();
    Handle<Player> player(master ? master->GetPlayer() : nullptr);
    Handle<LevelMgr> level(LevelMgr::InLevelScene());
    if (!player || !level) {
        Log::Error("UICastleMeterGauge: no {} to measure", player ? "castle" : "knight");
        co_return;
    }
    const float fTop = level->TopPositionY() - CastleFactory::kFloorHeight;
    // Only a warning: the routine goes on, and FillFor then answers 0 for any height.
    if (!(fTop > 0.0f))
        Log::Warn("UICastleMeterGauge: the castle top {} is not above the first floor",
                  level->TopPositionY());
    LayoutMarks(level->SectionTopsY(), fTop);
    while (player) {
        const float fill = FillFor(player->GetTransform().Position().y, fTop);
        if (m_innerGauge) m_innerGauge->fillAmount = fill;
        if (m_knightMarker)
            RectTransform::Of(m_knightMarker->GetGameObject())
                .SetAnchoredPosition({0.0f, GaugeY(fill)});
        const int beaten = player ? player->CurrentCastleIdx() : 0;
        // With a castle index of 2, marks 0 and 1 take the passed colour and the rest the plain
        // one.
        for (int i = 0; i < m_iShownMarks; ++i)
            if (Image* mark = m_marks[static_cast<std::size_t>(i)].Get())
                mark->color = i < beaten ? m_markPassedColor : m_markColor;
        co_await NextFrame();
    }
}

}  // namespace sc
