// The enciphered inner file of a marked bundle: Rijndael-256 in CBC with PKCS#7 padding.
#include <algorithm>

#include "engine/crypto/Rijndael.h"
#include "tests/fuzz/FuzzSupport.h"

// Uses the input twice: as ciphertext, which must decrypt or leave an error text, then as
// plaintext, which must survive encryption and decryption.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint8_t salt[] = {'f', 'u', 'z', 'z'};
    // Static, so the key derivation runs once per process, not for each input.
    static const engine::RijndaelCbc::Keyed keyed =
        engine::RijndaelCbc::DeriveFromPassword("fuzz password", salt, 2, 32, 32);
    FUZZ_CHECK(keyed.cipher);
    const std::span<const uint8_t> input(data, size);
    std::string error;
    const auto plain = engine::RijndaelCbc::Decrypt(*keyed.cipher, keyed.iv, input, &error);
    FUZZ_CHECK(plain || !error.empty());

    const auto sealed = engine::RijndaelCbc::Encrypt(*keyed.cipher, keyed.iv, input);
    const auto back = engine::RijndaelCbc::Decrypt(*keyed.cipher, keyed.iv, sealed);
    // Given both ends of each range, std::equal also fails on differing lengths.
    FUZZ_CHECK(back && std::equal(back->begin(), back->end(), input.begin(), input.end()));
    return 0;
}
