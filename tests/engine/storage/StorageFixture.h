#pragma once
// A fresh temporary folder per test, raw file access to it, and no fault hook left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/SaveFile.h"

class StorageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kestrane_storage_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        engine::SaveFile::SetFaultHook(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    void AppendBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir + "/" + name, std::ios::binary | std::ios::app) << bytes;
    }
    std::string dir;
};
