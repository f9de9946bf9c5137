// Extracts one stage archive of 500 files (maps, pictures, scripts and texts of the game's sizes)
// with the stage-archive unit (list, then extract, as a stage load does) and with the unzip
// program, each into an empty folder, in turns; prints the median times and their ratio.
// Arguments: rounds (default 5) and a divisor of each kind's file count (default 1, the whole
// archive).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "media/stage_archive.h"
#include "tools/formats/zip_writer.h"

namespace {
uint32_t g_state = 2024;
uint32_t NextRandom() {
    g_state = g_state * 1664525u + 1013904223u;
    return g_state >> 8;
}

// Bytes as the game's files hold them: runs of repeated records with some noise.
std::vector<uint8_t> Pattern(size_t size, size_t record, int noisePercent) {
    std::vector<uint8_t> out(size);
    std::vector<uint8_t> base(record);
    for (uint8_t& b : base) b = uint8_t(NextRandom());
    for (size_t i = 0; i < size; ++i)
        out[i] = int(NextRandom() % 100) < noisePercent ? uint8_t(NextRandom()) : base[i % record];
    return out;
}

// The archive with each kind's file count divided by divisor (at least one file of each kind).
std::vector<uint8_t> MakeStageArchive(size_t& totalBytes, int& files, int divisor) {
    ZipWriter zip;
    files = 0;
    auto count = [&](int n) { return std::max(1, n / divisor); };
    totalBytes = 0;
    auto add = [&](const std::string& name, std::vector<uint8_t> data) {
        totalBytes += data.size();
        ++files;
        zip.add(name, data, true);
    };
    for (int i = 0; i < count(60); ++i)  // maps: 44-byte cells and attribute words, some variety
        add("s1map/map" + std::to_string(i) + ".map", Pattern(120000 + 2000 * i, 48, 15));
    for (int i = 0; i < count(60); ++i) add("s1map/npc/map" + std::to_string(i) + ".npc", Pattern(9000, 476, 20));
    for (int i = 0; i < count(200); ++i)  // sprite sheets and pictures (.vd, 16-bit pixels)
        add("s1map/pic/pic" + std::to_string(i) + ".vd", Pattern(20000 + 600 * (i % 50), 64, 30));
    for (int i = 0; i < count(10); ++i) add("s1map/tile/TILE" + std::to_string(i) + ".cel", Pattern(300000, 512, 25));
    for (int i = 0; i < count(10); ++i) add("s1map/tile/TILE" + std::to_string(i) + ".tab", Pattern(40000, 12, 10));
    for (int i = 0; i < count(157); ++i) add("s1map/cod/part" + std::to_string(i) + ".msg", Pattern(6000, 28, 50));
    add("s1map/cod/var.cod", Pattern(2000, 4, 5));
    add("s1map/cod/s1cod.lib", Pattern(400000, 124, 20));
    add("s1map/cod/stage1.msg", Pattern(200000, 28, 60));
    return zip.finish();
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int divisor = argc > 2 ? std::atoi(argv[2]) : 1;
    if (rounds < 1 || divisor < 1) {
        std::fprintf(stderr, "usage: stage_archive_bench [rounds [divisor]]\n");
        return 2;
    }
    const std::string root = "stage_archive_bench.work";
    std::system(("rm -rf " + root).c_str());
    if (mkdir(root.c_str(), 0777) != 0 || chdir(root.c_str()) != 0) return 1;
    size_t totalBytes = 0;
    int files = 0;
    const std::vector<uint8_t> archive = MakeStageArchive(totalBytes, files, divisor);
    if (!WriteWholeFile("s1map.bin", archive.data(), archive.size())) return 1;
    std::printf("archive: %d files, %.1f MB unpacked, %.1f MB packed\n", files, totalBytes / 1e6,
                archive.size() / 1e6);
    std::fflush(stdout);

    SetUnzipProgress([](int, int) {});
    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        const std::string a = "ours" + std::to_string(round), b = "unzip" + std::to_string(round);
        if (mkdir(a.c_str(), 0777) != 0 || mkdir(b.c_str(), 0777) != 0) return 1;

        if (chdir(a.c_str()) != 0) return 1;
        auto t0 = std::chrono::steady_clock::now();
        if (UnzipArchive("l", "../s1map.bin") != 0 || UnzipArchive("x", "../s1map.bin") != 0) return 1;
        auto t1 = std::chrono::steady_clock::now();
        if (chdir("..") != 0) return 1;
        ours.push_back(Seconds(t0, t1));

        auto t2 = std::chrono::steady_clock::now();
        if (std::system(("unzip -q -o s1map.bin -d " + b).c_str()) != 0) return 1;
        auto t3 = std::chrono::steady_clock::now();
        theirs.push_back(Seconds(t2, t3));
        std::system(("rm -rf " + a + " " + b).c_str());
    }
    const double o = Median(ours), t = Median(theirs);
    std::printf("stage-archive unit (list + extract): %8.1f ms (median of %d)\n", o * 1e3, rounds);
    std::printf("unzip -q -o                        : %8.1f ms (median of %d)\n", t * 1e3, rounds);
    std::printf("ratio unit / unzip                 : %8.2f\n", o / t);
    if (chdir("..") == 0) std::system(("rm -rf " + root).c_str());
    return 0;
}
