// A fuzzer's short form, for the ordinary test run: the entry point gets each seed, then a fixed series of mutations of
// them, so that a run is the same every time. Usage: fuzzer SEED_LIST [COUNT]; the list names one seed file a line.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::string;

std::vector<Bytes> readSeeds(const char* listPath) {
    std::vector<Bytes> seeds{Bytes()};
    std::ifstream list(listPath);
    for (std::string path; std::getline(list, path);) {
        if (path.empty()) continue;
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "missing seed %s\n", path.c_str());
            std::exit(2);
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        seeds.push_back(std::move(bytes).str());
    }
    return seeds;
}

// The kinds of change that libFuzzer's own mutator makes most.
Bytes mutate(Bytes bytes, const std::vector<Bytes>& seeds, std::mt19937& random) {
    static constexpr uint8_t kInteresting[] = {0, 1, 0x7f, 0x80, 0xff, '"', '{', '[', ',', '\n', '\\'};
    const auto pick = [&](size_t bound) {
        return bound ? std::uniform_int_distribution<size_t>(0, bound - 1)(random) : 0;
    };
    for (int changes = 1 + int(pick(4)); changes > 0; --changes) {
        const size_t at = pick(bytes.size() + 1);
        switch (pick(8)) {
            case 0:
                if (at < bytes.size()) bytes[at] ^= char(1 << pick(8));
                break;
            case 1:
                if (at < bytes.size()) bytes[at] = char(random());
                break;
            case 2:
                if (at < bytes.size()) bytes[at] = char(kInteresting[pick(std::size(kInteresting))]);
                break;
            case 3: bytes.insert(at, 1 + pick(8), char(kInteresting[pick(std::size(kInteresting))])); break;
            case 4: bytes.erase(at, 1 + pick(16)); break;
            case 5: bytes.resize(at); break;
            case 6:
                if (at < bytes.size()) bytes.insert(pick(bytes.size()), bytes.substr(at, 1 + pick(32)));
                break;
            default: {
                const Bytes& other = seeds[pick(seeds.size())];
                const size_t from = pick(other.size() + 1);
                bytes.insert(at, other.substr(from, pick(other.size() - from + 1)));
            }
        }
    }
    return bytes;
}

void run(const Bytes& bytes) {
    // A copy of its own, so that a read past the end is seen.
    const std::vector<uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED_LIST [COUNT]\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<Bytes> seeds = readSeeds(argv[1]);
    const long count = argc > 2 ? std::stol(argv[2]) : 3000;
    // A slow build (the sanitizers) runs fewer of the same series.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);

    for (const Bytes& seed : seeds) run(seed);
    std::mt19937 random(18);
    long done = 0;
    for (; done < count && std::chrono::steady_clock::now() < deadline; ++done) {
        run(mutate(seeds[random() % seeds.size()], seeds, random));
    }
    std::printf("%zu seeds, %ld mutations\n", seeds.size() - 1, done);
    return 0;
}
