/*
 * Checks that Canvas::Refresh puts the canvas root back in its fitted place after it was
 * disturbed, and writes nothing when there is nothing to undo. A table of disturbances is applied
 * in turn to one canvas under a holder object. A child's pose stamp shows whether the canvas was
 * touched, and ExpectFitted compares the rect and transform with the canvas's own scale and size.
 */
#include <functional>
#include <string>

#include "tests/ui_toolkit/ui_fixture.h"

namespace sc {
namespace {

// One way to upset the fit. The holder is passed as well, since a change above the canvas moves it
// too; the name labels a failure.
struct Disturbance {
    std::string name;
    std::function<void(GameObject& canvas, GameObject& holder)> apply;
};

class CanvasFitTest : public UiFixture {
  protected:
    // Size times scale gives the screen in pixels, so the canvas must sit at the screen's centre:
    // a 1170x2532 screen puts it at (585, 1266, 0). The position is read in world space, which is
    // what makes a moved holder show up.
    void ExpectFitted() {
        const float scale = canvas->ScaleFactor();
        const glm::vec2 size = canvas->CanvasSize();
        auto& rt = RectTransform::Of(*canvasObject);
        EXPECT_EQ(rt.AnchorMin(), glm::vec2(0.5f));
        EXPECT_EQ(rt.AnchorMax(), glm::vec2(0.5f));
        EXPECT_EQ(rt.Pivot(), glm::vec2(0.5f));
        EXPECT_EQ(rt.SizeDelta(), size);
        const Transform& t = canvasObject->GetTransform();
        EXPECT_EQ(t.LocalScale(), glm::vec3(scale, scale, 1.0f));
        const glm::vec3 p = t.Position();
        EXPECT_NEAR(p.x, size.x * scale * 0.5f, 1e-3f);
        EXPECT_NEAR(p.y, size.y * scale * 0.5f, 1e-3f);
        EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    }
};

// The event system refits every canvas every frame; one left as it was is not written again,
// but any change to the screen, the canvas, its rect or what holds it is undone by the next fit.
TEST_F(CanvasFitTest, TheNextFitUndoesAnyChangeAndLeavesAnUntouchedCanvasAlone) {
    GameObject* holder = GameObject::Create("Holder");
    canvasObject->GetTransform().SetParent(&holder->GetTransform(), false);
    GameObject* child = MakeRect("Child", canvasObject, {10.0f, 20.0f}, {30.0f, 40.0f});
    // The cases share one canvas and build on each other: from the square screen on, the rest run
    // at 900x900.
    const Disturbance cases[] = {
        {"screen", [](GameObject&, GameObject&) { Screen::SetSize(1170, 2532); }},
        {"square screen", [](GameObject&, GameObject&) { Screen::SetSize(900, 900); }},
        {"moved",
         [](GameObject& c, GameObject&) {
             c.GetTransform().SetPosition({5, 6, 7});
         }},
        {"scaled",
         [](GameObject& c, GameObject&) {
             c.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"turned",
         [](GameObject& c, GameObject&) {
             c.GetTransform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"holder moved",
         [](GameObject&, GameObject& h) {
             h.GetTransform().SetPosition({100, -50, 3});
         }},
        {"size",
         [](GameObject& c, GameObject&) {
             RectTransform::Of(c).SetSizeDelta({1, 1});
         }},
        {"anchors",
         [](GameObject& c, GameObject&) {
             RectTransform::Of(c).SetAnchors({0, 0}, {1, 1});
         }},
        {"pivot",
         [](GameObject& c, GameObject&) {
             RectTransform::Of(c).SetPivot({0, 1});
         }},
        {"reference",
         [](GameObject& c, GameObject&) {
             c.GetComponent<Canvas>()->referenceResolution = {720.0f, 1280.0f};
         }},
    };
    for (const Disturbance& d : cases) {
        SCOPED_TRACE(d.name);
        // This first refresh settles the canvas, so that the second one below has nothing left to
        // do and must keep the child's stamp.
        canvas->Refresh();
        const std::uint64_t childStamp = child->GetTransform().PoseStamp();
        canvas->Refresh();
        EXPECT_EQ(child->GetTransform().PoseStamp(), childStamp) << "an untouched canvas moved";
        d.apply(*canvasObject, *holder);
        canvas->Refresh();
        ExpectFitted();
        // A stamp does not return to its old value when the pose does: a moved canvas is back in
        // place by now, yet the child's stamp differs.
        EXPECT_NE(child->GetTransform().PoseStamp(), childStamp);
    }
}

}  // namespace
}  // namespace sc
