#pragma once
// The ServerCheck operation's builder (all builders live together).
#include "net/Protocols.h"
