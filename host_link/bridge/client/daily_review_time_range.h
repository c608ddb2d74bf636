// The window in which the host offers its daily review, as the host last
// sent it.
#pragma once

#include <cstdint>

namespace Mirelo::Bridge::Client {

struct DailyReviewTimeRange {
    int64_t from = 0;  // Unix seconds
    int64_t to = 0;    // Unix seconds
    bool isInMorning = false;

    bool operator==(const DailyReviewTimeRange&) const = default;
};

}  // namespace Mirelo::Bridge::Client
