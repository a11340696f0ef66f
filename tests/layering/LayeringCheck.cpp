// The layering check: reads the table of allowed dependencies and every #include of the source
// tree, and names each include, by file and line, that reaches a module its own does not use.
// Usage: LayeringCheck <table> <source root>. Exit code 0 when every include keeps to the table.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One "module" line of the table. The uses are only the direct ones, as written; closeTable works
// out what they reach. moduleOf hands out pointers to these entries, so the vector that holds them
// must not grow or be reordered once the files are being checked.
struct sModule {
    std::string name;
    std::string folder; // relative to the source root, '/'-separated; "." is the root itself
    std::vector<std::string> uses;
};

// One "system" line: headers of the <...> form whose names begin with the prefix may be included
// only by the listed modules. A rule with no names after its prefix closes those headers to every
// module, and a header that no rule matches is open to all.
struct sSystemRule {
    std::string prefix;
    std::set<std::string> modules;
};

struct sTable {
    std::vector<sModule> modules;
    std::vector<sSystemRule> system;
};

// Reads the table; a line it cannot read is reported with its number and the check fails.
bool readTable(const fs::path& _path, sTable& _table) {
    std::ifstream in(_path);
    if (!in) {
        std::cerr << _path.string() << ": cannot be read\n";
        return false;
    }
    // A bad line clears this flag but reading goes on, so one run reports every unreadable line of
    // the table.
    bool ok = true;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Everything from '#' on is a remark. A line left empty by this, or blank from the start,
        // gives no first word and is skipped below, while the line number still advances.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        if (kind == "module") {
            sModule m;
            std::string use;
            if (!(words >> m.name >> m.folder)) {
                std::cerr << _path.string() << ":" << number << ": a module needs a name and a folder\n";
                ok = false;
                continue;
            }
            while (words >> use) {
                // A lone "-" stands for an empty list of uses, so it must not be stored as a
                // module name.
                if (use != "-") m.uses.push_back(use);
            }
            _table.modules.push_back(m);
        } else if (kind == "system") {
            sSystemRule rule;
            std::string name;
            if (!(words >> rule.prefix)) {
                std::cerr << _path.string() << ":" << number << ": a system rule needs a header name\n";
                ok = false;
                continue;
            }
            while (words >> name) rule.modules.insert(name);
            _table.system.push_back(rule);
        } else {
            std::cerr << _path.string() << ":" << number << ": unknown entry \"" << kind << "\"\n";
            ok = false;
        }
    }
    return ok;
}

// Every module with what it may include: itself and what it uses, directly or through others.
// Uses of unknown modules and cycles make the table itself wrong.
bool closeTable(const sTable& _table, std::map<std::string, std::set<std::string>>& _allowed) {
    std::map<std::string, const sModule*> byName;
    for (const sModule& m : _table.modules) byName[m.name] = &m;
    bool ok = true;
    for (const sModule& m : _table.modules) {
        for (const std::string& use : m.uses) {
            if (!byName.count(use)) {
                std::cerr << "table: " << m.name << " uses the unknown module " << use << "\n";
                ok = false;
            }
        }
    }
    for (const sSystemRule& rule : _table.system) {
        for (const std::string& name : rule.modules) {
            if (!byName.count(name)) {
                std::cerr << "table: the rule of <" << rule.prefix << "> names the unknown module " << name << "\n";
                ok = false;
            }
        }
    }
    // The walk below dereferences byName[next] for each name it meets, so it may start only when
    // every use is known; an unknown one would yield a null pointer there.
    if (!ok) return false;
    for (const sModule& m : _table.modules) {
        std::set<std::string>& reach = _allowed[m.name];
        // The walk starts from the module itself, which puts it in its own set; main relies on
        // that to accept includes within one module.
        std::vector<std::string> work{m.name};
        while (!work.empty()) {
            const std::string next = work.back();
            work.pop_back();
            // A module already reached is not expanded again. This saves work when two paths meet
            // and also ends the walk when the uses form a cycle.
            if (!reach.insert(next).second) continue;
            for (const std::string& use : byName[next]->uses) {
                // With A using B and B using A, the walk from A takes A, then B, finds A among B's
                // uses and reports "A uses itself through B". A cycle that the starting module
                // only leads into is reported by the walks of the cycle's own members.
                if (use == m.name) {
                    std::cerr << "table: " << m.name << " uses itself through " << next << "\n";
                    ok = false;
                }
                work.push_back(use);
            }
        }
    }
    return ok;
}

// The module of a file: the one whose folder is the longest that holds it.
const sModule* moduleOf(const sTable& _table, const std::string& _relative) {
    const sModule* best = nullptr;
    std::size_t bestLength = 0;
    for (const sModule& m : _table.modules) {
        // The added "/" makes the match end at a folder boundary: "engine" holds
        // "engine/ui/View.h" but not "engineer/View.h".
        const bool holds = m.folder == "." || _relative.compare(0, m.folder.size() + 1, m.folder + "/") == 0;
        const std::size_t length = m.folder == "." ? 0 : m.folder.size() + 1;
        // For "engine/ui/View.h" the folder "engine" scores 7 and "engine/ui" scores 10, so the
        // deeper one wins in whichever order the table lists them. The root "." scores 0 and stays
        // only when no other folder fits. Null comes back when nothing holds the file.
        if (holds && (!best || length > bestLength)) {
            best = &m;
            bestLength = length;
        }
    }
    return best;
}

// Gives '/' as the separator on every platform, as moduleOf needs to compare paths with the
// table's folders.
std::string slashed(const fs::path& _path) { return _path.generic_string(); }

} // namespace

// Exit code 1 means that includes break the layering, 2 that the arguments or the table are wrong
// and no file was checked.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: LayeringCheck <table> <source root>\n";
        return 2;
    }
    const fs::path tablePath = argv[1];
    const fs::path root = fs::weakly_canonical(argv[2]);
    const std::string shown = root.filename().string(); // file names are shown from here

    sTable table;
    std::map<std::string, std::set<std::string>> allowed;
    // closeTable runs only on a table that was read without errors.
    if (!readTable(tablePath, table) || !closeTable(table, allowed)) return 2;

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c" || ext == ".hpp"))
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the reports in the same order from run
    // to run.
    std::sort(files.begin(), files.end());

    // Group 1 is the opening '<' or quote, which picks the kind of check, and group 2 is the name
    // between the delimiters.
    const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::size_t includes = 0, broken = 0;
    for (const fs::path& file : files) {
        const std::string relative = slashed(fs::relative(file, root));
        const sModule* own = moduleOf(table, relative);
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, includeLine)) continue;
            ++includes;
            const std::string name = match[2];
            const std::string where = shown + "/" + relative + ":" + std::to_string(number) + ": ";
            // Tested only once an include turns up, so a file without includes passes even outside
            // all modules. The break reports such a file once instead of at each include.
            if (!own) {
                std::cerr << where << "the file belongs to no module of the table\n";
                ++broken;
                break;
            }
            if (match[1] == "<") {
                for (const sSystemRule& rule : table.system) {
                    // Each matching rule is applied by itself, so a header under two rules must
                    // satisfy both.
                    if (name.compare(0, rule.prefix.size(), rule.prefix) == 0 && !rule.modules.count(own->name)) {
                        std::cerr << where << own->name << " includes <" << name << ">, which only ";
                        bool first = true;
                        for (const std::string& m : rule.modules) std::cerr << (first ? "" : ", ") << m, first = false;
                        std::cerr << " may include\n";
                        ++broken;
                    }
                }
                continue;
            }
            // Includes name files from the source root; a name beside the including file is taken too.
            fs::path target = root / name;
            if (!fs::exists(target)) target = file.parent_path() / name;
            if (!fs::exists(target)) {
                std::cerr << where << "\"" << name << "\" is no file of the source tree\n";
                ++broken;
                continue;
            }
            // Resolving the target first removes any ".." from it, so that an include such as
            // "../ui/View.h" is matched by the folder it really lies in. The root was made
            // canonical in the same way, which keeps the relative path comparable.
            const sModule* theirs = moduleOf(table, slashed(fs::relative(fs::weakly_canonical(target), root)));
            if (theirs && !allowed[own->name].count(theirs->name)) {
                std::cerr << where << own->name << " includes \"" << name << "\" of " << theirs->name
                          << ", which it does not use\n";
                ++broken;
            }
        }
    }
    if (broken) {
        std::cerr << broken << (broken == 1 ? " include breaks" : " includes break") << " the layering of "
                  << tablePath.filename().string() << "\n";
        return 1;
    }
    std::cout << "layering: " << includes << " includes of " << files.size() << " files in " << table.modules.size()
              << " modules keep to " << tablePath.filename().string() << "\n";
    return 0;
}
