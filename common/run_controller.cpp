/*
 * Finds the run controller through the object that carries it, looked up anew on each call.
 */
#include "common/run_controller.h"

#include "engine/core/game_object.h"

namespace sc {

RunController* RunController::Find() {
    GameObject* holder = GameObject::Find("MasterManager");
    return holder ? holder->GetComponent<RunController>() : nullptr;
}

}  // namespace sc
