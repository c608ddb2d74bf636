// Test support: factories that record the name of every service the
// container is asked to build and build nothing (null), so a test can check
// which services a request touched.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/container/di_container.h"

namespace Mirelo::Testing {

struct TripwireFactories {
    std::vector<std::string> built;

    template <class T>
    void Register(DIContainer& container, std::string name) {
        container.Register<T>([this, name = std::move(name)] {
            built.push_back(name);
            return std::shared_ptr<T>();
        });
    }
};

}  // namespace Mirelo::Testing
