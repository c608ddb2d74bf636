/*
 * Holds the running tweens and steps them from one loop hook in the Tweens phase. Tweens added
 * during an update wait in a second list and get their first step in the next update; a sweep
 * after the steps merges them and drops what was killed or nested. Kills and queries look at both
 * lists, so they also see a tween made moments ago.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Tween {

TweenManager::TweenManager(Engine::Runtime& runtime) : _loop(runtime.loop()) {
    _hook = _loop.AddHook(Engine::Phase::Tweens,
                          [this] { Update(_loop.deltaTime(), _loop.unscaledDeltaTime()); });
}

TweenManager::~TweenManager() {
    // Unhooked first, so no update can walk the lists while they are emptied. Handles may outlive
    // the manager; abandoning marks their tweens killed without running OnKill.
    _hook.Reset();
    for (auto* list : {&_tweens, &_added}) {
        for (auto& t : *list) {
            t->Abandon();
            t->ReleaseResources();
        }
        list->clear();
    }
}

void TweenManager::Add(std::shared_ptr<Detail::TweenCore> tween) {
    if (!tween) return;
    if (!_loop.IsMainThread()) {
        // Too late to refuse: the caller already holds the handle. Hand it to
        // the main thread so the list itself is never raced.
        Engine::Log::Error(
            "[Tween] a tween was made off the main thread; it starts after the next queue drain");
        _loop.Post([this, tween = std::move(tween)]() mutable { Add(std::move(tween)); });
        return;
    }
    (_updating ? _added : _tweens).push_back(std::move(tween));
}

void TweenManager::Update(double scaledDeltaTime, double unscaledDeltaTime) {
    // A nested call would sweep the list the outer loop is still indexing.
    if (_updating) return;
    _updating = true;
    // Adds go to _added while this runs, so the list neither grows nor moves.
    const size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Detail::TweenCore& t = *_tweens[i];
        // A tween may have joined a sequence since it was added; stepping it here too would
        // advance it twice.
        if (t.killed || !t.IsRoot()) continue;
        try {
            t.Step(t.updateType == UpdateType::Unscaled ? unscaledDeltaTime : scaledDeltaTime);
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   "[Tween] update failed; the tween is killed");
            t.KillNow();
        }
    }
    Sweep();
    _updating = false;
}

void TweenManager::Sweep() {
    auto gone = [](const std::shared_ptr<Detail::TweenCore>& t) {
        // A nested tween leaves the list but keeps its functions, since its sequence still renders
        // it.
        if (t->killed && t->IsRoot()) t->ReleaseResources();
        return t->killed || !t->IsRoot();
    };
    std::erase_if(_tweens, gone);
    for (auto& t : _added)
        if (!gone(t)) _tweens.push_back(std::move(t));
    _added.clear();
}

std::vector<std::shared_ptr<Detail::TweenCore>> TweenManager::Snapshot() const {
    std::vector<std::shared_ptr<Detail::TweenCore>> all;
    all.reserve(_tweens.size() + _added.size());
    for (const auto* list : {&_tweens, &_added})
        for (const auto& t : *list)
            if (!t->killed && t->IsRoot()) all.push_back(t);
    return all;
}

int TweenManager::Kill(const void* target, bool complete) {
    int count = 0;
    // Null is the default target, so it would match every ungrouped tween.
    if (!target) return 0;
    // A snapshot: OnComplete and OnKill may create or kill tweens.
    for (auto& t : Snapshot()) {
        // An earlier callback may have killed this one: if the first of two tweens kills the
        // second in OnKill, the count is 1.
        if (t->killed || t->target != target) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    for (auto& t : Snapshot()) {
        // A callback may also have moved it into a sequence since the snapshot.
        if (t->killed || !t->IsRoot()) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const auto* list : {&_tweens, &_added})
        for (const auto& t : *list)
            if (!t->killed && t->IsRoot() && t->target == target) return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const auto* list : {&_tweens, &_added})
        for (const auto& t : *list)
            if (!t->killed && t->IsRoot()) ++count;
    return count;
}

}  // namespace Tween
