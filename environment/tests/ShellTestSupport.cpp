#include "ShellTestSupport.h"
