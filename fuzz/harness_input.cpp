/* harness_input.cpp - the scratch folder and the two-file inputs of the fuzz harnesses. */
#include "harness_input.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ovfuzz {

namespace {

// Kept for the whole process (never freed): the exit handler that removes the folder runs
// after static objects are gone.
const std::string& scratchFolder() {
    static const std::string* folder = [] {
        // Memory-backed when the machine has it: the readers are fed thousands of files. A
        // name of its own, not the process id: processes of other containers sharing the
        // folder have the same ids, and one's exit would remove another's folder.
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string name = base + "/ovfuzz-XXXXXX";
        if (mkdtemp(name.data()) == nullptr) {
            std::perror("fuzz: cannot make a scratch folder");
            std::abort();
        }
        auto* path = new std::string(name);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

} // namespace

std::string scratchPath(const char* name) {
    return scratchFolder() + "/" + name;
}

std::string writeScratch(const char* name, const uint8_t* data, size_t size) {
    std::string path = scratchPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

TwoFiles splitTwoFiles(const uint8_t* data, size_t size) {
    const size_t kLengthBytes = 4;
    if (size < kLengthBytes)
        return TwoFiles{data, size, data + size, 0};
    size_t length =
        size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    size_t rest = size - kLengthBytes;
    if (length > rest)
        length = rest;
    const uint8_t* first = data + kLengthBytes;
    return TwoFiles{first, length, first + length, rest - length};
}

std::string programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

} // namespace ovfuzz
