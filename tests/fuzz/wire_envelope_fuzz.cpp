// The enciphered body of a reply as the game receives it, and the Base64 text under it.
#include <algorithm>

#include "net/wire/Base64.h"
#include "net/wire/Envelope.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = AsText(data, size);
    static const XTea cipher = *wire::KeyFromHex("0123456789abcdeffedcba9876543210");
    wire::DecryptError error = wire::DecryptError::None;
    const auto clear = wire::DecryptString(text, cipher, &error);
    FUZZ_CHECK(clear.has_value() == (error == wire::DecryptError::None));

    // Only canonical text decodes, so decoding and encoding again gives the same text.
    if (const auto bytes = wire::Base64Decode(text)) FUZZ_CHECK(wire::Base64Encode(*bytes) == text);

    // Text sent comes back as sent when it is plain ASCII, and cleaned of invalid UTF-8 otherwise; cleaned
    // text comes back unchanged.
    const auto back = wire::DecryptString(wire::EncryptString(text, cipher), cipher);
    FUZZ_CHECK(back.has_value());
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
        FUZZ_CHECK(*back == text);
    FUZZ_CHECK(wire::DecryptString(wire::EncryptString(*back, cipher), cipher) == back);

    if (const auto key = wire::KeyFromHex(text)) FUZZ_CHECK(wire::KeyFromHex(wire::KeyToHex(*key)).has_value());
    return 0;
}
