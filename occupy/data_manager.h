#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/singleton.h"
#include "occupy/occupy_tables.h"

namespace sc {

class OccupySheetFetcher;

// Reads the occupy balance sheets once per run and shares the row lists. The copy read is the
// cached one in the data folder (what the last good online pull stored) when it is complete
// and valid, else the one shipped in the assets. With the online switch on, the sheets are
// first fetched from the address in the setting; a fetched set is used only when all five
// sheets pass the checks, and otherwise the game goes on with its own copy.
class DataManager : public Singleton<DataManager> {
  public:
    static constexpr const char* kOnlineUrlKey = "OccupyDataUrl";  // plain store
    static constexpr const char* kTablesFolder = "tables";

    DataManager();
    ~DataManager() override;

    void Start() override;
    void Update() override;

    bool IsPulled() const { return m_bPulled; }
    const std::shared_ptr<const OccupyDOBList>& OccupyDOBs() const { return m_listOccupyData; }
    const std::shared_ptr<const CastleDOBLists>& CastleDOBs() const { return m_listCastleData; }

    // Reads the cached or shipped sheets into the lists; runs once per DataManager.
    void PullData();

    std::filesystem::path ShippedDir() const;
    std::filesystem::path CachedDir() const;

    // Scene settings. Online: fetch the sheets at start. The address, when empty here, is
    // the plain preference "OccupyDataUrl"; no address is built in.
    bool m_bDebugOnlineSheet = false;
    std::string m_strOnlineSheetUrl;

  private:
    std::optional<OccupyTables> ReadCopy(const std::filesystem::path& dir, bool quietWhenAbsent);
    bool StoreCachedCopy(const std::vector<std::string>& texts);
    void Attach(OccupyTables tables);
    void OnFetched();

    std::unique_ptr<OccupySheetFetcher> m_fetcher;
    bool m_bPulled = false;
    std::shared_ptr<const OccupyDOBList> m_listOccupyData = std::make_shared<OccupyDOBList>();
    std::shared_ptr<const CastleDOBLists> m_listCastleData = std::make_shared<CastleDOBLists>();
};

}  // namespace sc
