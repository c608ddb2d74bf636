// The not-found errors of the island record's lookups.
#pragma once

#include <stdexcept>
#include <string>

namespace Mirelo::SaveSystem {

// Message and fields come from the same two numbers, the ones that were looked up, so a handler
// can read them without parsing what().
class BuildingStateNotFoundError : public std::runtime_error {
  public:
    BuildingStateNotFoundError(int buildingId, int level)
        : std::runtime_error("Building " + std::to_string(buildingId) + " level " +
                             std::to_string(level) + " state was not found."),
          buildingId(buildingId),
          level(level) {}

    int buildingId;
    int level;
};

// Carries the id that was looked up: GetDiary(10) on a record without that diary gives "Diary 10
// was not found."
class DiaryNotFoundError : public std::runtime_error {
  public:
    explicit DiaryNotFoundError(int diaryId)
        : std::runtime_error("Diary " + std::to_string(diaryId) + " was not found."),
          diaryId(diaryId) {}

    int diaryId;
};

}  // namespace Mirelo::SaveSystem
