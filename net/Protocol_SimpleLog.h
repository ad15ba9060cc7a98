#pragma once
// The SimpleLog operation's builder (all builders live together).
#include "net/Protocols.h"
