#pragma once
// The shipped values of the bundle cipher's packaged settings; whatever enciphers the bundles must use
// the same ones. Read through the settings "content.cipherPassword" and "content.cipherSalt".
namespace aesconfig {
inline constexpr const char* kPasswordSetting = "content.cipherPassword";
inline constexpr const char* kSaltSetting = "content.cipherSalt";
inline constexpr const char* kDefaultPassword = "Kestrane#BundleKey!2017";
inline constexpr const char* kDefaultSalt = "kestrane.content.salt";
}  // namespace aesconfig
