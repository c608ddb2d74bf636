/*
 * Keeps one process-wide list of names behind a mutex; a name's index in it is its sorting value.
 * A write swaps in a whole new list and bumps a counter under the same lock, and lookups search
 * under that lock too. An index holds only until the next write, so a caller that stores one can
 * compare the counter, read without the lock, to learn when to look it up again.
 */
#include "platform/gfx/scene/sorting_layer.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/engine/log.h"

namespace Gfx {

namespace {

std::vector<std::string> DefaultLayers() {
    return {"Background", std::string(SortingLayer::kDefault)};
}

struct Table {
    std::mutex mutex;
    std::vector<std::string> names = DefaultLayers();
    std::atomic<uint64_t> generation{1};
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

// Cleaning and logging run before the lock is taken, so the lock covers only the swap. {"Front",
// "UI", "Front"} becomes {"Default", "Front", "UI"}: the repeat goes, and the insert at 0 shifts
// the rest up by one.
void SortingLayer::SetLayers(std::vector<std::string> names) {
    std::vector<std::string> clean;
    for (std::string& name : names) {
        if (name.empty() || std::find(clean.begin(), clean.end(), name) != clean.end()) {
            Engine::Log::Warning("[gfx] sorting layer '" + name +
                                 "' is empty or named twice; it is dropped");
            continue;
        }
        clean.push_back(std::move(name));
    }
    if (std::find(clean.begin(), clean.end(), kDefault) == clean.end()) {
        clean.insert(clean.begin(), std::string(kDefault));
    }
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.names = std::move(clean);
    ++table.generation;
}

void SortingLayer::ResetToDefaults() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.names = DefaultLayers();
    ++table.generation;
}

std::vector<std::string> SortingLayer::layers() {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    return table.names;
}

std::optional<int> SortingLayer::GetLayerValueFromName(std::string_view name) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    auto it = std::find(table.names.begin(), table.names.end(), name);
    if (it == table.names.end()) return std::nullopt;
    return int(it - table.names.begin());
}

uint64_t SortingLayer::generation() {
    return TheTable().generation.load();
}

// Both writers keep "Default" in the list, so the lookup succeeds and the 0 is only a formality.
// The built-in list gives 1.
int SortingLayer::DefaultValue() {
    return GetLayerValueFromName(kDefault).value_or(0);
}

}  // namespace Gfx
