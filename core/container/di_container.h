// DIContainer: the process-wide service locator. One factory per service type;
// a service is built on its first request, cached for the life of the
// container and handed out on every later request.
//
// Keys are the exact type named in the request: an interface and its
// implementation are different keys. A request holds its type's lock for the
// whole lookup, build and caching, so each type is built at most once; the
// locks are re-entrant, and each thread keeps its own construction stack, so
// a factory that asks for a type still being built on its own thread fails
// with CyclicDependencyException instead of deadlocking, and two threads
// building two different types never see each other's stack. The shared
// tables are guarded by one short-held mutex that is never held while a
// factory runs.
//
// Services above core (ui/, home/, island/, chest/, tutorial/) cannot be named
// here; they hand in their registration through ProvideRegistration before
// the process-wide container is first read, and SetUp runs it in its place.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Mirelo {

class DIContainer {
  public:
    class CyclicDependencyException : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // A request for a type that has no factory.
    class KeyNotFoundException : public std::out_of_range {
      public:
        using std::out_of_range::out_of_range;
    };

    // Returns a new instance, or null (cached like any other result). A
    // factory that hands out an object it does not own returns a non-owning
    // pointer (std::shared_ptr<T>(std::shared_ptr<void>(), ptr)).
    template <class T>
    using Factory = std::function<std::shared_ptr<T>()>;

    // The registrations that folders above core provide, in SetUp's order.
    enum class ExternalService {
        ScreenAspectManager,
        LocalizationManager,
        FontManager,
        TutorialManager,
        DailyReviewManager,
        CaptureIdeaManager,
        ChestManager,
        BuildingManager,
        InhabitantManager,
        StoryManager,
        SceneManager,
        // Keep last: the number of slots.
        Count,
    };
    using Registrar = std::function<void(DIContainer&)>;

    // Stores the registrar that SetUp runs at this service's place. False
    // (logged) when the slot already has one, the registrar is empty, or the
    // process-wide container is already set up, since nothing registers after
    // its SetUp.
    static bool ProvideRegistration(ExternalService service, Registrar registrar);

    // The process-wide container, built and set up on the first read, once
    // even when several threads read at once. Never destroyed: services live
    // until the process ends.
    static DIContainer& instance();

    // An empty container (no factories). Tests make their own.
    DIContainer();
    // Releases the services in reverse order of their completion, so a
    // service goes before the ones it was built from.
    ~DIContainer();
    DIContainer(const DIContainer&) = delete;
    DIContainer& operator=(const DIContainer&) = delete;

    // Stores the factory unless T already has one; false keeps the first. An
    // empty factory is refused (false, logged).
    template <class T>
    bool Register(Factory<T> factory) {
        if (!factory) return RegisterErased(typeid(T), nullptr);
        return RegisterErased(typeid(T),
                              [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); });
    }

    // Caches a ready instance unless T already has one; false changes nothing.
    template <class T>
    bool Add(std::shared_ptr<T> value) {
        return AddErased(typeid(T), std::move(value));
    }

    // The one instance of T (null when its factory gave null), built on the
    // first request. Throws KeyNotFoundException when T has no factory,
    // CyclicDependencyException when T is being built on this thread, and
    // whatever the factory throws (nothing is cached then; the next request
    // runs the factory again).
    template <class T>
    T* GetObject() {
        return static_cast<T*>(Resolve(typeid(T)));
    }

    // T's lock, made on the first call and kept for the container's life.
    template <class T>
    std::recursive_mutex& GetLock() {
        return GetLockErased(typeid(T));
    }

    // Registers every service factory in its fixed order.
    void SetUp();

  private:
    using ErasedFactory = std::function<std::shared_ptr<void>()>;

    bool RegisterErased(const std::type_info& type, ErasedFactory factory);
    bool AddErased(const std::type_info& type, std::shared_ptr<void> value);
    void* Resolve(const std::type_info& type);
    std::recursive_mutex& GetLockErased(const std::type_info& type);
    void RegisterExternal(ExternalService service);
    void Store(std::type_index key, std::shared_ptr<void> value);

    mutable std::mutex _tableMutex;
    std::unordered_map<std::type_index, ErasedFactory> _constructorContainer;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _container;
    std::unordered_map<std::type_index, std::unique_ptr<std::recursive_mutex>> _locks;
    // Cached instances in the order they were stored; for teardown.
    std::vector<std::shared_ptr<void>> _storeOrder;
};

}  // namespace Mirelo
