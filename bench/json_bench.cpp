// Cost of writing and reading save records as JSON: a user-sized record (15
// members, small arrays) and an island-sized one (hundreds of sub-records).
// Times are per record, in microseconds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace {

// Times turning two sample records into JSON text and back. Each record type describes itself in a
// static JsonFields, which pairs JSON names with member pointers, and both directions work from
// that one list. The Make functions fill a record with fixed values, and the WriteRecord and
// ReadRecord templates hold the timed loops for either type, so the four benchmarks differ just in
// record and direction. The JSON names are plain strings, so renaming a C++ member does not change
// them.
struct UserRecord {
    int64_t userId = -1;
    int gemAmount = 0;
    int charityEnergyAmount = 0;
    std::vector<int> unlockedIslandIds;
    std::vector<int64_t> unlockedIslandCreatedTime;
    int currentIslandId = 1;
    std::vector<int> seenIslandIds;
    std::vector<int> completedIslandIds;
    int64_t nextChestWithKeyAt = 0;
    int keysLeft = 0;
    int energy = 0;
    int64_t lastSyncAt = 0;
    std::vector<int> islandGidsWithBuildingPartsLeft;
    std::vector<int> islandGidsWithDiariesLeft;
    int64_t saveKey() const { return userId; }

    // Fourteen data members and one getter make up the list. saveKey repeats userId in the text,
    // and as a const method returning a value it offers reading nowhere to store anything.
    static auto JsonFields() {
        using U = UserRecord;
        return Json::Fields(
            Json::Field("userId", &U::userId), Json::Field("gemAmount", &U::gemAmount),
            Json::Field("charityEnergyAmount", &U::charityEnergyAmount),
            Json::Field("unlockedIslandIds", &U::unlockedIslandIds),
            Json::Field("unlockedIslandCreatedTime", &U::unlockedIslandCreatedTime),
            Json::Field("currentIslandId", &U::currentIslandId),
            Json::Field("seenIslandIds", &U::seenIslandIds),
            Json::Field("completedIslandIds", &U::completedIslandIds),
            Json::Field("nextChestWithKeyAt", &U::nextChestWithKeyAt),
            Json::Field("keysLeft", &U::keysLeft), Json::Field("energy", &U::energy),
            Json::Field("lastSyncAt", &U::lastSyncAt),
            Json::Field("islandGidsWithBuildingPartsLeft", &U::islandGidsWithBuildingPartsLeft),
            Json::Field("islandGidsWithDiariesLeft", &U::islandGidsWithDiariesLeft),
            Json::Property("saveKey", &U::saveKey));
    }
};

// MakeIsland fills this by position from a braced list. The first four members are all int, so
// swapping two of them would still compile but put the numbers under the wrong names.
struct Progress {
    int buildingGid = 0;
    int level = 0;
    int maxLevel = 0;
    int availablePartsAmount = 0;
    std::vector<int> skins;
    static auto JsonFields() {
        return Json::Fields(Json::Field("buildingGid", &Progress::buildingGid),
                            Json::Field("level", &Progress::level),
                            Json::Field("maxLevel", &Progress::maxLevel),
                            Json::Field("availablePartsAmount", &Progress::availablePartsAmount),
                            Json::Field("skins", &Progress::skins));
    }
};

// Also filled by position. The benchmark functions spell out benchmark::State because this type
// has the same short name.
struct State {
    int gid = 0;
    int buildingId = 0;
    int buildingGid = 0;
    int level = 0;
    int requiredGemAmount = 0;
    int requiredBuildingPartsAmount = 0;
    // In the sample it is empty for levels 1 to 4 and 7 for level 5, so the benchmarks cover both
    // the empty and the filled case.
    std::optional<int> requiredStoryLineId;
    static auto JsonFields() {
        return Json::Fields(
            Json::Field("gid", &State::gid), Json::Field("buildingId", &State::buildingId),
            Json::Field("buildingGid", &State::buildingGid), Json::Field("level", &State::level),
            Json::Field("requiredGemAmount", &State::requiredGemAmount),
            Json::Field("requiredBuildingPartsAmount", &State::requiredBuildingPartsAmount),
            Json::Field("requiredStoryLineId", &State::requiredStoryLineId));
    }
};

struct InhabitantInfo {
    int gid = 0;
    Json::DateTime unlockedAt;
    Json::DateTime visibleSince;
    static auto JsonFields() {
        return Json::Fields(Json::Field("gid", &InhabitantInfo::gid),
                            Json::Field("unlockedAt", &InhabitantInfo::unlockedAt),
                            Json::Field("visibleSince", &InhabitantInfo::visibleSince));
    }
};

struct IslandRecord {
    int islandId = 0;
    std::vector<Progress> buildingProgresses;
    std::vector<State> buildingStates;
    std::vector<int> visibleCharacterGids;
    std::vector<int> viewedCharacterGids;
    std::vector<int> seenDiaryPagesGids;
    std::vector<InhabitantInfo> unlockedInhabitantInfos;
    std::string folderName() const { return "island_save_data"; }
    int64_t saveKey() const { return islandId; }
    static auto JsonFields() {
        using I = IslandRecord;
        return Json::Fields(Json::Field("islandId", &I::islandId),
                            Json::Field("buildingProgresses", &I::buildingProgresses),
                            Json::Field("buildingStates", &I::buildingStates),
                            Json::Field("visibleCharacterGids", &I::visibleCharacterGids),
                            Json::Field("viewedCharacterGids", &I::viewedCharacterGids),
                            Json::Field("seenDiaryPagesGids", &I::seenDiaryPagesGids),
                            Json::Field("unlockedInhabitantInfos", &I::unlockedInhabitantInfos),
                            Json::Property("folderName", &I::folderName),
                            Json::Property("saveKey", &I::saveKey));
    }
};

// Members not set here keep their defaults: currentIslandId stays 1 and charityEnergyAmount stays
// 0.
UserRecord MakeUser() {
    UserRecord user;
    // Above 2,147,483,647, so this id needs the 64-bit member and would not fit a 32-bit int.
    user.userId = 4'200'000'000;
    user.gemAmount = 1250;
    user.unlockedIslandIds = {1, 2, 3, 4};
    user.unlockedIslandCreatedTime = {1'700'000'000, 1'700'100'000, 1'700'200'000, 1'700'300'000};
    user.seenIslandIds = {1, 2, 3};
    user.completedIslandIds = {1, 2};
    user.nextChestWithKeyAt = 1'714'521'600;
    user.keysLeft = 2;
    user.energy = 3;
    user.lastSyncAt = 1'714'500'000;
    user.islandGidsWithBuildingPartsLeft = {3, 4};
    user.islandGidsWithDiariesLeft = {4};
    return user;
}

IslandRecord MakeIsland() {
    IslandRecord island;
    island.islandId = 3;
    for (int b = 1; b <= 40; ++b) {
        // Building 7 gets level 7 % 5 = 2, maximum 5 and 7 % 3 = 1 available part. Levels run from
        // 0 to 4, so no building reaches its maximum, and skins stays empty.
        island.buildingProgresses.push_back({b, b % 5, 5, b % 3, {}});
        // Five states for each of 40 buildings make 200. Building 7 at level 5 gets gid 75 and
        // amounts 500 and 15; gids stay distinct because level is below 10.
        for (int level = 1; level <= 5; ++level)
            island.buildingStates.push_back({b * 10 + level, b, b, level, 100 * level, 3 * level,
                                             level == 5 ? std::optional<int>(7) : std::nullopt});
    }
    // A fixed start keeps the record the same from run to run. Inhabitant 1 gets 09:00 and 09:30
    // that day, inhabitant 30 gets 14:00 and 14:30 the day after.
    Json::DateTime start(2024, 5, 1, 8, 0, 0, Json::DateTimeKind::Utc);
    for (int i = 1; i <= 30; ++i) {
        island.visibleCharacterGids.push_back(i);
        island.viewedCharacterGids.push_back(i);
        island.unlockedInhabitantInfos.push_back({i, start.AddHours(i), start.AddHours(i + 0.5)});
    }
    for (int i = 1; i <= 50; ++i)
        island.seenDiaryPagesGids.push_back(i);
    return island;
}

template <class T>
void WriteRecord(benchmark::State& state, const T& record) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new string is built and freed in each iteration, so its allocations are part of the
        // measured time.
        std::string text = Json::ToJson(record);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = double(bytes);
}

template <class T>
void ReadRecord(benchmark::State& state, const T& record) {
    // Made before the loop, so the timed part is the parsing plus building and destroying the
    // record.
    std::string text = Json::ToJson(record);
    for (auto _ : state) {
        T read = Json::FromJson<T>(text);
        benchmark::DoNotOptimize(read);
    }
    state.counters["bytes"] = double(text.size());
}

void BM_WriteUserRecord(benchmark::State& state) {
    // The temporary record is built before the loop starts and lives until WriteRecord returns, so
    // making it is not timed.
    WriteRecord(state, MakeUser());
}
void BM_ReadUserRecord(benchmark::State& state) {
    ReadRecord(state, MakeUser());
}
void BM_WriteIslandRecord(benchmark::State& state) {
    WriteRecord(state, MakeIsland());
}
void BM_ReadIslandRecord(benchmark::State& state) {
    ReadRecord(state, MakeIsland());
}

BENCHMARK(BM_WriteUserRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadUserRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteIslandRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadIslandRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
