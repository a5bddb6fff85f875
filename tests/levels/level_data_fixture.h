/*
 * Gives each level test its own data and assets folders on disk, and the means to fill them with
 * level bundles. Plain levels are built in memory, written out by the same level writer the game
 * uses, and packed by the zip command into one archive for each kind. Bundles have to be written
 * before StartStore, which creates the engine and with it reads the catalogue. TearDown undoes
 * this in reverse: engine first, then preferences and paths, and the folders last.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/game_types.h"
#include "engine/core/engine.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "levels/asset_bundle_manager.h"
#include "levels/level_data.h"
#include "levels/level_data_mgr.h"
#include "levels/level_file.h"

namespace sc::test {

namespace fs = std::filesystem;

// A level of `height` floors: plain floors, then the foothold.
inline LevelData PlainLevel(int height, ENEMY_CATEGORY enemy = ENEMY_CATEGORY::ARCHER,
                            std::vector<float> pattern = {2.0f, 1.5f}) {
    LevelData level;
    level.m_iTowerHeight = height;
    level.m_enemyData = EnemyData{enemy, std::move(pattern)};
    for (int i = 0; i < height; ++i) {
        // For a height of 3, floors 0 and 1 are CASTLE and floor 2 is the FOOTHOLD, which a
        // playable level needs as its last floor and nowhere else.
        level.m_listCastleCategory.push_back(i + 1 == height ? CASTLE_CATEGORY::FOOTHOLD
                                                             : CASTLE_CATEGORY::CASTLE);
        level.m_listLadderCategory.push_back(LADDER_CATEGORY::NORMAL);
    }
    return level;
}

// Its level document.
inline std::string PlainLevelDocument(int height, ENEMY_CATEGORY enemy = ENEMY_CATEGORY::ARCHER,
                                      std::vector<float> pattern = {2.0f, 1.5f}) {
    return LevelFile::Write(PlainLevel(height, enemy, std::move(pattern)));
}

// A private data folder and assets folder per test, with bundles packed from documents.
class LevelDataFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs that run side by side out of each other's folders.
        std::string id = fmt::format("{}_{}_{}", info->test_suite_name(), info->name(), getpid());
        // Parameterised tests have a slash in their names, which would otherwise turn into an
        // extra folder level.
        for (char& c : id)
            if (c == '/') c = '_';
        root = fs::temp_directory_path() / ("sc_levels_" + id);
        // Clears what an interrupted run with the same id may have left behind.
        fs::remove_all(root);
        dataDir = root / "data";
        assetsDir = root / "assets";
        fs::create_directories(dataDir);
        fs::create_directories(assetsDir / "bundles");
        DataPaths::SetDataDir(dataDir);
        DataPaths::SetAssetsDir(assetsDir);
        Prefs::Open(dataDir);
    }

    void TearDown() override {
        // The engine goes before the preferences and folders that were set up ahead of it.
        engine.reset();
        Prefs::Close();
        DataPaths::SetDataDir({});
        DataPaths::SetAssetsDir({});
        fs::remove_all(root);
    }

    // Packs `documents` (asset name -> text) into bundles/stage_<kind>.zip.
    void WriteBundle(const std::string& kind, const std::map<std::string, std::string>& documents) {
        const fs::path out = assetsDir / "bundles" / ("stage_" + kind + ".zip");
        // zip adds to an archive that already exists, so entries of an earlier bundle would stay
        // in the new one.
        fs::remove(out);
        // zip makes no empty archive; a bundle without levels is simply not shipped.
        if (documents.empty()) return;
        const fs::path staging = root / ("pack_" + kind);
        fs::create_directories(staging);
        std::string names;
        for (const auto& [name, text] : documents) {
            // The unnamed stream closes with this statement, so the file is complete before zip
            // reads it.
            std::ofstream(staging / name, std::ios::binary) << text;
            names += " '" + name + "'";
        }
        // Paths and names are wrapped in single quotes for the shell, so they must not contain one
        // themselves. Changing into the staging folder keeps folder names out of the archive
        // entries.
        const std::string command =
            fmt::format("cd '{}' && zip -q -X '{}'{}", staging.string(), out.string(), names);
        // A failed ASSERT leaves only this helper, not the calling test, and the staging folder
        // then stays until TearDown.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        fs::remove_all(staging);
    }

    // `count` valid levels of `kind`; level n has height 3 + n % 8 so levels tell apart.
    void WriteValidBundle(const std::string& kind, int count) {
        std::map<std::string, std::string> documents;
        for (int n = 1; n <= count; ++n)
            documents[AssetBundleManager::StageAssetName(kind, n)] = PlainLevelDocument(3 + n % 8);
        WriteBundle(kind, documents);
    }

    void WriteStandardCatalogue(int tuto = 20, int normal = 10, int hard = 3) {
        WriteValidBundle("tuto", tuto);
        WriteValidBundle("normal", normal);
        WriteValidBundle("hard", hard);
    }

    // The engine comes after the bundles: creating the store reads them.
    LevelDataMgr& StartStore(std::uint64_t seed = 1) {
        // Destroys the old engine first. The assignment alone would build the new one while the
        // old one was still alive.
        engine.reset();
        engine = std::make_unique<Engine>(seed);
        return *LevelDataMgr::getInstance();
    }

    static std::vector<std::string> Names(const LevelDataList& levels) {
        std::vector<std::string> names;
        for (const auto& level : levels) names.push_back(level->m_strName);
        return names;
    }

    fs::path root, dataDir, assetsDir;
    std::unique_ptr<Engine> engine;
};

}  // namespace sc::test
