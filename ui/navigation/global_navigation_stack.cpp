/*
 * Keeps the ordered list of stacks and sends the back key to the last one. Apart from pushing a
 * ready-made stack, the operations prune before they read the list, so an abandoned stack is not
 * taken for the top. A stack leaves in one of two ways: DropIfAllowed asks it, tells its delegate
 * and then erases it, while pruning erases it without asking or telling.
 */
#include "ui/navigation/global_navigation_stack.h"

#include <algorithm>
#include <utility>

#include "platform/engine/log.h"

namespace Mirelo::Navigation {

void GlobalNavigationStack::Prune() {
    // Gathered first, because Erase changes _stacks and would invalidate the iterators of a loop
    // over it.
    std::vector<std::shared_ptr<NavigationStack>> abandoned;
    for (const auto& stack : _stacks)
        if (stack->IsAbandoned()) abandoned.push_back(stack);
    for (const auto& stack : abandoned) {
        stack->UnmapElements();
        Erase(stack);
    }
    // The sweep finds destroyed elements through the shared map. The loop then catches one that is
    // still listed here but was later mapped to another stack.
    NavigationStack::SweepDestroyedEntries();
    for (const auto& stack : _stacks)
        stack->PurgeDestroyed();
}

void GlobalNavigationStack::Erase(const std::shared_ptr<NavigationStack>& stack) {
    // Searches from the top, so the highest entry goes if a stack is listed twice. A reverse
    // iterator's base() lies one past its element, hence the std::next: with three entries,
    // rbegin().base() is end(), and one step further gives index 2.
    auto it = std::find(_stacks.rbegin(), _stacks.rend(), stack);
    if (it != _stacks.rend()) _stacks.erase(std::next(it).base());
}

void GlobalNavigationStack::Push(StackElementRef<IStackRootElement> root) {
    if (!root.IsAlive()) {
        Engine::Log::Error(root.IsEmpty()
                               ? "GlobalNavigationStack.Push: the root is empty; no stack opened"
                               : "GlobalNavigationStack.Push: the root has been destroyed; no "
                                 "stack opened");
        return;
    }
    Prune();
    auto stack = NavigationStack::Create();
    stack->stackDelegate = root;
    stack->Push(root);
    Push(std::move(stack));
}

void GlobalNavigationStack::Push(std::shared_ptr<NavigationStack> stack) {
    if (!stack) {
        Engine::Log::Error("GlobalNavigationStack.Push: the stack is null; nothing pushed");
        return;
    }
    if (stack->IsEmpty()) throw PushingEmptyStackException();
    _stacks.push_back(std::move(stack));
}

bool GlobalNavigationStack::Pop() {
    Prune();
    if (_stacks.empty()) return false;
    // A copy, since a focus call inside the pop may push or drop stacks and so change what
    // _stacks.back() is.
    std::shared_ptr<NavigationStack> top = _stacks.back();
    const bool popped = top->Pop();
    // Also true when the stack was empty before the pop; it may then be dropped although the
    // answer stays false.
    if (top->IsEmpty()) {
        // The stack this pop emptied, wherever a focus call has left it.
        Prune();
        if (std::find(_stacks.begin(), _stacks.end(), top) != _stacks.end()) DropIfAllowed(top);
    }
    return popped;
}

bool GlobalNavigationStack::PopStack() {
    Prune();
    if (_stacks.empty()) return false;
    return DropIfAllowed(_stacks.back());
}

bool GlobalNavigationStack::DropIfAllowed(const std::shared_ptr<NavigationStack>& stack) {
    // PopStack passes a reference into _stacks, which the delegate call or the erase could leave
    // dangling; the copy also keeps the stack alive.
    std::shared_ptr<NavigationStack> keep = stack;
    if (!keep->CanBePopped()) return false;
    if (INavigationStackDelegate* d = keep->stackDelegate.Get()) d->PrepareForPopping();
    Erase(keep);
    return true;
}

bool GlobalNavigationStack::IsEmpty() {
    Prune();
    return _stacks.empty();
}

void GlobalNavigationStack::Clear() {
    // Ends at the first pop that removes no element, so a refusing top also keeps the stacks below
    // it in place.
    while (Pop()) {
    }
}

int GlobalNavigationStack::Count() {
    Prune();
    return static_cast<int>(_stacks.size());
}

std::shared_ptr<NavigationStack> GlobalNavigationStack::Peek() {
    Prune();
    return _stacks.empty() ? nullptr : _stacks.back();
}

}  // namespace Mirelo::Navigation
