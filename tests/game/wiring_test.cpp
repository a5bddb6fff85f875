#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/map_tool_ui.h"
#include "engine/graphics/sprite_library.h"
#include "game_fixture.h"
#include "levels/level_data_mgr.h"

namespace sc::test {
namespace {

namespace fs = std::filesystem;

// Component classes of the game that no builder makes, each with the reason.
const std::map<std::string, std::string>& NotBuilt() {
    static const std::map<std::string, std::string> reasons{
        {"WebView", "made on demand, when a page is opened inside the game"},
    };
    return reasons;
}

// Class name -> base name, for every class of the game folders that derives from something.
std::map<std::string, std::string> GameClasses() {
    const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+([\w:<>]+))");
    std::map<std::string, std::string> classes;
    for (const char* folder : {"common", "services", "levels", "gameplay", "stage", "editor",
                               "occupy", "ui", "flow", "scenes", "headless"}) {
        const fs::path dir = fs::path(SHIELDCLIMB_SOURCE_DIR) / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end;
                 ++it) {
                std::string base = (*it)[2];
                if (const auto colons = base.rfind("::"); colons != std::string::npos)
                    base = base.substr(colons + 2);
                classes[(*it)[1]] = base;
            }
        }
    }
    return classes;
}

// The game's classes that are components: derived, at any depth, from an engine component.
std::set<std::string> GameComponentClasses() {
    const auto classes = GameClasses();
    std::set<std::string> components;
    auto isComponentBase = [&](const std::string& base) {
        return base == "Component" || base.rfind("Singleton<", 0) == 0 || base == "Graphic" ||
               base == "Selectable" || base == "Image" || base == "Text" ||
               components.count(base) > 0;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, base] : classes)
            if (!components.count(name) && isComponentBase(base))
                grew = components.insert(name).second;
    }
    return components;
}

std::string PlainName(const Component& component) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(component).name();
    std::free(demangled);
    if (const auto colons = name.rfind("::"); colons != std::string::npos)
        name = name.substr(colons + 2);
    return name;
}

class WiringTest : public GameFixture {
  protected:
    void BeforeMasterLoads() override {
        stage = 10;  // spears, rollers and a moving ladder
        GameFixture::BeforeMasterLoads();
    }
    // A built class also covers its game bases (Trap through SpearTrap, Singleton<T>).
    void Collect() {
        for (Component* component : engine.FindObjectsOfType<Component>(true))
            for (std::string name = PlainName(*component); !name.empty();) {
                built.insert(name.substr(0, name.find('<')));
                const auto base = hierarchy.find(name);
                name = base == hierarchy.end() ? "" : base->second;
            }
    }
    // The editor makes its list entries as the designer works: an enemy, a shot, a saved file.
    void UseTheEditor() {
        engine.Scenes().LoadScene("MapTool");
        Step(1.0f);
        auto editors = engine.FindObjectsOfType<MapToolUI>();
        ASSERT_EQ(editors.size(), 1u);
        MapToolUI& editor = *editors.front();
        editor.AddEnemyData();
        editor.SetEnemyPattern();
        editor.PatternRecordStart();
        Step(0.5f);
        editor.PatternFireButton();
        Step(0.1f);
        Collect();
        auto managers = engine.FindObjectsOfType<LevelDataMgr>();
        ASSERT_FALSE(managers.empty());
        managers.front()->SetTowerHeight(4);
        managers.front()->SaveLevel("Stage_wiring");
        editor.LoadPanel(true);
        Step(0.1f);
        Collect();
    }
    const std::map<std::string, std::string> hierarchy = GameClasses();
    std::set<std::string> built;
};

// Every component class of the game comes out of the builders `./run` uses: the splash, the
// master scene with its level, the pooled objects of play, a clear's coins, the occupy map and the
// level editor.
TEST_F(WiringTest, EveryComponentClassOfTheGameIsMadeBySomeBuilder) {
    const std::set<std::string> classes = GameComponentClasses();
    ASSERT_GT(classes.size(), 40u) << "the sources were not read";
    Collect();
    StartPlay();
    HoldSpace(true);
    Step(4.0f);
    HoldSpace(false);
    Step(3.0f);
    Collect();
    master->Clear();
    Step(kSettleSeconds);
    Press(MASTER_UI_PANEL::CLEAR, "ClaimButton");
    Step(0.5f);
    Collect();
    engine.Scenes().LoadScene("Splash");
    Step(0.1f);
    Collect();
    if (engine.Scenes().IsRegistered("Occupy")) {
        engine.Scenes().LoadScene("Occupy");
        Step(1.0f);
        Collect();
    }
    if (engine.Scenes().IsRegistered("MapTool")) UseTheEditor();
    for (const std::string& name : classes) {
        const bool listed = NotBuilt().count(name) > 0;
        if (listed)
            EXPECT_FALSE(built.count(name)) << name << " is built now: take it off the list";
        else
            EXPECT_TRUE(built.count(name)) << name << " is made by no scene builder";
    }
    for (const auto& [name, why] : NotBuilt())
        EXPECT_TRUE(classes.count(name)) << name << " is no component class of the game any more";
}

// Whatever the builders make hangs in a loaded scene: nothing is left outside, where no
// lookup by name, message or frame would reach it.
TEST_F(WiringTest, EveryBuiltObjectIsInALoadedScene) {
    StartPlay();
    Step(2.0f);
    for (Component* component : engine.FindObjectsOfType<Component>(true)) {
        GameObject& object = component->GetGameObject();
        EXPECT_NE(object.GetScene(), nullptr)
            << object.Name() << " (" << PlainName(*component) << ")";
    }
}

}  // namespace
}  // namespace sc::test

namespace sc::test {
namespace {

// A sound source switched off after GameMgr has gone (a scene coming down) says goodbye only
// to a GameMgr that still exists, and makes no new one.
TEST_F(WiringTest, ASourceSwitchedOffAfterGameMgrWentMakesNoNewOne) {
    Destroy(GameObject::Find("GameMgr"));
    Step(kFrame);
    ASSERT_TRUE(engine.FindObjectsOfType<GameMgr>(true).empty());
    GameObject::Find("SFX")->SetActive(false);  // its AudioSourceInit says goodbye at once
    EXPECT_TRUE(engine.FindObjectsOfType<GameMgr>(true).empty());
}

// The coin picture the collect effect asks for exists, so no start logs a missing sprite.
TEST_F(WiringTest, TheCollectEffectsPicturesExist) {
    for (const char* sprite : {"coin", "population"})
        EXPECT_TRUE(SpriteLibrary::Has(sprite)) << sprite;
}

}  // namespace
}  // namespace sc::test
