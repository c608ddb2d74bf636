// Forward declarations of the touch-gesture module, for headers that only pass
// fingers, the touch service or cameras by reference or pointer.
#pragma once

namespace Input {

enum class TouchPhase;
struct TouchEvent;
struct ScreenInfo;
class InputSource;
class Finger;
struct TouchSettings;
class Touch;
struct FingerFilter;
struct ScreenCamera;
struct ScreenDepth;
class Subscription;
template <class T>
class Event;

}  // namespace Input
