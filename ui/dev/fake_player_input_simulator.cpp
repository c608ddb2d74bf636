/*
 * Start removes the component alone; its game object stays in the scene.
 */
#include "ui/dev/fake_player_input_simulator.h"

#include "platform/engine/object.h"

namespace Mirelo {

void FakePlayerInputSimulator::Start() {
    Engine::Object::Destroy(this);
}

}  // namespace Mirelo
