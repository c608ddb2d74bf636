// RouterContextMetadata: the name of a router context, as a plain record.
#pragma once

#include <string>
#include <utility>

namespace Tavrinex::Navigation {

struct RouterContextMetadata {
    explicit RouterContextMetadata(std::string id) : Id(std::move(id)) {}

    std::string Id;
};

}  // namespace Tavrinex::Navigation
