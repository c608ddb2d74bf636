// Test helper: pins the device time zone (TZ) while it lives, so local-time
// rules are checked the same on every machine. POSIX zone texts need no
// zone database: "XST-8" is UTC+8.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <string>

namespace Mirelo::Utility::Testing {

class PinnedZone {
  public:
    explicit PinnedZone(const char* tz) {
        const char* old = getenv("TZ");
        _hadZone = old != nullptr;
        if (old) _saved = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~PinnedZone() {
        if (_hadZone)
            setenv("TZ", _saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    PinnedZone(const PinnedZone&) = delete;
    PinnedZone& operator=(const PinnedZone&) = delete;

  private:
    std::string _saved;
    bool _hadZone = false;
};

}  // namespace Mirelo::Utility::Testing
