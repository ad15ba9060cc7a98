#pragma once
// Shared by the fuzz harnesses: a property check that stops the run, and inputs as text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A property the decoder promises; its failure is a finding, as a crash is.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

#include "engine/log/Log.h"

// Decoders log what they refuse; at fuzzing speed that is only noise.
inline const bool kFuzzQuietLogs = (engine::Log::SetLevel(engine::Log::Level::Off), true);

#include <filesystem>
#include <fstream>
#include <unistd.h>

// A folder of this process under the temporary folder, made empty for each input.
inline std::filesystem::path FreshFuzzFolder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() /
                        (std::string("kestrane_fuzz_") + name + "_" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    // Gone when the run ends, so a clean replay leaves nothing behind; a crash keeps it for the finding.
    static const struct RemoveAtExit {
        std::filesystem::path path;
        ~RemoveAtExit() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removeAtExit{folder};
    return folder;
}

inline void WriteFuzzFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
