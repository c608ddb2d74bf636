// GlobalNavigationStack: the stack of stacks behind the back key. Each root
// screen opens its own stack on it; only the top stack takes part in the back
// key. NavigationStack::Default() is the process-wide instance; tests may
// make their own.
//
// Pushing or dropping a whole stack gives no focus calls. A stack whose root
// refuses (CanBePopped false) is never dropped by Pop or PopStack; a stack
// whose root scene object has been destroyed is dropped silently before
// every operation (see NavigationStack).
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "ui/navigation/i_navigation_stack.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/pushing_empty_stack_exception.h"
#include "ui/navigation/stack_element_ref.h"

namespace Mirelo::Navigation {

class GlobalNavigationStack final : public INavigationStack<std::shared_ptr<NavigationStack>> {
  public:
    GlobalNavigationStack() = default;
    GlobalNavigationStack(const GlobalNavigationStack&) = delete;
    GlobalNavigationStack& operator=(const GlobalNavigationStack&) = delete;

    // Opens a new stack with `root` as its delegate and bottom element (the
    // root gets BecomeFocusedElement()) and puts it on top. An empty or
    // destroyed root is refused with a logged error.
    void Push(StackElementRef<IStackRootElement> root);
    // Throws PushingEmptyStackException for an empty stack; a null one is
    // refused with a logged error.
    void Push(std::shared_ptr<NavigationStack> stack) override;
    // The back key: pops one element of the top stack and drops that stack
    // when the pop has emptied it (that stack, even if a focus call has
    // pushed another one above it meanwhile). False when nothing was popped.
    bool Pop() override;
    // Drops the whole top stack if it allows it, after its delegate's
    // PrepareForPopping().
    bool PopStack();
    bool IsEmpty() override;
    void Clear() override;
    int Count() override;
    // The top stack, or null.
    std::shared_ptr<NavigationStack> Peek() override;

  private:
    // Drops abandoned stacks and destroyed elements, with no focus calls.
    void Prune();
    void Erase(const std::shared_ptr<NavigationStack>& stack);
    // Drops `stack` after PrepareForPopping() when it allows it.
    bool DropIfAllowed(const std::shared_ptr<NavigationStack>& stack);

    std::vector<std::shared_ptr<NavigationStack>> _stacks;  // last is the top
};

}  // namespace Mirelo::Navigation
