// A save file as found in the data folder: opened, written back and opened again, losing nothing it read.
#include "engine/storage/SaveFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SaveFile::Table table;
    std::string error;
    const bool ok = engine::SaveFile::Parse(AsText(data, size), table, &error);
    FUZZ_CHECK(ok || !error.empty());

    const auto folder = FreshFuzzFolder("save_file");
    WriteFuzzFile(folder / "progress.es", data, size);
    engine::SaveFile file = engine::SaveFile::Open(folder.string(), "progress.es");
    FUZZ_CHECK(file.OpenError().empty() == ok);
    if (ok) FUZZ_CHECK(file.Entries() == table);
    file.Save("Coin", "120");
    FUZZ_CHECK(file.Sync(&error));
    engine::SaveFile again = engine::SaveFile::Open(folder.string(), "progress.es");
    FUZZ_CHECK(again.OpenError().empty());
    FUZZ_CHECK(again.Entries() == file.Entries());
    FUZZ_CHECK(again.Serialize() == file.Serialize());
    return 0;
}
