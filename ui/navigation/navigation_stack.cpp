/*
 * Holds one stack of screens as a vector with the top at its end, next to a process-wide map from
 * each element to the stack it was last pushed on. Operations purge destroyed elements before they
 * act, and pushing or popping then makes the focus calls. Such a call may change the same stack,
 * so the code works on copied handles and looks positions up afresh afterwards. List and map have
 * to be kept in step, whichever of them a destroyed element is found through.
 */
#include "ui/navigation/navigation_stack.h"

#include <cstddef>
#include <utility>

#include "platform/engine/log.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/list_extensions.h"

namespace Mirelo::Navigation {

std::shared_ptr<NavigationStack> NavigationStack::Create() {
    // The constructor is public for make_shared, but its private Passkey type keeps outside code
    // from calling it directly. Push and Pop rely on this, as shared_from_this needs a shared
    // owner.
    return std::make_shared<NavigationStack>(Passkey());
}

GlobalNavigationStack& NavigationStack::Default() {
    // Never destroyed: screens may still pop during static destruction.
    static GlobalNavigationStack* const instance = new GlobalNavigationStack();
    return *instance;
}

NavigationStack::StackMap& NavigationStack::stackMap() {
    static StackMap* const map = new StackMap();
    return *map;
}

std::shared_ptr<NavigationStack> NavigationStack::StackOf(const Element& element) {
    StackMap& map = stackMap();
    auto it = map.find(element.key());
    if (it == map.end()) return nullptr;
    // Copied out of the entry, because the stack is still needed after the entry is erased.
    std::shared_ptr<NavigationStack> stack = it->second.stack;
    if (it->second.element.IsDestroyed()) {
        map.erase(it);
        if (stack) stack->PurgeDestroyed();
        return nullptr;
    }
    if (!stack || stack->IsAbandoned()) {
        // UnmapElements removes all entries of the abandoned stack, this one included, so a
        // separate erase is needed only when there is no stack.
        if (stack)
            stack->UnmapElements();
        else
            map.erase(it);
        return nullptr;
    }
    return stack;
}

void NavigationStack::SweepDestroyedEntries() {
    StackMap& map = stackMap();
    // Purging erases map entries too and could invalidate the iterator of the walk, so the stacks
    // are purged after it. A stack with two destroyed elements is listed twice, and its second
    // purge finds nothing.
    std::vector<std::shared_ptr<NavigationStack>> touched;
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.element.IsDestroyed()) {
            if (it->second.stack) touched.push_back(it->second.stack);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& stack : touched)
        stack->PurgeDestroyed();
}

bool NavigationStack::IsAbandoned() const {
    return stackDelegate.IsDestroyed();
}

void NavigationStack::PurgeDestroyed() {
    StackMap& map = stackMap();
    // The index moves on only when the entry stays, as an erase shifts the next entry into its
    // place.
    for (size_t i = 0; i < _stack.size();) {
        if (!_stack[i].IsDestroyed()) {
            ++i;
            continue;
        }
        auto it = map.find(_stack[i].key());
        // An element pushed later on another stack is mapped there, and that entry is not this
        // stack's to remove.
        if (it != map.end() && it->second.stack.get() == this) map.erase(it);
        _stack.erase(_stack.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void NavigationStack::UnmapElements() {
    StackMap& map = stackMap();
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.stack.get() == this)
            it = map.erase(it);
        else
            ++it;
    }
}

int NavigationStack::IndexOf(const Element& element) const {
    for (size_t i = 0; i < _stack.size(); ++i)
        if (_stack[i] == element) return static_cast<int>(i);
    return -1;
}

void NavigationStack::Push(Element element) {
    if (!element.IsAlive()) {
        Engine::Log::Error(element.IsEmpty()
                               ? "NavigationStack.Push: the element is empty; nothing pushed"
                               : "NavigationStack.Push: the element has been destroyed; nothing "
                                 "pushed");
        return;
    }
    // Keeps this stack alive while the focus calls run, as they may drop the last other reference
    // to it.
    auto self = shared_from_this();
    PurgeDestroyed();
    if (!ListExtensions::IsEmpty(_stack)) {
        Element covered = ListExtensions::Peek(_stack);
        if (IStackElement* top = covered.Get()) top->ResignFocus(false);
    }
    // Not listed yet: during this call the element still maps to its
    // previous stack.
    if (IStackElement* e = element.Get()) e->BecomeFocusedElement();
    // Looked up after both focus calls, which may have changed the list. Pushing a again on [a, b]
    // gives [b, a], without a duplicate.
    if (const int index = IndexOf(element); index >= 0) _stack.erase(_stack.begin() + index);
    ListExtensions::Push(_stack, element);
    // Overwrites an earlier entry, so the latest stack wins even if another one still lists the
    // element.
    stackMap()[element.key()] = MapEntry{element, self};
}

bool NavigationStack::Pop() {
    auto self = shared_from_this();
    PurgeDestroyed();
    if (ListExtensions::IsEmpty(_stack)) return false;
    Element top = ListExtensions::Peek(_stack);
    if (!top->CanBePopped()) return false;
    // The callback may have changed the stack; take out the element asked.
    if (const int index = IndexOf(top); index >= 0) _stack.erase(_stack.begin() + index);
    // Called after the removal, so the callback sees this stack without the element, though its
    // map entry is still there.
    if (IStackElement* e = top.Get()) e->ResignFocus(true);
    stackMap().erase(top.key());
    // The callback may have led to other elements being destroyed, and the focus must go to one
    // that still exists.
    PurgeDestroyed();
    if (!ListExtensions::IsEmpty(_stack)) {
        Element uncovered = ListExtensions::Peek(_stack);
        if (IStackElement* e = uncovered.Get()) e->BecomeFocusedElement();
    }
    return true;
}

bool NavigationStack::IsEmpty() {
    PurgeDestroyed();
    return ListExtensions::IsEmpty(_stack);
}

void NavigationStack::Clear() {
    while (Pop()) {
    }
}

int NavigationStack::Count() {
    PurgeDestroyed();
    return static_cast<int>(_stack.size());
}

NavigationStack::Element NavigationStack::Peek() {
    PurgeDestroyed();
    return ListExtensions::IsEmpty(_stack) ? Element() : ListExtensions::Peek(_stack);
}

void NavigationStack::Remove(Element element) {
    auto self = shared_from_this();
    PurgeDestroyed();
    const int index = IndexOf(element);
    if (index < 0) return;
    // With three entries, index 2 is the top and goes through Pop, where it may refuse and stay;
    // index 0 or 1 is taken out without being asked.
    if (index == static_cast<int>(_stack.size()) - 1) {
        Pop();
        return;
    }
    _stack.erase(_stack.begin() + index);
    stackMap().erase(element.key());
}

bool NavigationStack::CanBePopped() {
    auto self = shared_from_this();
    PurgeDestroyed();
    // With no root left to ask, an emptied stack agrees, which lets the global stack drop it after
    // its last pop.
    if (ListExtensions::IsEmpty(_stack)) return true;
    Element root = _stack.front();
    return root->CanBePopped();
}

}  // namespace Mirelo::Navigation
