// The environment's variants are the runtime's owner of one VARIANT.
#pragma once

#include "quil/QuilOwners.h"

using ComVariant = QuilVariant;
