/*
 * Gives each engine object an id and lets any thread ask whether that object still exists. A slot
 * holds just a generation number; an id is alive while its generation equals the slot's. Object's
 * constructor takes a slot and its destructor gives it back, which raises the generation and makes
 * old ids fail the test. Changes happen under one mutex, while IsAlive reads only atomics.
 */
#include "platform/engine/object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/ref.h"

namespace Engine {

namespace {

// Slots live in fixed chunks that are never moved or freed, so a lookup from
// any thread reads stable memory without a lock.
constexpr uint32_t kChunkBits = 12;
// A power of two, so shift and mask split an index: 5000 is chunk 1, offset 904.
constexpr uint32_t kChunkSize = 1u << kChunkBits;
// Caps the table at 65536 * 4096 = 268435456 slots.
constexpr uint32_t kMaxChunks = 1u << 16;

// The mutex guards the free list, the counters and all writes to chunks and slots. A null chunk
// pointer means no index in that range has been handed out.
struct SlotTable {
    std::atomic<std::atomic<uint32_t>*> chunks[kMaxChunks];
    std::mutex mutex;
    std::vector<uint32_t> freeList;
    uint32_t nextIndex = 1;  // index 0 is the null id
    size_t live = 0;
};

SlotTable& Table() {
    // Deliberately never destroyed: handles may be tested during static teardown.
    static SlotTable* table = new SlotTable();
    return *table;
}

std::atomic<uint32_t>* Slot(SlotTable& t, uint32_t index) {
    // Acquire pairs with the release store in Allocate: a thread that sees the chunk also sees its
    // initial generations.
    std::atomic<uint32_t>* chunk = t.chunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

}  // namespace

namespace ObjectSlots {

ObjectId Allocate() {
    SlotTable& t = Table();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = t.nextIndex++;
        uint32_t chunkIndex = index >> kChunkBits;
        if (chunkIndex >= kMaxChunks) throw std::length_error("the object handle table is full");
        if (!t.chunks[chunkIndex].load(std::memory_order_relaxed)) {
            auto* chunk = new std::atomic<uint32_t>[kChunkSize];
            // Generations start at 1 and 0 is never handed out. The chunk must be filled before it
            // is published below.
            for (uint32_t i = 0; i < kChunkSize; ++i)
                chunk[i].store(1, std::memory_order_relaxed);
            t.chunks[chunkIndex].store(chunk, std::memory_order_release);
        }
    }
    ++t.live;
    return ObjectId{index, Slot(t, index)->load(std::memory_order_relaxed)};
}

// Null and stale ids are ignored, so releasing twice counts and frees the slot once. Releasing {7,
// 1} sets slot 7 to 2; its next owner gets {7, 2}.
void Release(ObjectId id) {
    if (id.IsNull()) return;
    SlotTable& t = Table();
    std::lock_guard lock(t.mutex);
    std::atomic<uint32_t>* slot = Slot(t, id.index);
    if (!slot || slot->load(std::memory_order_relaxed) != id.generation) return;
    uint32_t next = id.generation + 1;
    slot->store(next, std::memory_order_release);
    --t.live;
    // A slot whose generation would wrap is retired, so no id is ever reused.
    if (next != 0) t.freeList.push_back(id.index);
}

// The answer is a snapshot: another thread may release the object right after.
bool IsAlive(ObjectId id) {
    if (id.IsNull()) return false;
    std::atomic<uint32_t>* slot = Slot(Table(), id.index);
    return slot && slot->load(std::memory_order_acquire) == id.generation;
}

size_t LiveCount() {
    SlotTable& t = Table();
    std::lock_guard lock(t.mutex);
    return t.live;
}

}  // namespace ObjectSlots

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free. If it fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

namespace detail {
void ThrowDeadObject(const std::type_info& type, bool empty) {
    if (empty) throw DeadObjectError("An empty handle of type '" + TypeName(type) + "' was used.");
    throw DeadObjectError("The object of type '" + TypeName(type) +
                          "' has been destroyed but is still being accessed through a handle.");
}
}  // namespace detail

// If a derived constructor throws, ~Object still runs and returns the slot.
Object::Object() : _id(ObjectSlots::Allocate()) {}

Object::~Object() {
    ReleaseId();
}

// _id keeps its value, so id() still works afterwards and a later call from the destructor does
// nothing.
void Object::ReleaseId() {
    ObjectSlots::Release(_id);
}

std::string Object::DebugName() const {
    // typeid sees the most derived type, except while constructors or destructors run.
    return TypeName(typeid(*this));
}

}  // namespace Engine
