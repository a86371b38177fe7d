// Outside Windows there is no Jet engine.
#include "OpenDatabase.h"

namespace quil::database {

bool DaoEngineRegistered() { return false; }

}  // namespace quil::database
