#pragma once
// The UserData operation's builder (all builders live together).
#include "net/Protocols.h"
