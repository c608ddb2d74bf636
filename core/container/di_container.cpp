/*
 * Builds services on demand and caches them by exact type. Resolve takes the type's lock, looks in
 * the cache, checks this thread's construction stack for a cycle, runs the factory and stores the
 * result. Separate from any container, a process-wide table collects external registrars;
 * instance() closes it and then runs SetUp, which reaches them through RegisterExternal. Lock
 * order matters: the type lock is held throughout a build, the table lock only for short lookups
 * and inserts.
 */
#include "core/container/di_container.h"

#include <array>
#include <string>
#include <utility>

#include "foundation/global/type_name.h"
#include "platform/engine/log.h"

namespace Mirelo {

namespace {

// One entry per factory running on this thread, the most recent last. The
// owner tag keeps the stacks of several containers apart.
struct ConstructionFrame {
    const DIContainer* owner;
    const std::type_info* type;
};
// Per thread, so that a type being built by another thread makes a request wait on its lock and is
// not mistaken for a cycle.
thread_local std::vector<ConstructionFrame> constructStack;

// Pops its frame also when the factory throws.
class ConstructionScope {
  public:
    ConstructionScope(const DIContainer* owner, const std::type_info& type) {
        constructStack.push_back({owner, &type});
    }
    ~ConstructionScope() { constructStack.pop_back(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

// Count stands last in the enum, so its value is the number of slots: 11.
constexpr size_t kExternalServiceCount =
    static_cast<size_t>(DIContainer::ExternalService::Count);

struct ExternalRegistrations {
    std::mutex mutex;
    std::array<DIContainer::Registrar, kExternalServiceCount> registrars;
    bool instanceSetUp = false;
};

// The table is made on first use, so static initialisers in other source files can provide
// registrars in any order.
ExternalRegistrations& External() {
    static ExternalRegistrations registrations;
    return registrations;
}

}  // namespace

bool DIContainer::ProvideRegistration(ExternalService service, Registrar registrar) {
    auto index = static_cast<size_t>(service);
    // Count itself, 11, is refused here too; the last valid index is 10.
    if (index >= kExternalServiceCount || !registrar) {
        Engine::Log::Error("[DIContainer :] refused an empty or unknown external registration");
        return false;
    }
    auto& external = External();
    std::lock_guard lock(external.mutex);
    if (external.instanceSetUp) {
        Engine::Log::Error(
            "[DIContainer :] external registration refused: the container is already set up");
        return false;
    }
    if (external.registrars[index]) {
        Engine::Log::Warning(
            "[DIContainer :] external registration already provided; kept the first");
        return false;
    }
    external.registrars[index] = std::move(registrar);
    return true;
}

DIContainer& DIContainer::instance() {
    // Leaked on purpose: services outlive every static and die with the process.
    static DIContainer* const container = [] {
        {
            // Closed first, so a registration racing this first read is refused
            // rather than silently missed.
            std::lock_guard lock(External().mutex);
            External().instanceSetUp = true;
        }
        auto* made = new DIContainer();
        // SetUp must not call instance(): the static is still being initialised, and re-entry is
        // undefined. Registrars work through the reference they are given.
        made->SetUp();
        return made;
    }();
    return *container;
}

DIContainer::DIContainer() = default;

DIContainer::~DIContainer() {
    // The map lets go first, so the container's last reference to each service is in the ordered
    // list. If A was built from B, B was stored first and the list is [B, A]; popping from the
    // back releases A while B is alive.
    _container.clear();
    while (!_storeOrder.empty())
        _storeOrder.pop_back();
}

bool DIContainer::RegisterErased(const std::type_info& type, ErasedFactory factory) {
    if (!factory) {
        Engine::Log::Error("[DIContainer :] refused an empty factory for " + TypeName(type));
        return false;
    }
    std::lock_guard lock(_tableMutex);
    return _constructorContainer.emplace(std::type_index(type), std::move(factory)).second;
}

bool DIContainer::AddErased(const std::type_info& type, std::shared_ptr<void> value) {
    std::lock_guard lock(_tableMutex);
    auto [it, stored] = _container.emplace(std::type_index(type), value);
    if (stored) _storeOrder.push_back(std::move(value));
    return stored;
}

std::recursive_mutex& DIContainer::GetLockErased(const std::type_info& type) {
    std::lock_guard lock(_tableMutex);
    auto& slot = _locks[std::type_index(type)];
    if (!slot) slot = std::make_unique<std::recursive_mutex>();
    // Stays valid after the table lock is released, because entries are not erased while the
    // container lives.
    return *slot;
}

void DIContainer::Store(std::type_index key, std::shared_ptr<void> value) {
    std::lock_guard lock(_tableMutex);
    _container.emplace(key, value);
    _storeOrder.push_back(std::move(value));
}

void* DIContainer::Resolve(const std::type_info& type) {
    const std::type_index key(type);
    // A second thread asking for the same type waits here, then finds the finished instance in the
    // cache.
    std::lock_guard typeLock(GetLockErased(type));

    ErasedFactory factory;
    {
        std::lock_guard lock(_tableMutex);
        // Tests for the entry, not the pointer, so a cached null is returned without running the
        // factory again.
        if (auto cached = _container.find(key); cached != _container.end()) {
            return cached->second.get();
        }
        auto found = _constructorContainer.find(key);
        if (found == _constructorContainer.end()) {
            throw KeyNotFoundException("No factory is registered for " + TypeName(type));
        }
        // A copy, so the table lock is not held while the factory runs.
        factory = found->second;
    }

    bool building = false;
    std::string chain;
    // Walks from the newest frame. If A's factory asks for B and B's asks for A, the stack is [A,
    // B] and the message lists B -> A -> A.
    for (auto frame = constructStack.rbegin(); frame != constructStack.rend(); ++frame) {
        if (frame->owner != this) continue;
        if (*frame->type == type) building = true;
        chain += TypeName(*frame->type) + " -> ";
    }
    if (building) {
        throw CyclicDependencyException("Cyclic dependency detected: " + chain + TypeName(type));
    }

    std::shared_ptr<void> value;
    {
        // The inner block pops the frame before Store. A throwing factory leaves through here and
        // skips Store.
        ConstructionScope scope(this, type);
        value = factory();
    }
    void* raw = value.get();
    Store(key, std::move(value));
    return raw;
}

void DIContainer::RegisterExternal(ExternalService service) {
    Registrar registrar;
    {
        auto& external = External();
        std::lock_guard lock(external.mutex);
        // Copied so that the registrar runs without the mutex, which is not re-entrant: a
        // registrar calling ProvideRegistration would otherwise lock it twice.
        registrar = external.registrars[static_cast<size_t>(service)];
    }
    // An empty slot registers nothing here; unless the type is registered otherwise, requesting it
    // throws KeyNotFoundException.
    if (registrar) registrar(*this);
}

}  // namespace Mirelo
