/*
 * Keeps one list of subscriptions per event name and delivers each event from a copy of its list.
 * Lists are created on first subscription and stay; cancelled entries leave when their name is
 * next published. Subscribe, Publish and the two queries meet only in that map, and each takes the
 * mutex before touching it.
 */
#include "foundation/events/event_store.h"

#include <algorithm>
#include <utility>

#include "platform/engine/log.h"

namespace Mirelo::Events {

std::shared_ptr<Subscription> EventStore::Subscribe(std::shared_ptr<ISubscriber> subscriber,
                                                    const EventName& name) {
    if (!subscriber) {
        Engine::Log::Warning("[EventStore :] Subscribe with no subscriber under \"" + name.value +
                             "\" ignored");
        return nullptr;
    }
    auto subscription = std::make_shared<Subscription>(std::move(subscriber));
    std::lock_guard lock(_mutex);
    auto& list = _subscriptions[name.value];
    // Checked under the same lock as the insert, so two threads can't both add an equal
    // subscription.
    Subscription::Comparer same;
    for (const auto& existing : list)
        if (same(*existing, *subscription)) return nullptr;
    list.push_back(subscription);
    return subscription;
}

void EventStore::Publish(const Event& event) {
    std::vector<std::shared_ptr<Subscription>> snapshot;
    {
        std::lock_guard lock(_mutex);
        auto it = _subscriptions.find(event.name.value);
        if (it == _subscriptions.end()) return;
        auto& list = it->second;
        std::erase_if(list,
                      [](const std::shared_ptr<Subscription>& s) { return s->isCancelled(); });
        // Copies the shared pointers, which keeps each subscription alive through delivery even if
        // the list drops it meanwhile.
        snapshot = list;
    }
    for (const auto& subscription : snapshot)
        subscription->Receive(event);
}

bool EventStore::HasSubscriptions(const EventName& name) const {
    std::lock_guard lock(_mutex);
    return _subscriptions.contains(name.value);
}

size_t EventStore::SubscriptionCount(const EventName& name) const {
    std::lock_guard lock(_mutex);
    auto it = _subscriptions.find(name.value);
    return it == _subscriptions.end() ? 0 : it->second.size();
}

}  // namespace Mirelo::Events
