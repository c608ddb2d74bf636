// NavigationStack: one stack of screens, bottom first, opened by a root
// screen (its delegate) on the global stack or made directly. Pushing gives
// the new top the focus and takes it from the one it covers; popping gives
// it back. All instances share one map from each element to the stack it
// was last pushed on (CurrentNavigationStack reads it).
//
// Elements are held as StackElementRef: scene objects weakly (a destroyed
// one is dropped from the stack and the map at the next operation, with no
// focus call, and is never called), other objects shared. A stack whose
// delegate was a scene object that has been destroyed is abandoned: the
// global stack drops it and its elements lose their map entries, again with
// no focus calls.
//
// Main thread only; nothing is locked except the first build of Default().
// Callbacks may push and pop: no iterator is held across a call into an
// element, and the stack keeps itself and the element alive during it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ui/navigation/i_navigation_stack.h"
#include "ui/navigation/i_navigation_stack_delegate.h"
#include "ui/navigation/i_stack_element.h"
#include "ui/navigation/stack_element_ref.h"

namespace Mirelo::Navigation {

class GlobalNavigationStack;
struct StackElementExtensions;

class NavigationStack final : public INavigationStack<StackElementRef<IStackElement>>,
                              public std::enable_shared_from_this<NavigationStack> {
    struct Passkey {
        explicit Passkey() = default;
    };

  public:
    using Element = StackElementRef<IStackElement>;

    // Stacks live in shared pointers: the element map refers to them.
    static std::shared_ptr<NavigationStack> Create();
    explicit NavigationStack(Passkey) {}
    NavigationStack(const NavigationStack&) = delete;
    NavigationStack& operator=(const NavigationStack&) = delete;

    // The process-wide stack of stacks, built on first use (thread-safe) and
    // never destroyed.
    static GlobalNavigationStack& Default();

    // The root that opened this stack; empty for a stack made directly.
    StackElementRef<INavigationStackDelegate> stackDelegate;

    // The current top gets ResignFocus(false) (also when it is `element`),
    // then `element` gets BecomeFocusedElement() before it is listed, then it
    // moves to the top (an earlier entry of it is removed) and is mapped to
    // this stack. An empty or destroyed element is refused with a logged error.
    void Push(Element element) override;
    // Removes the top unless the stack is empty or the top refuses; the
    // removed element gets ResignFocus(true), the new top BecomeFocusedElement().
    bool Pop() override;
    bool IsEmpty() override;
    void Clear() override;
    int Count() override;
    // Empty when the stack is.
    Element Peek() override;
    // The top: as Pop(). Lower down: taken out and unmapped with no focus
    // call. Not held: nothing.
    void Remove(Element element);
    // Whether the whole stack may be dropped: true when empty, else the
    // answer of the bottom element (the root), not of the top.
    bool CanBePopped();

    // The delegate was a scene object and has been destroyed.
    bool IsAbandoned() const;

  private:
    friend class GlobalNavigationStack;
    friend struct StackElementExtensions;

    struct MapEntry {
        Element element;
        std::shared_ptr<NavigationStack> stack;
    };
    using StackMap = std::map<StackElementKey, MapEntry>;

    // Shared by every stack; never destroyed.
    static StackMap& stackMap();
    // The stack an element was last pushed on, or null. Unmaps destroyed
    // elements and elements of abandoned stacks on the way.
    static std::shared_ptr<NavigationStack> StackOf(const Element& element);
    // Drops every map entry that names a destroyed element, taking it out of
    // its stack too.
    static void SweepDestroyedEntries();

    // Drops destroyed elements from the list (and their map entries).
    void PurgeDestroyed();
    // Unmaps every element mapped to this stack; for a stack being dropped.
    void UnmapElements();
    int IndexOf(const Element& element) const;

    std::vector<Element> _stack;
};

}  // namespace Mirelo::Navigation
