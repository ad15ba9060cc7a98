// kestrane-tablegen balance|localization OUT_FOLDER OUT_NAME SOURCE.json...
// Writes the shipped table asset OUT_FOLDER/OUT_NAME from the readable table sources.
#include <iostream>
#include <string>
#include <vector>

#include "tools/tablegen/TableGen.h"

// Returns 2 for a wrong call and 1 when generating fails.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: kestrane-tablegen balance|localization OUT_FOLDER OUT_NAME SOURCE.json...\n";
        return 2;
    }
    const std::string kind = argv[1];
    // Refusing other kinds here lets the choice below treat whatever is not "balance" as
    // localization.
    if (kind != "balance" && kind != "localization") {
        std::cerr << "kestrane-tablegen: unknown table kind " << kind << "\n";
        return 2;
    }
    // Everything from argv[4] on is a source; the count check above ensures that there is at least
    // one.
    std::vector<std::string> files(argv + 4, argv + argc);
    std::string error;
    if (!tablegen::Generate(kind == "balance" ? tablegen::Kind::Balance : tablegen::Kind::Localization, files,
                            argv[2], argv[3], &error)) {
        std::cerr << "kestrane-tablegen: " << error << "\n";
        return 1;
    }
    return 0;
}
