/*
 * Base for storage tests: SetUp fills dir before each test body, and the helpers resolve names
 * against it with plain streams, bypassing SaveFile so a test can inspect or alter exact bytes.
 */
#pragma once
// A fresh folder per test under the test root, raw file access to it, and no fault hook left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/SaveFile.h"
#include "tests/support/TestFolder.h"

class StorageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testsupport::FreshTestFolder("kestrane_storage_").string();
    }
    void TearDown() override {
        // The hook is static state, so one left set would reach the next test.
        engine::SaveFile::SetFaultHook(nullptr);
        testsupport::RemoveTestFolder(dir);
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream ss;
        // A missing file reads as an empty string, just like an empty one.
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
