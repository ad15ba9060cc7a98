#pragma once
// The RegistNickName operation's builder (all builders live together).
#include "net/Protocols.h"
