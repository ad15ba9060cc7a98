#pragma once
// Currency grants for the runner's checks (--grant coins=N): written through the progress store's
// currency operations, so the save file, analytics and the top bars see them as any other reward.
#include <string>

// kind: "coins", "diamonds" or "battlecoins"; amount: a decimal amount text (up to 21 digits), added to
// the balance. False with `error` set (nothing changed) for an unknown kind, a bad amount or no store.
bool TryGrantForChecks(const std::string& kind, const std::string& amount, std::string* error = nullptr);
// Whether a grant would be taken (a known kind and a good amount), without a store: for the command line.
bool CheckGrantForChecks(const std::string& kind, const std::string& amount, std::string* error = nullptr);
// The same as TryGrantForChecks; a refusal is logged as an error.
void GrantForChecks(const std::string& kind, const std::string& amount);
