// ViewResourceMetadata: where a routed view's object template lives and the
// names of its open and close clips, as a plain record.
#pragma once

#include <string>
#include <utility>

namespace Tavrinex::Navigation {

struct ViewResourceMetadata {
    ViewResourceMetadata(std::string path, std::string openAnimClipName,
                         std::string closeAnimClipName)
        : path(std::move(path)),
          openAnimClipName(std::move(openAnimClipName)),
          closeAnimClipName(std::move(closeAnimClipName)) {}

    std::string path;
    std::string openAnimClipName;
    std::string closeAnimClipName;
};

}  // namespace Tavrinex::Navigation
