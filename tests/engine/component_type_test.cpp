#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace sc {
namespace {

// A family of components: a base, two kinds of it, and a kind that is also an interface,
// which a cast reaches only by moving the pointer.
class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
class Named {
  public:
    virtual ~Named() = default;
    int tag = 7;
};
class Badge : public Component, public Named {};

// The answers are kept per type; they must stay those of dynamic_cast whatever order the
// types are first met in, and for the same object asked as each of its bases.
TEST(ComponentTypeTest, LookUpsAnswerAsDynamicCastDoesForEveryTypeAndBase) {
    Engine engine;
    GameObject* object = GameObject::Create("Shapes");
    Round& round = object->AddComponent<Round>();
    Square& square = object->AddComponent<Square>();
    Badge& badge = object->AddComponent<Badge>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(object->GetComponent<Square>(), &square);
        EXPECT_EQ(object->GetComponent<Shape>(), &round);
        EXPECT_EQ(object->GetComponent<Named>(), static_cast<Named*>(&badge));
        EXPECT_EQ(object->GetComponent<Named>()->tag, 7);
        EXPECT_EQ(FindObjectOfType<Round>(), &round);
        EXPECT_EQ(FindObjectsOfType<Shape>(), (std::vector<Shape*>{&round, &square}));
        EXPECT_EQ(ComponentType::As<Round>(&square), nullptr);
        EXPECT_EQ(ComponentType::As<Round>(nullptr), nullptr);
    }
    engine.Destroy(static_cast<Component*>(&square));
    engine.Tick(0.02f);
    EXPECT_EQ(FindObjectsOfType<Shape>(), (std::vector<Shape*>{&round}));
}

}  // namespace
}  // namespace sc
