// The profile save file's image, its checked reader, its problems in the error log and the copies
// of a damaged file kept aside.
//
//   ---- name and image ----   the file of the current profile; the image built from the game
//   ---- reading ----          the sections, each count checked against the bytes left
//   ---- applying ----         what was kept, into the managers, the profile values and the map
//   ---- the file ----         whole reads, log lines, copies aside
#include "game/shell/SaveFile.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Profile.h"
#include "engine/core/StringFile.h"
#include "game/level/LevelState.h"
#include "game/services/AwardManager.h"
#include "game/services/TutorialManager.h"
#include "game/shell/Game.h"

#include <cstdarg>
#include <cstdio>
#include <string>

using namespace Engine;

// Turns the live game state into a flat byte image of four sections (awards, tips, products,
// levels) and back. Going out, image gathers the values from the managers, the profile values and
// the level map, while write takes what an object kept; both pass them to writeImage, so they
// share one layout. Coming in, read fills the object's vectors and its problem list, then
// applyAwards and applyRest copy them into the live state. So read must run first, and applyRest
// empties the level list. readFile and keepDamagedCopy deal in raw bytes and use no object.
static_assert(cSaveFile::AWARD_COUNT == cAwardManager::AWARD_COUNT);
// The tip section has no count in the file, so its length is fixed by this constant. If the
// manager's size differed, writeImage would pad or cut its states without a word.
static_assert(cSaveFile::TIP_BYTES == cTutorialManager::STATE_BYTES);

namespace {

using OFFSET = unsigned long long;

// Turns an absent manager into an exception, so callers use the reference unchecked. From readFile
// it reaches the caller; inside keepDamagedCopy it ends in that method's catch.
cFileManager& files() {
    cFileManager* files = cFileManager::instance();
    if (!files) throw "No file manager.";
    return *files;
}

// The sections in file order, written from parts that the caller gathered.
void writeImage(cBufferWriter& _out, const std::vector<cSaveFile::sAward>& _awards,
    const std::vector<unsigned char>& _tips, const std::vector<Int>& _products,
    const std::vector<cLevelState*>& _levels) {
    // The count is the vector's real size, not AWARD_COUNT: after read skipped a bad record, write
    // puts out 15 here and 15 records.
    Int count = static_cast<Int>(_awards.size());
    _out << count;
    for (cSaveFile::sAward award : _awards) {
        Int reserved = 0;
        // Six Ints of 4 bytes make the 24 of AWARD_RECORD_BYTES. The order must match the one in
        // read, reserved word included.
        _out << award.id << reserved << award.obtained << award.shown << award.data00 << award.data01;
    }
    std::vector<unsigned char> tips = _tips;
    // Missing states become zero bytes, so an empty vector still fills the whole section and the
    // product count after it stays where a reader looks for it.
    tips.resize(cSaveFile::TIP_BYTES);
    _out.transfer(tips.data(), cSaveFile::TIP_BYTES);
    count = static_cast<Int>(_products.size());
    _out << count;
    for (Int value : _products) _out << value;
    count = static_cast<Int>(_levels.size());
    _out << count;
    for (cLevelState* level : _levels) level->save(_out);
}

// Little-endian Int at an offset of the image; the caller knows the four bytes are there.
Int intAt(const std::vector<unsigned char>& _bytes, OFFSET _offset) {
    const std::size_t at = static_cast<std::size_t>(_offset);
    UInt value = 0;
    // Runs from the last byte down to the first, so the last ends up highest: the bytes 01 02 00
    // 00 give 0x0201, which is 513. Working in UInt keeps the shifts clear of the sign bit until
    // the final cast.
    for (std::size_t k = 4; k-- > 0;) value = (value << 8) | _bytes[at + k];
    return static_cast<Int>(value);
}

} // namespace

// Defined here and not in the header, which only forward-declares cLevelState: destroying the
// unique_ptrs in m_levels needs the complete type.
cSaveFile::cSaveFile() = default;
cSaveFile::~cSaveFile() = default;

// ---- name and image ---------------------------------------------------------------------------

String cSaveFile::fileName() {
    // The name depends on the profile that is current at the time of the call, so it changes when
    // another profile is opened.
    cProfile* profile = cProfile::instance();
    if (!profile) throw "ProfileID error.";
    return cProfile::getProfilesDir() + profile->getProfileID() + ".save";
}

std::vector<unsigned char> cSaveFile::image(const LEVEL_MAP& _levels) {
    // The records start zeroed. With no manager the loop still sets each id, so the section keeps
    // its full length and valid ids.
    std::vector<sAward> awards(AWARD_COUNT);
    cAwardManager* manager = cAwardManager::instance();
    for (Int k = 0; k < AWARD_COUNT; ++k) {
        sAward& award = awards[static_cast<std::size_t>(k)];
        award.id = k;
        if (!manager) continue;
        const sAwardRecord& record = manager->getAward(k);
        award.obtained = record.obtained;
        award.shown = record.shown;
        award.data00 = record.data00;
        award.data01 = record.data01;
    }
    std::vector<unsigned char> tips;
    if (cTutorialManager* tutorial = cTutorialManager::instance()) {
        cBufferWriter out(&tips);
        tutorial->save(out);
    }
    std::vector<Int> products;
    for (Int k = 0; k < PRODUCT_COUNT; ++k) products.push_back(profileValues[getStaticString("Product", k)]);
    std::vector<cLevelState*> levels;
    // With no levels this is 4 + 16 * 24 + 244 + 4 + 34 * 4 + 4 = 776 bytes. It only reserves
    // capacity: a wrong sum would cost a reallocation, not change the image.
    std::size_t size = 4 + AWARD_COUNT * AWARD_RECORD_BYTES + TIP_BYTES + 4 + PRODUCT_COUNT * 4 + 4;
    for (const auto& [id, level] : _levels) {
        // These are borrowed pointers; the map keeps ownership and must not change until
        // writeImage is done.
        levels.push_back(level.get());
        size += LEVEL_RECORD_LEAST_BYTES + level->getBytes().size();
    }

    std::vector<unsigned char> bytes;
    bytes.reserve(size);
    cBufferWriter out(&bytes);
    writeImage(out, awards, tips, products, levels);
    return bytes;
}

// A section that was not kept is written as empty, or as zeros for the tips, so the result has all
// four sections even when the file read was cut short.
std::vector<unsigned char> cSaveFile::write() const {
    std::vector<cLevelState*> levels;
    for (const auto& level : m_levels) levels.push_back(level.get());
    std::vector<unsigned char> bytes;
    cBufferWriter out(&bytes);
    writeImage(out, m_awards, m_tips, m_products, levels);
    return bytes;
}

// ---- reading ------------------------------------------------------------------------------------

void cSaveFile::problem(const char* _format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, _format);
    // Text beyond 511 characters is cut, and the buffer is still terminated.
    std::vsnprintf(buffer, sizeof buffer, _format, arguments);
    va_end(arguments);
    m_problems.emplace_back(buffer);
}

void cSaveFile::read(const std::vector<unsigned char>& _bytes) {
    // Clears everything first, so one object can read several images without mixing them. Each
    // flag is set only once its section is through, and an early return leaves the later ones
    // false.
    m_hasAwards = m_hasTips = m_hasProducts = false;
    m_awards.clear();
    m_tips.clear();
    m_products.clear();
    m_levels.clear();
    m_problems.clear();

    cBufferReader in(&_bytes);
    const OFFSET size = _bytes.size();
    // The position counts from the start of the image: with 16 awards the tips begin at 4 + 384 =
    // 388.
    auto offset = [&] { return size - in.bytesLeft(); };

    // A count of things of at least unit bytes each. False when the section cannot be read: the
    // file ends before it (a boundary) or the count is damaged; reading stops either way.
    auto readCount = [&](const char* what, OFFSET unit, Int& count) {
        const OFFSET at = offset();
        // No bytes at all means a cut at a section boundary, while one to three bytes mean a cut
        // inside the count. Both stop the reading but are reported differently.
        if (in.bytesLeft() == 0) {
            problem("the file ends at byte %llu, before the %s", at, what);
            return false;
        }
        if (in.bytesLeft() < 4) {
            problem("the file ends inside the %s at byte %llu", what, at);
            return false;
        }
        in << count;
        if (count < 0) {
            problem("the %s %d at byte %llu is negative", what, count, at);
            return false;
        }
        // The product is taken in 64 bits, as a count near 2147483647 times 24 would wrap in 32
        // and pass. With 400 bytes left, 17 awards need 408 and are refused.
        if (static_cast<OFFSET>(count) * unit > in.bytesLeft()) {
            problem("the %s %d at byte %llu promises more than the %llu bytes left", what, count, at, in.bytesLeft());
            return false;
        }
        return true;
    };

    // Awards: the count promises whole records, so the section reads whole.
    Int count = 0;
    if (!readCount("award count", AWARD_RECORD_BYTES, count)) return;
    for (Int k = 0; k < count; ++k) {
        // Taken before the record is read, so that the message points at its start.
        const OFFSET at = offset();
        sAward award;
        Int reserved = 0;
        in << award.id << reserved << award.obtained << award.shown << award.data00 << award.data01;
        // applyAwards hands the id to the manager unchecked, so this is where the range is
        // enforced. The record's 24 bytes are already consumed, so skipping it leaves the reader
        // at the next one.
        if (award.id < 0 || award.id >= AWARD_COUNT) {
            problem("the award record at byte %llu has the id %d, outside 0 to 15; it is skipped", at, award.id);
            continue;
        }
        m_awards.push_back(award);
    }
    m_hasAwards = true;

    // Tips: no count, always 244 bytes.
    if (in.bytesLeft() == 0) {
        problem("the file ends at byte %llu, before the tip states", offset());
        return;
    }
    if (in.bytesLeft() < TIP_BYTES) {
        problem("the file ends inside the tip states at byte %llu", offset());
        return;
    }
    m_tips.resize(TIP_BYTES);
    in.transfer(m_tips.data(), TIP_BYTES);
    m_hasTips = true;

    if (!readCount("product count", 4, count)) return;
    // The count has passed the check against the bytes left, so a damaged number cannot cause a
    // huge allocation here. It need not be 34.
    m_products.resize(static_cast<std::size_t>(count));
    for (Int& value : m_products) in << value;
    m_hasProducts = true;

    // Eight bytes is only the minimum for a record, so passing this check does not prove that the
    // records are whole; load reports that for each one.
    if (!readCount("level count", LEVEL_RECORD_LEAST_BYTES, count)) return;
    for (Int k = 0; k < count; ++k) {
        const OFFSET at = offset();
        auto level = std::make_unique<cLevelState>();
        unsigned long long failedAt = 0;
        switch (level->load(in, failedAt)) {
        case cLevelState::LOAD_OK:
            m_levels.push_back(std::move(level));
            break;
        case cLevelState::LOAD_BAD_ID:
            // The id is read from the image again, because the failed level object is dropped.
            // Going on with the next record relies on load having moved the reader past this one.
            problem("the level record at byte %llu has the level id %d; it is skipped", at, intAt(_bytes, at));
            break;
        case cLevelState::LOAD_DAMAGED:
            // Zero stands for a record cut before its byte count could be judged. Otherwise its
            // first eight bytes are there, which the intAt call below relies on.
            if (failedAt == 0) {
                problem("the file ends inside the level record at byte %llu", at);
            } else {
                const Int bytes = intAt(_bytes, at + 4);
                // What follows the record's id and byte count: for a record at 776 in a file of
                // 800 bytes, 800 - 784 = 16.
                const OFFSET left = size - (at + LEVEL_RECORD_LEAST_BYTES);
                if (bytes < 0) {
                    problem("the byte count %d of the level record at byte %llu is negative", bytes, at);
                } else {
                    problem("the byte count %d of the level record at byte %llu promises more than the %llu bytes left",
                        bytes, at, left);
                }
            }
            // Without a usable byte count the start of the next record is unknown, so reading
            // ends. The levels already in m_levels stay.
            return;
        }
    }
}

// ---- applying -----------------------------------------------------------------------------------

void cSaveFile::applyAwards() const {
    cAwardManager* manager = cAwardManager::instance();
    if (!manager) return;
    // If an id occurs twice, the later record wins. Awards without a record keep what the manager
    // holds.
    for (const sAward& award : m_awards) {
        sAwardRecord& record = manager->getAward(award.id);
        record.obtained = award.obtained;
        record.shown = award.shown;
        record.data00 = award.data00;
        record.data01 = award.data01;
    }
}

void cSaveFile::applyRest(LEVEL_MAP& _levels) {
    // The flag matters here because an unread section leaves m_tips empty, and the manager would
    // be given nothing to load.
    if (m_hasTips) {
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            cBufferReader in(&m_tips);
            tutorial->load(in);
        }
    }
    // An unread section is an empty vector, so the profile values stay as they are. A short one
    // sets only its first entries: 10 products touch Product0 to Product9.
    for (std::size_t k = 0; k < m_products.size(); ++k) {
        profileValues[getStaticString("Product", static_cast<Int>(k))] = m_products[k];
    }
    for (auto& level : m_levels) {
        const Int id = level->getLevel();
        // Destroys any state the map held under this id, so pointers to it become invalid. Of two
        // records with the same id the later stays.
        _levels[id] = std::move(level);
    }
    // The moved-from pointers are null, and write would pass them on to be saved.
    m_levels.clear();
}

// ---- the file -----------------------------------------------------------------------------------

std::vector<unsigned char> cSaveFile::readFile(const String& _name) {
    std::unique_ptr<iFile> file(files().open(_name));
    const std::vector<char> bytes = readWholeFile(file.get(), _name);
    // Each char is converted to the byte with the same bits, so a negative one such as -1 becomes
    // 255.
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

namespace {

// A line of the error log; a log that cannot be written loses the line and nothing else.
void logLine(const String& _line) {
    try {
        if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", _line.c_str());
    } catch (...) {
    }
    // Runs after success and failure alike, so a trace left by a failed log call does not mix with
    // a later one. A caller that needs the current trace must take it before calling logLine.
    callStack().clear();
}

} // namespace

void cSaveFile::logProblems(const String& _name) const {
    for (const String& text : m_problems) logLine("Profile save file \"" + _name + "\": " + text + ".");
}

void cSaveFile::keepDamagedCopy(const String& _name, const std::vector<unsigned char>& _bytes) {
    try {
        const char* trace = "static void cSaveFile::keepDamagedCopy(const String &_name, "
                            "const std::vector<unsigned char> &_bytes)";
        guard(trace, [&] {
            // Tries ".damaged", then ".damaged.1" and so on, until a name is free or a copy equals
            // the bytes. If ".damaged" differs and ".damaged.1" matches, nothing is written.
            for (UInt n = 0;; ++n) {
                const String copy = _name + (n == 0 ? String(".damaged") : ".damaged." + std::to_string(n));
                if (!files().isExist(copy)) {
                    // The string is built from a range, so zero bytes in the image do not end it
                    // early.
                    files().replaceFile(copy, std::string(_bytes.begin(), _bytes.end()));
                    logLine("Profile save file \"" + _name + "\": a copy is kept as \"" + copy + "\".");
                    return;
                }
                // A file read at every start is copied once.
                if (readFile(copy) == _bytes) return;
            }
        });
    } catch (...) {
        // Taken first, since logLine empties the call stack.
        const String trace = callStack();
        logLine(trace);
    }
}
