#pragma once
// Grants for the runner's checks (--grant coins=N, --grant weapon=KEY): written through the progress
// store's operations, so the save file, analytics and the top bars see them as any other reward. A
// weapon grant owns the weapon and selects it, as a purchase and the armory's equip would.
#include <string>

// kind: "coins", "diamonds" or "battlecoins" with a decimal amount text (up to 21 digits), added to the
// balance; or "weapon" with a weapon key of the balance table. False with `error` set (nothing changed)
// for an unknown kind, a bad amount, a weapon the table lacks or no store.
bool TryGrantForChecks(const std::string& kind, const std::string& amount, std::string* error = nullptr);
// Whether a grant would be taken (a known kind and a good amount), without a store: for the command line.
bool CheckGrantForChecks(const std::string& kind, const std::string& amount, std::string* error = nullptr);
// The same as TryGrantForChecks; a refusal is logged as an error.
void GrantForChecks(const std::string& kind, const std::string& amount);
