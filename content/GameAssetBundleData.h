#pragma once
// One content catalogue entry: the bundle's file name and its version folder per phone platform.
#include <cstdint>
#include <memory>
#include <string>

class GameAssetBundleData {
  public:
    int32_t Android_Version = 0;
    int32_t iOS_Version = 0;
    std::string AssetBundleName;

    GameAssetBundleData() = default;
    GameAssetBundleData(std::string name, int32_t android, int32_t ios)
        : Android_Version(android), iOS_Version(ios), AssetBundleName(std::move(name)) {}
};

// Catalogue lists and the start list share the very entry objects.
using GameAssetBundleDataPtr = std::shared_ptr<GameAssetBundleData>;
