// kestrane-stagegen DATA_DIR OUT_SCENES_DIR
// Writes the stage scenes of DATA_DIR/stages into OUT_SCENES_DIR.
#include <iostream>

#include "tools/stagegen/StageGen.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kestrane-stagegen DATA_DIR OUT_SCENES_DIR\n";
        return 2;
    }
    std::string error;
    if (!stagegen::Generate(argv[1], argv[2], &error)) {
        std::cerr << "kestrane-stagegen: " << error << "\n";
        return 1;
    }
    return 0;
}
