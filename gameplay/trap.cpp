#include "gameplay/trap.h"

namespace sc {

void Trap::ActiveTrap(bool /*bStart*/) {}

}  // namespace sc
