#pragma once
// The CreateOrLogin operation's builder (all builders live together).
#include "net/Protocols.h"
