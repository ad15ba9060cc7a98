#pragma once
// The bundle cipher: Rijndael with 256-bit key and block in CBC with PKCS#7, keyed by PBKDF2-HMAC-SHA1
// (1000 rounds) of the password and salt of the packaged settings asset "AESConfig".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The packaged settings asset of the bundle cipher. Its values are run-time settings
// ("content.cipherPassword", "content.cipherSalt") whose defaults are the shipped ones.
class AESConfig {
  public:
    const std::string& Password() const { return password; }
    const std::string& Salt() const { return salt; }

    // The packaged values; nothing when the password or the salt is set empty.
    static std::optional<AESConfig> Load();

    std::string password;
    std::string salt;
};

class AESCryption {
  public:
    static constexpr int KEY_SIZE = 256;
    static constexpr int BLOCK_SIZE = 256;
    static constexpr int kIterations = 1000;

    // Nothing (with the reason in `error`) when the settings are missing or the bytes do not decipher.
    static std::optional<std::vector<uint8_t>> Decryption(const std::vector<uint8_t>& data,
                                                          std::string* error = nullptr);
    // The same in the buffer handed over, which becomes the result: no second buffer of the bundle's size.
    static std::optional<std::vector<uint8_t>> Decryption(std::vector<uint8_t>&& data,
                                                          std::string* error = nullptr);
    static std::optional<std::vector<uint8_t>> Encryption(const std::vector<uint8_t>& data,
                                                          std::string* error = nullptr);

    // The same with explicit settings (the packer and tests).
    static std::optional<std::vector<uint8_t>> Decryption(const std::vector<uint8_t>& data,
                                                          const AESConfig& config,
                                                          std::string* error = nullptr);
    static std::optional<std::vector<uint8_t>> Decryption(std::vector<uint8_t>&& data,
                                                          const AESConfig& config,
                                                          std::string* error = nullptr);
    static std::vector<uint8_t> Encryption(const std::vector<uint8_t>& data, const AESConfig& config);
};
