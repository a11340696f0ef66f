// The level generator's program. With a hand-made level file and an output path it writes the
// level file of the data set: the hand-made level 0, then the shipped levels 1 to 4. With
// "--points N" (and "--seed S") it writes a level file of one generated level of N points, as the
// benchmarks load; "--soak" makes it the soak's level of those points and seed (more warehouses, a
// shop, bridge and enemy fence places, bunker tasks of every goal type). Every level written is
// checked first; a fault fails the program.
#include "levels/LevelGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: make-levels HAND_MADE.lvl OUT.lvl\n"
                 "       make-levels --points N [--seed S] [--soak] OUT.lvl\n";
    return 2;
}

std::string readFile(const std::string& _path) {
    std::ifstream in(_path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + _path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written to a name beside the output and renamed over it, so a failed run leaves no half file.
void writeFile(const std::string& _path, const std::string& _text) {
    const std::string temporary = _path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(_text.data(), static_cast<std::streamsize>(_text.size())) || !out.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), _path.c_str()) != 0) throw std::runtime_error("cannot rename " + temporary);
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::string document;
        std::string out;
        int levels = 0;
        if (argc >= 4 && std::string(argv[1]) == "--points") {
            Levels::sLevelSpec spec{0, std::atoi(argv[2]), 1, -1, -1, true};
            int next = 3;
            if (next + 2 < argc && std::string(argv[next]) == "--seed") {
                spec.seed = std::strtoull(argv[next + 1], nullptr, 10);
                next += 2;
            }
            if (next + 1 < argc && std::string(argv[next]) == "--soak") {
                spec = Levels::soakLevel(spec.points, spec.seed);
                ++next;
            }
            if (next != argc - 1 || spec.points < 8) return usage();
            out = argv[next];
            document = Levels::writeLevelMap({spec});
            levels = 1;
        } else if (argc == 3) {
            out = argv[2];
            document = Levels::writeLevelMap(readFile(argv[1]), Levels::shippedLevels());
            levels = 1 + static_cast<int>(Levels::shippedLevels().size());
        } else {
            return usage();
        }
        bool faulty = false;
        for (int level = 0; level < levels; ++level)
            for (const std::string& fault : Levels::levelFaults(document, level)) {
                std::cerr << "make-levels: " << fault << '\n';
                faulty = true;
            }
        if (faulty) return 1;
        writeFile(out, document);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make-levels: " << e.what() << '\n';
        return 1;
    }
}
