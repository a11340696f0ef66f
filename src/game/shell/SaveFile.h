// The profile save file: the award records, the tutorial tips' states, the products and the saved
// level states, one section after the other with no header, every number 4 bytes little-endian.
// Its image is built and parsed in memory; the game object reads and writes the file whole.
#pragma once

#include "engine/core/Types.h"

#include <map>
#include <memory>
#include <vector>

class cLevelState;

class cSaveFile {
public:
    static constexpr Int AWARD_COUNT = 16;
    static constexpr Int PRODUCT_COUNT = 34;
    static constexpr UInt AWARD_RECORD_BYTES = 24;
    static constexpr UInt TIP_BYTES = 244;
    // The least a level record takes: its level id and its byte count.
    static constexpr UInt LEVEL_RECORD_LEAST_BYTES = 8;

    using LEVEL_MAP = std::map<Int, std::unique_ptr<cLevelState>>;

    // One award record as the file holds it: id, a reserved word (written as 0, never read),
    // obtained, shown, data00, data01.
    struct sAward {
        Int id = 0;
        Int obtained = 0;
        Int shown = 0;
        Int data00 = 0;
        Int data01 = 0;
    };

    cSaveFile();
    ~cSaveFile();

    // The current profile's file: the profiles directory, the profile's id and ".save". Throws
    // "ProfileID error." when no profile is open.
    static String fileName();

    // The image of what the game holds: the award manager's sixteen records, the tutorial manager's
    // 61 states, "Product0" to "Product33" of the profile values (a missing one is added as 0) and
    // the level states in the map's order. Without a manager its part is that of a fresh profile.
    static std::vector<unsigned char> image(const LEVEL_MAP& _levels);

    // Parses an image. Every count and byte count is checked against the bytes left before anything
    // is allocated or looped over. Damage (a count that is negative or promises more than is left,
    // an end inside a section or a record) stops the reading; what was read whole before it is kept.
    // A record with a bad value (an award id outside 0 to 15, a negative level id) is skipped and
    // reading goes on. An end at a section boundary keeps what came before. Each of these is a
    // problem; bytes after the last level record are not.
    void read(const std::vector<unsigned char>& _bytes);
    // The image of what was kept, with the counts of what it holds.
    std::vector<unsigned char> write() const;

    // What the reading found wrong, each with the check that failed and its byte offset; empty for a
    // whole file.
    const std::vector<String>& getProblems() const { return m_problems; }

    // The award manager's records take the kept awards.
    void applyAwards() const;
    // The tutorial manager takes the kept states, the profile values the kept products, and the map
    // the kept level states (moved out of this), each replacing one held under its id.
    void applyRest(LEVEL_MAP& _levels);

    // The file whole, through the file layer.
    static std::vector<unsigned char> readFile(const String& _name);
    // One line per problem to the log "error", naming the file.
    void logProblems(const String& _name) const;
    // Writes a copy of the bytes beside the file: the file's name followed by ".damaged", or by
    // ".damaged.1", ".damaged.2"... beside older copies, never over one. None when a copy with the
    // same bytes is already there. A copy that cannot be written is logged and nothing else changes.
    static void keepDamagedCopy(const String& _name, const std::vector<unsigned char>& _bytes);

    // What was kept: a section that was not read whole is not kept.
    Bool m_hasAwards = false;
    std::vector<sAward> m_awards;   // in file order, ids 0 to 15 only
    Bool m_hasTips = false;
    std::vector<unsigned char> m_tips;   // the 244 bytes of states
    Bool m_hasProducts = false;
    std::vector<Int> m_products;
    std::vector<std::unique_ptr<cLevelState>> m_levels;   // in file order, whole records only

private:
    void problem(const char* _format, ...) __attribute__((format(printf, 2, 3)));

    std::vector<String> m_problems;
};
