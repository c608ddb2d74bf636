/*
 * Keeps one list of players and steps it from a hook in the frame loop. Register appends an entry
 * under a fresh id and hands back a Registration, and dropping that handle erases the entry again.
 * The system owns the list through a shared_ptr while handles hold it weakly, so a handle that
 * outlives the system finds nothing to erase.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>
#include <exception>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Anim {

// One vector holds both kinds of player, which keeps the order of enabling across Animators and
// Animations; each entry has exactly one of the two refs set.
struct AnimationSystem::Registration::Lists {
    struct Entry {
        uint64_t id;
        Engine::Ref<Animator> animator;
        Engine::Ref<Animation> animation;
    };
    std::vector<Entry> entries;
    // Starts at 1 because an id of 0 marks a handle that holds nothing.
    uint64_t nextId = 1;

    void Remove(uint64_t id) {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it != entries.end()) entries.erase(it);
    }
};

AnimationSystem::Registration::Registration(Registration&& o) noexcept
    : _lists(std::move(o._lists)), _id(o._id) {
    // active() reads the id, so the emptied handle has to lose it.
    o._id = 0;
}

AnimationSystem::Registration& AnimationSystem::Registration::operator=(Registration&& o) noexcept {
    if (this != &o) {
        // The player held so far leaves the list first; once the id is overwritten, its entry
        // could no longer be found.
        Reset();
        _lists = std::move(o._lists);
        _id = o._id;
        o._id = 0;
    }
    return *this;
}

void AnimationSystem::Registration::Reset() {
    if (_id != 0)
        if (auto lists = _lists.lock()) lists->Remove(_id);
    _lists.reset();
    _id = 0;
}

AnimationSystem::AnimationSystem(Engine::Runtime& runtime)
    : _lists(std::make_shared<Registration::Lists>()) {
    auto& loop = runtime.loop();
    _hook = loop.AddHook(
        Engine::Phase::Update,
        [this, &loop] { Update(loop.deltaTime(), loop.unscaledDeltaTime()); }, kUpdateOrder);
}

AnimationSystem::~AnimationSystem() {
    // The hook's callback captures `this`, so it goes before the members do.
    _hook.Reset();
}

AnimationSystem& AnimationSystem::Current() {
    return Engine::Runtime::Current().Service<AnimationSystem>();
}

AnimationSystem::Registration AnimationSystem::Register(Animator& animator) {
    uint64_t id = _lists->nextId++;
    _lists->entries.push_back({id, &animator, nullptr});
    return Registration(_lists, id);
}

AnimationSystem::Registration AnimationSystem::Register(Animation& animation) {
    uint64_t id = _lists->nextId++;
    _lists->entries.push_back({id, nullptr, &animation});
    return Registration(_lists, id);
}

size_t AnimationSystem::registeredCount() const {
    return _lists->entries.size();
}

void AnimationSystem::Update(double scaledDeltaTime, double unscaledDeltaTime) {
    // A snapshot: steps may enable, disable or destroy players.
    auto entries = _lists->entries;
    for (const auto& e : entries) {
        if (Animator* a = e.animator.Get()) {
            // The snapshot still has players that an earlier step of this pass disabled.
            if (!a->isActiveAndEnabled()) continue;
            try {
                a->Step(static_cast<float>(a->updateMode() == AnimatorUpdateMode::UnscaledTime
                                               ? unscaledDeltaTime
                                               : scaledDeltaTime));
            } catch (...) {
                Engine::Log::Exception(std::current_exception(),
                                       "[Anim] stepping the Animator on '" + a->name() + "'");
            }
        } else if (Animation* an = e.animation.Get()) {
            if (!an->isActiveAndEnabled()) continue;
            try {
                an->Step(static_cast<float>(an->useUnscaledTime() ? unscaledDeltaTime
                                                                  : scaledDeltaTime));
            } catch (...) {
                Engine::Log::Exception(std::current_exception(),
                                       "[Anim] stepping the Animation on '" + an->name() + "'");
            }
        }
    }
}

}  // namespace Anim
