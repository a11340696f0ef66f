// The level generator and the level checks.
//   - cRandom: the generator's own random numbers (the same on every compiler and library)
//   - the grid: points, arcs, the roads, fences, buildings and background laid over it; the soak's
//     additions (more warehouses, a shop, bridge and enemy fence places, every bunker task)
//   - generateLevel, writeLevelMap: the text
//   - levelFaults: the checks, over the parsed document
#include "levels/LevelGenerator.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace Levels {

namespace {

// SplitMix64: small, fast and fully defined, so a seed gives the same level everywhere.
class cRandom {
public:
    explicit cRandom(std::uint64_t _seed) : m_state(_seed) {}
    // Steps the state by a fixed odd number and returns a mixed copy, so the whole sequence
    // follows from the seed and the number of draws so far. One draw added or dropped in the
    // middle shifts all the later ones and changes the rest of the level for the same seed.
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from _low to _high, both included.
    int between(int _low, int _high) {
        // The span must not be 0, or the remainder divides by zero, so callers that pick from a
        // list check that it holds something first. between(-40, 40) has a span of 81: the
        // remainder 0 to 80 is added to -40.
        const auto span = static_cast<std::uint64_t>(_high - _low + 1);
        return _low + static_cast<int>(next() % span);
    }
    // True once in _n times.
    bool oneIn(int _n) { return next() % static_cast<std::uint64_t>(_n) == 0; }

private:
    std::uint64_t m_state;
};

// Arc types and building types of the level file.
constexpr int kOpenLand = 0, kPlayerRoad = 1, kEnemyRoad = 2, kPlayerFence = 3, kEnemyFence = 4;
// levelFaults tests arc types by their plain numbers, so a change of a number here must be made
// there too.
constexpr int kPlayerFencePlace = 5, kEnemyFencePlace = 6, kPlayerBridgePlace = 10, kEnemyBridgePlace = 12;
// The four mills must keep consecutive numbers: laySoak knows a mill by the range from kIronMill
// to kFoodMill.
constexpr int kIronMill = 10, kStoneMill = 11, kWoodMill = 12, kFoodMill = 13;
constexpr int kStartPoint = 8, kWarehouse = 9, kBridge = 14, kBunker = 15, kShop = 17;
constexpr int kIdolOption = 2; // the "Opt" bit of a point where an idol may be proposed
// The bunker's goal types.
constexpr int kDestroyRoad = 0, kDestroyBuilding = 1, kSteal = 2, kBuildFence = 3, kPray = 4;

constexpr int kMargin = 160; // from the level's left and right ends to the first and last column
// layPoints moves a point by up to 40 across and 20 down, so neighbouring columns stay at least
// 120 apart and neighbouring rows at least 60.
constexpr int kColumnStep = 200;
constexpr int kRowStep = 100;
// With 2, the road runs through columns 0, 1 and 2 of the start point's row. layMillLooks throws
// for another value, since it puts a mill on the one point between the two ends.
constexpr int kRoadChain = 2; // player roads from the start point to the wood mill
// The fence columns are 4, 8, 12 and so on, clear of the road chain and of column 3 beside it.
constexpr int kFenceFirst = kRoadChain + 2, kFenceEvery = 4;
constexpr int kWaterWidth = 400, kWaterHeight = 300;
constexpr int kTileWidth = 200, kTileBand = 280; // tiles 200 x 320, bands overlapping a little
constexpr const char* kLandDir = "Textures/Level/Land/";

// A point has no number of its own: its place in m_points is the index that arcs, buildings and
// tasks write. An opt of 0 is left out of the text.
struct sPoint {
    int x = 0, y = 0, opt = 0;
};

// p1 and p2 keep the order they were joined in; only the key in m_arcOf is sorted.
struct sArc {
    int p1 = 0, p2 = 0, type = kOpenLand;
};

// Both strings go into the text unchanged. The attributes must begin with a space, as they follow
// a closing quote, and the children must begin without an indent, as text() writes the first
// line's.
struct sBuilding {
    const char* tag;
    int type;
    int point;
    std::string attributes; // after Type and Position
    std::string children; // after Points
};

// Lays out one level in its constructor and then writes it as XML with text(). Points come first,
// then the arcs between them, then the buildings, which retype arcs but add none; what is taken is
// kept in sets that the later steps look up before they choose a point. The random draws are made
// in that order, so moving a step changes the levels of all seeds. With 16 points the start point
// is 1, its warehouse 2, the wood mill 5, the bunker 12 and the bridge 15.
class cGrid {
public:
    explicit cGrid(const sLevelSpec& _spec);
    std::string text() const;

private:
    // Points are numbered down the columns, so i / m_rows gives back the column and i % m_rows the
    // row. With 2 rows, column 3, row 1 is point 7.
    int index(int _column, int _row) const { return _column * m_rows + _row; }
    // The last column may be short, which the test against m_count catches: 17 points in 2 rows
    // make 9 columns, and column 8 has a row 0 (point 16) but no row 1.
    bool exists(int _column, int _row) const {
        return _column >= 0 && _column < m_columns && _row >= 0 && _row < m_rows && index(_column, _row) < m_count;
    }
    int rowY(int _row) const { return m_top + _row * kRowStep; }
    void join(int _a, int _b, int _type = kOpenLand);
    void setType(int _a, int _b, int _type);
    void build(int _tag, int _point, std::string _attributes = {}, std::string _children = {});
    // The bridge's cargo levels: its two loading steps and the loaded caravan's record.
    std::string bridgeUpgrades() const;
    bool occupied(int _point) const { return m_used.count(_point) != 0; }

    // These run in this order from the constructor, layBuildings calling the ones below it. They
    // rely on the sets filled by the steps before them.
    void layPoints();
    void layArcs();
    void layBuildings();
    void layEnemyTasks(int _mill, int _store, int _bunker);
    void layWarehouseLooks(int _start, int _store);
    void layMillLooks(int _start);
    void laySoak(int _start);
    // Points that hold nothing and may take a building: under no building, off the bunker's roads
    // and the fence columns, without a building option.
    std::vector<int> freePoints() const;
    // Every point reached from _from over arcs a man may cross (fence places count, being open
    // until built).
    int reachedFrom(int _from) const;
    static std::string task(const char* _id, int _goal, int _parameter, int _src, int _dst, int _start);
    void layBackground(std::ostringstream& _out) const;

    sLevelSpec m_spec;
    // Serves the points, the diagonals, the further mills and the building options. The soak's
    // additions, the land tiles and the trees use generators of their own, so they do not disturb
    // this sequence.
    cRandom m_random;
    int m_count, m_rows, m_columns, m_top, m_width, m_height;
    std::vector<sPoint> m_points;
    std::vector<sArc> m_arcs;
    // Holds places in m_arcs, not pointers, because the vector moves its arcs as it grows.
    std::map<std::pair<int, int>, std::size_t> m_arcOf; // by (smaller, larger) point
    // Kept in the order of building, which is the order in the file and the one laySoak follows
    // when it picks the mills that stand built.
    std::vector<sBuilding> m_buildings;
    std::set<int> m_used; // points under buildings
    std::set<int> m_fenceColumns;
    std::set<int> m_enemyWay; // points on the bunker's roads
    std::set<int> m_sideBranch; // points of level 1's side branch
};

// For 16 points this gives 2 rows, 8 columns and a level of 1720 x 600; for 600 points 10 rows, 60
// columns and 12120 x 1220. Fewer than 8 points are raised to 8, which leaves at least 4 columns.
cGrid::cGrid(const sLevelSpec& _spec) : m_spec(_spec), m_random(_spec.seed), m_count(std::max(_spec.points, 8)) {
    // Small levels are two rows on one band of land; big ones grow towards a square-ish grid.
    m_rows = m_count <= 40 ? 2 : std::clamp(static_cast<int>(std::lround(std::sqrt(m_count / 6.0))), 3, 16);
    // Rounded up, so leftover points get a short last column, which holds at least one point.
    m_columns = (m_count + m_rows - 1) / m_rows;
    // Two rows lie at 350 and 450 in a level 600 high.
    m_top = m_rows == 2 ? 350 : kMargin;
    m_width = std::max(1600, 2 * kMargin + (m_columns - 1) * kColumnStep);
    m_height = m_rows == 2 ? 600 : m_top + (m_rows - 1) * kRowStep + kMargin;
    // layArcs must follow layPoints for the draws to stay the same, and layBuildings needs both
    // the arcs it retypes and the fence columns that layArcs chose.
    layPoints();
    layArcs();
    layBuildings();
}

// The first arc between two points stays: a second join of the same pair, in either order, does
// nothing, not even to the type.
void cGrid::join(int _a, int _b, int _type) {
    const auto key = std::minmax(_a, _b);
    if (m_arcOf.count(key)) return;
    // The size before the push is the place the new arc gets.
    m_arcOf[key] = m_arcs.size();
    m_arcs.push_back({_a, _b, _type});
}

// Changes an arc that is already there. Arcs between neighbours in a row or a column are sure to
// exist, but a diagonal depends on the draw, so callers pass straight neighbours only.
void cGrid::setType(int _a, int _b, int _type) {
    const auto it = m_arcOf.find(std::minmax(_a, _b));
    if (it == m_arcOf.end()) throw std::logic_error("level generator: no arc between the points to set");
    m_arcs[it->second].type = _type;
}

// Does not ask whether the point is taken; the caller must. A type missing from the table makes
// at() throw. The point counts as occupied from here on, so the steps that follow keep off it.
void cGrid::build(int _tag, int _point, std::string _attributes, std::string _children) {
    static const std::map<int, const char*> tags{{kStartPoint, "StartPoint"}, {kWarehouse, "Warehouse"},
        {kIronMill, "IronMill"}, {kStoneMill, "StoneMill"}, {kWoodMill, "WoodMill"}, {kFoodMill, "FoodMill"},
        {kBridge, "Bridge"}, {kBunker, "Bunker"}, {kShop, "Shop"}};
    // The push may move the buildings, so an iterator or reference into m_buildings must not be
    // used after a call of build().
    m_buildings.push_back({tags.at(_tag), _tag, _point, std::move(_attributes), std::move(_children)});
    m_used.insert(_point);
}

std::string cGrid::bridgeUpgrades() const {
    // The first step in food and wood, the second in money and stone, both dearer on later levels;
    // the loaded caravan's record has no price.
    const std::string goods = std::to_string(5 + 5 * m_spec.id);
    // Level 1 asks 10 of each of the goods and 75 money; a level with id 0 asks 5 and 50.
    const std::string money = std::to_string(50 + 25 * m_spec.id);
    const std::string indent = "                    ";
    // Three records are written because levelFaults refuses a bridge with fewer.
    std::string out = "<Upgrades>\n";
    out += indent + "<Upgrade UpgradeNumber=\"0\" Food=\"" + goods + "\" Wood=\"" + goods + "\" MenAmount=\"2\"/>\n";
    out += indent + "<Upgrade UpgradeNumber=\"1\" Money=\"" + money + "\" Stone=\"" + goods + "\" MenAmount=\"2\"/>\n";
    out += indent + "<Upgrade UpgradeNumber=\"2\" MenAmount=\"1\"/>\n";
    return out + "                </Upgrades>";
}

void cGrid::layPoints() {
    m_points.resize(static_cast<std::size_t>(m_count));
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r) {
            if (!exists(c, r)) continue;
            sPoint& p = m_points[static_cast<std::size_t>(index(c, r))];
            // x is drawn before y in a statement of its own, which fixes the order of the draws.
            p.x = kMargin + c * kColumnStep + m_random.between(-40, 40);
            p.y = rowY(r) + m_random.between(-20, 20);
        }
}

void cGrid::layArcs() {
    // Open land to the neighbours below and to the right, and now and then one diagonal of a cell
    // (never both, so no two arcs cross).
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r) {
            if (!exists(c, r)) continue;
            // Joining only downwards and to the right meets each pair of neighbours once as the
            // loops pass over the grid.
            if (exists(c, r + 1)) join(index(c, r), index(c, r + 1));
            if (exists(c + 1, r)) join(index(c, r), index(c + 1, r));
            // When the lower right corner exists the cell's other three do too, since their
            // indices are smaller. Cells without it draw nothing.
            if (!exists(c + 1, r + 1)) continue;
            // One cell in three gets the falling diagonal, one in three the rising one, and the
            // rest stay open.
            const int pick = m_random.between(0, 2);
            if (pick == 0)
                join(index(c, r), index(c + 1, r + 1));
            else if (pick == 1)
                join(index(c, r + 1), index(c + 1, r));
        }
    // Fence places down whole columns: each point of such a column lies on at most two of them.
    for (int c = kFenceFirst; c < m_columns - 1; c += kFenceEvery) {
        if (c == m_columns - 2) continue; // the bunker's column
        // 20 points make 10 columns: of the candidates 4 and 8 the second is the bunker's column,
        // so 4 alone is kept.
        m_fenceColumns.insert(c);
    }
}

// Puts down the fixed buildings, then the fence places, then draws the rest from the points left
// over. The road, the warehouse and the bridge come before the bunker and the further mills, which
// look at what is occupied.
void cGrid::layBuildings() {
    // In a level of two rows this is the lower row, so the warehouse beside the road lies in row
    // 0.
    const int startRow = m_rows / 2;
    const int start = index(0, startRow);
    for (int c = 0; c < kRoadChain && exists(c + 1, startRow); ++c)
        setType(index(c, startRow), index(c + 1, startRow), kPlayerRoad);
    build(kStartPoint, start,
        " Capacity=\"100\" PrevLevel=\"" + std::to_string(m_spec.prevLevel) + "\" MenAmount=\"3\" MaxAmount=\"" +
            std::to_string(8 + m_spec.id) + "\" Angle=\"180\" Money=\"300\" Food=\"10\" Wood=\"20\" Stone=\"10\"",
        "<ManCost Money=\"50\" Food=\"5\"/>");
    // This wood mill closes the road chain and is the first mill built; it is not counted among
    // the further mills below.
    if (exists(kRoadChain, startRow)) build(kWoodMill, index(kRoadChain, startRow));
    const int storeRow = startRow > 0 ? startRow - 1 : startRow + 1;
    if (exists(1, storeRow)) build(kWarehouse, index(1, storeRow), " Level=\"1\"");

    // The bridge at the far end, on the start point's row where the last column reaches it.
    int bridgeRow = startRow;
    while (!exists(m_columns - 1, bridgeRow)) --bridgeRow;
    // The search upwards ends at row 0 at the latest, as the last column has a point there. With
    // 17 points the bridge moves from row 1 to row 0.
    const int bridge = index(m_columns - 1, bridgeRow);
    build(kBridge, bridge,
        " BridgeNumber=\"0\" Angle=\"0\" GoldTime=\"" + std::to_string(120 + 60 * m_spec.id) + "\" SilverTime=\"" +
            std::to_string(240 + 60 * m_spec.id) + "\" NextLevel=\"" + std::to_string(m_spec.nextLevel) + "\"",
        bridgeUpgrades());

    // The bunker near the far end on the top row, its enemy roads leading back along it.
    const int bunkerColumn = m_columns - 2;
    // Stays -1 when the level has no bunker, which layEnemyTasks refuses.
    int bunker = -1;
    // The column must lie beyond 4, so a bunker needs at least 7 columns: 13 points in two rows.
    if (m_spec.bunker && bunkerColumn > kRoadChain + 2 && !occupied(index(bunkerColumn, 0))) {
        bunker = index(bunkerColumn, 0);
        build(kBunker, bunker);
        // Two arcs become enemy roads. With 8 columns the bunker stands in column 6 and the roads
        // reach columns 5 and 4; those two points enter m_enemyWay, while the bunker's own is
        // already in m_used.
        for (int c = bunkerColumn; c > bunkerColumn - 2 && c - 1 > kRoadChain; --c) {
            setType(index(c, 0), index(c - 1, 0), kEnemyRoad);
            m_enemyWay.insert(index(c - 1, 0));
        }
    }

    // The fence places, then further mills and the building options on the free points.
    for (const int c : m_fenceColumns)
        for (int r = 0; r + 1 < m_rows && exists(c, r + 1); ++r) {
            // Inner points of the column get two fence places and its ends one, which is the limit
            // levelFaults sets.
            setType(index(c, r), index(c, r + 1), kPlayerFencePlace);
        }
    std::vector<int> free;
    for (int i = 0; i < m_count; ++i)
        if (!occupied(i) && !m_enemyWay.count(i) && !m_fenceColumns.count(i / m_rows)) free.push_back(i);
    static const int kMills[] = {kFoodMill, kStoneMill, kIronMill, kWoodMill};
    // A negative number asks for the default of one mill in ten points, at least one: 28 points
    // get 2.
    const int mills = m_spec.mills >= 0 ? m_spec.mills : std::max(1, m_count / 10);
    for (int m = 0; m < mills && !free.empty(); ++m) {
        // The point leaves the list once it is used, so two mills cannot share one and the options
        // below go to points without a building.
        const auto at = static_cast<std::size_t>(m_random.between(0, static_cast<int>(free.size()) - 1));
        build(kMills[m % 4], free[at]);
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (const int i : free) {
        // One point in eight gets option 2, one in eight option 1, and the others none.
        const int pick = m_random.between(0, 7);
        if (pick < 2) m_points[static_cast<std::size_t>(i)].opt = pick == 0 ? 2 : 1;
    }
    // The tasks come before the looks, so that the side branch is known when the looks check their
    // points, and -1 stands for a warehouse that was not built.
    if (m_spec.enemyTasks)
        layEnemyTasks(index(kRoadChain, startRow), exists(1, storeRow) ? index(1, storeRow) : -1, bunker);
    if (m_spec.millLooks) layMillLooks(start);
    if (m_spec.warehouseLooks) layWarehouseLooks(start, exists(1, storeRow) ? index(1, storeRow) : -1);
    // Called for ordinary levels too: with its counts at 0 and its flags off it changes nothing.
    laySoak(start);
}

// Lays a short branch beside the wood mill and gives the bunker three tasks on it and the
// warehouse. With 16 points the mill is 5, the road goes to 4 and the enemy fence place lies
// between 4 and 6. It must run after the bunker is built.
void cGrid::layEnemyTasks(int _mill, int _store, int _bunker) {
    const int millRow = _mill % m_rows;
    const int sideRow = millRow > 0 ? millRow - 1 : millRow + 1;
    const auto bunker =
        std::find_if(m_buildings.begin(), m_buildings.end(), [](const sBuilding& _b) { return _b.type == kBunker; });
    // Everything is tested before the first change. The bunker's point serves only to show that
    // there is one; the tasks go to the building found in the list.
    if (_bunker < 0 || _store < 0 || bunker == m_buildings.end() || !exists(kRoadChain, sideRow) ||
        !exists(kRoadChain + 1, sideRow))
        throw std::logic_error("level generator: the level has no room for the bunker's tasks");
    const int side = index(kRoadChain, sideRow);
    const int fenceEnd = index(kRoadChain + 1, sideRow);
    // A further mill may have been drawn onto one of these points, so some seeds are refused here.
    if (occupied(side) || occupied(fenceEnd) || m_enemyWay.count(side) || m_enemyWay.count(fenceEnd))
        throw std::logic_error("level generator: the points of the bunker's tasks are taken");
    setType(_mill, side, kPlayerRoad);
    setType(side, fenceEnd, kEnemyFencePlace);
    m_sideBranch.insert(side);
    m_sideBranch.insert(fenceEnd);
    // The last line must stay exactly as laySoak spells its closing line, since laySoak cuts by
    // that length to add tasks before it.
    bunker->children = "<Tasks>\n" + task("destroy_road", kDestroyRoad, 0, _mill, side, 20) +
        task("steal", kSteal, 3, -1, _store, 40) + task("build_fence", kBuildFence, 0, side, fenceEnd, 60) +
        "                </Tasks>";
}

// Stocks the warehouse at the road and adds three more: an unbuilt one beside the start point, a
// built one past the wood mill and one of level 2 near the far end. With 16 points these are 0, 7
// and 13. The row is worked out by the rule of layBuildings, so the two must agree.
void cGrid::layWarehouseLooks(int _start, int _store) {
    const int startRow = _start % m_rows;
    const int storeRow = startRow > 0 ? startRow - 1 : startRow + 1;
    const auto store = std::find_if(m_buildings.begin(), m_buildings.end(),
        [&](const sBuilding& _b) { return _b.type == kWarehouse && _b.point == _store; });
    if (_store < 0 || store == m_buildings.end() || !exists(0, storeRow) || !exists(kRoadChain + 1, startRow) ||
        !exists(m_columns - 2, startRow))
        throw std::logic_error("level generator: the level has no room for the warehouses");
    const int unbuilt = index(0, storeRow);
    const int away = index(kRoadChain + 1, startRow);
    const int far = index(m_columns - 2, startRow);
    // The sets are asked one by one because a point on an enemy road or in a fence column is not
    // in m_used.
    for (const int p : {unbuilt, away, far})
        if (occupied(p) || m_enemyWay.count(p) || m_fenceColumns.count(p / m_rows) || m_sideBranch.count(p))
            throw std::logic_error("level generator: the points of the warehouses are taken");
    // Must come before the builds below, since they may move the buildings and leave the iterator
    // pointing nowhere.
    store->attributes += " Food=\"10\" Wood=\"15\" Stone=\"10\"";
    // Both roads run along a column, between neighbours that layArcs joined.
    setType(index(1, startRow), _store, kPlayerRoad);
    setType(_start, unbuilt, kPlayerRoad);
    // A building's point offers no idol or catapult place.
    for (const int p : {unbuilt, away, far}) m_points[static_cast<std::size_t>(p)].opt = 0;
    build(kWarehouse, unbuilt, " Level=\"0\"");
    build(kWarehouse, away, " Level=\"1\"");
    build(kWarehouse, far, " Level=\"2\" MinLevel=\"1\"");
}

// Adds a stone mill in the middle of the start point's road and an iron mill off the roads, three
// columns from the far end. With 16 points these are 3 and 11.
void cGrid::layMillLooks(int _start) {
    const int startRow = _start % m_rows;
    if (kRoadChain != 2 || !exists(kRoadChain, startRow) || !exists(m_columns - 3, startRow))
        throw std::logic_error("level generator: the level has no room for the mills");
    const int onRoad = index(1, startRow);
    const int away = index(m_columns - 3, startRow);
    for (const int p : {onRoad, away})
        if (occupied(p) || m_enemyWay.count(p) || m_fenceColumns.count(p / m_rows) || m_sideBranch.count(p))
            throw std::logic_error("level generator: the points of the mills are taken");
    // A building's point offers no idol or catapult place.
    for (const int p : {onRoad, away}) m_points[static_cast<std::size_t>(p)].opt = 0;
    build(kStoneMill, onRoad, " Level=\"2\"");
    build(kIronMill, away, " Level=\"1\"");
}

// Writes one task as a line with its indent and line break, so that tasks can be strung together.
// A source of -1 is passed for goals that have a single target. The id is written without escaping
// and must be plain text.
std::string cGrid::task(const char* _id, int _goal, int _parameter, int _src, int _dst, int _start) {
    return std::string("                    <Task id=\"") + _id + "\" goal_type=\"" + std::to_string(_goal) +
        "\" task_parameter=\"" + std::to_string(_parameter) + "\" goal_src=\"" + std::to_string(_src) +
        "\" goal_dst=\"" + std::to_string(_dst) + "\" start_time=\"" + std::to_string(_start) +
        "\" delay=\"0\" repeat=\"0\"/>\n";
}

// Stricter than the list in layBuildings, as by now the side branch and the options are set too.
// The points come in rising order, which the draws from the list depend on.
std::vector<int> cGrid::freePoints() const {
    std::vector<int> out;
    for (int i = 0; i < m_count; ++i)
        if (!occupied(i) && !m_enemyWay.count(i) && !m_fenceColumns.count(i / m_rows) && !m_sideBranch.count(i) &&
            m_points[static_cast<std::size_t>(i)].opt == 0)
            out.push_back(i);
    return out;
}

// Walks the arcs in both directions with a list of points still to visit. The caller compares the
// result with m_count: equal means that nothing is cut off.
int cGrid::reachedFrom(int _from) const {
    std::vector<std::vector<int>> next(static_cast<std::size_t>(m_count));
    for (const sArc& a : m_arcs) {
        // Built fences and bridge places bar the way; roads of both kinds and open land do not.
        if (a.type == kPlayerFence || a.type == kEnemyFence || a.type == kPlayerBridgePlace ||
            a.type == kEnemyBridgePlace)
            continue;
        next[static_cast<std::size_t>(a.p1)].push_back(a.p2);
        next[static_cast<std::size_t>(a.p2)].push_back(a.p1);
    }
    std::vector<char> seen(static_cast<std::size_t>(m_count), 0);
    std::vector<int> todo{_from};
    // Points are marked when they enter the list, not when they leave it, so none is counted
    // twice.
    seen[static_cast<std::size_t>(_from)] = 1;
    int count = 1;
    while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        for (const int q : next[static_cast<std::size_t>(p)])
            if (!seen[static_cast<std::size_t>(q)]) {
                seen[static_cast<std::size_t>(q)] = 1;
                ++count;
                todo.push_back(q);
            }
    }
    return count;
}

// The soak's additions, drawn from their own sequence after everything else is laid, so a level
// without them keeps every byte. Arcs change type only (none is added), so the trees stand where
// they stood.
void cGrid::laySoak(int _start) {
    // The sequence starts from the level's own seed, changed by a fixed number, and m_random is
    // left alone.
    cRandom random(m_spec.seed ^ 0x50A4B0DEull);
    // Takes the point out of the list as it draws it. The list must not be empty.
    const auto drawFrom = [&](std::vector<int>& _from) {
        const auto at = static_cast<std::size_t>(random.between(0, static_cast<int>(_from.size()) - 1));
        const int point = _from[at];
        _from.erase(_from.begin() + static_cast<std::ptrdiff_t>(at));
        return point;
    };
    // One list serves the warehouses, the shop and a late idol place, so they cannot fall on the
    // same point.
    std::vector<int> free = freePoints();
    // Starts with the warehouses already standing; the steal task may pick an old or a new one.
    std::vector<int> warehouses;
    for (const sBuilding& b : m_buildings)
        if (b.type == kWarehouse) warehouses.push_back(b.point);
    // The extra warehouses are stocked, so the player's orders are covered from the start.
    for (int w = 0; w < m_spec.warehouses && !free.empty(); ++w) {
        // When the free points run out fewer warehouses are built, without an error.
        warehouses.push_back(drawFrom(free));
        std::string stock = " Level=\"1\"";
        // The five stocks are drawn in the order listed, after the point; changing the order
        // changes the level.
        for (const auto& [key, low, high] : {std::make_tuple("Money", 400, 600), std::make_tuple("Food", 30, 60),
                 std::make_tuple("Wood", 40, 80), std::make_tuple("Stone", 40, 80), std::make_tuple("Iron", 10, 30)})
            stock += std::string(" ") + key + "=\"" + std::to_string(random.between(low, high)) + "\"";
        build(kWarehouse, warehouses.back(), stock);
    }
    // The first mills laid (the wood mill on the start point's road first) stand built.
    int built = 0;
    // Goes by the order of building, in which the road's wood mill comes before the drawn ones.
    for (sBuilding& b : m_buildings)
        if (built < m_spec.builtMills && b.type >= kIronMill && b.type <= kFoodMill) {
            b.attributes += " Level=\"1\"";
            ++built;
        }
    if (m_spec.shop && !free.empty()) build(kShop, drawFrom(free));

    // Bridge and enemy fence places on open land between points that hold no building and lie on
    // no road (so a fence never cuts a building or the start point's road off); each keeps every
    // point reachable, and no point gets more than two enemy fence arcs.
    std::set<int> kept(m_used.begin(), m_used.end());
    kept.insert(m_sideBranch.begin(), m_sideBranch.end());
    for (const sArc& a : m_arcs)
        if (a.type == kPlayerRoad || a.type == kEnemyRoad) {
            kept.insert(a.p1);
            kept.insert(a.p2);
        }
    std::vector<std::size_t> open;
    for (std::size_t a = 0; a < m_arcs.size(); ++a)
        if (m_arcs[a].type == kOpenLand && !kept.count(m_arcs[a].p1) && !kept.count(m_arcs[a].p2)) open.push_back(a);
    // Enemy fence places laid by layEnemyTasks count towards the limit of two as well.
    std::map<int, int> enemyFences;
    for (const sArc& a : m_arcs)
        if (a.type == kEnemyFence || a.type == kEnemyFencePlace) {
            ++enemyFences[a.p1];
            ++enemyFences[a.p2];
        }
    std::vector<std::pair<int, int>> fencePlaces;
    // Draws open arcs until enough are set or none are left, so a crowded level may get fewer
    // places than asked for.
    const auto place = [&](int _count, int _type) {
        for (int made = 0; made < _count && !open.empty();) {
            const auto at = static_cast<std::size_t>(random.between(0, static_cast<int>(open.size()) - 1));
            // The reference stays good because m_arcs does not grow here; the erase below touches
            // only the list of indices.
            sArc& arc = m_arcs[open[at]];
            // Taken off the list whether it is used or not, which ends the loop and keeps the
            // later fence places off the bridge places.
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));
            if (_type == kEnemyFencePlace && (enemyFences[arc.p1] >= 2 || enemyFences[arc.p2] >= 2)) continue;
            arc.type = _type;
            // The type is set first, so that reachedFrom sees the level as it would be. A bridge
            // place on some point's only way lowers the count, and the arc goes back to open land.
            if (reachedFrom(_start) != m_count) {
                arc.type = kOpenLand;
                continue;
            }
            if (_type == kEnemyFencePlace) {
                ++enemyFences[arc.p1];
                ++enemyFences[arc.p2];
                fencePlaces.emplace_back(arc.p1, arc.p2);
            }
            ++made;
        }
    };
    // Both calls share the open list and the draws, so swapping them gives other levels.
    place(m_spec.bridgePlaces, kPlayerBridgePlace);
    place(m_spec.enemyFencePlaces, kEnemyFencePlace);
    if (!m_spec.everyEnemyTask) return;

    // One task of every goal type, their start times spread over the first two minutes.
    const auto bunker =
        std::find_if(m_buildings.begin(), m_buildings.end(), [](const sBuilding& _b) { return _b.type == kBunker; });
    std::vector<int> targets; // buildings a bomb may be planted at: the mills and the warehouses
    for (const sBuilding& b : m_buildings)
        if (b.type == kWarehouse || (b.type >= kIronMill && b.type <= kFoodMill)) targets.push_back(b.point);
    std::vector<int> idols;
    for (int i = 0; i < m_count; ++i)
        if (m_points[static_cast<std::size_t>(i)].opt & kIdolOption) idols.push_back(i);
    // The remaining free points have no option, so setting this one overwrites nothing.
    if (idols.empty() && !free.empty()) {
        idols.push_back(drawFrom(free));
        m_points[static_cast<std::size_t>(idols.back())].opt = kIdolOption;
    }
    // The targets need no test of their own: the listed warehouses are all among them.
    if (bunker == m_buildings.end() || fencePlaces.empty() || idols.empty() || warehouses.empty())
        throw std::logic_error("level generator: the level has no room for a bunker task of every goal type");
    const int startRow = _start % m_rows;
    // The last arc of the road chain, the one that ends at the wood mill.
    const std::pair<int, int> road{index(kRoadChain - 1, startRow), index(kRoadChain, startRow)};
    const std::pair<int, int> fence =
        fencePlaces[static_cast<std::size_t>(random.between(0, static_cast<int>(fencePlaces.size()) - 1))];
    const int target = targets[static_cast<std::size_t>(random.between(0, static_cast<int>(targets.size()) - 1))];
    const int store = warehouses[static_cast<std::size_t>(random.between(0, static_cast<int>(warehouses.size()) - 1))];
    const int idol = idols[static_cast<std::size_t>(random.between(0, static_cast<int>(idols.size()) - 1))];
    // Drawn one statement at a time: the order of a call's arguments is the compiler's.
    const int stolen = random.between(2, 8);
    // The places are the goal types 0 to 4, the same numbers that the first value of each tuple
    // below carries.
    int starts[5] = {};
    for (const auto& [k, low, high] : {std::make_tuple(0, 20, 60), std::make_tuple(1, 40, 120),
             std::make_tuple(2, 20, 90), std::make_tuple(3, 30, 90), std::make_tuple(4, 40, 120)})
        starts[k] = random.between(low, high);
    const std::string tasks = task("raid_road", kDestroyRoad, 0, road.first, road.second, starts[0]) +
        task("raid_building", kDestroyBuilding, 0, -1, target, starts[1]) +
        task("raid_store", kSteal, stolen, -1, store, starts[2]) +
        task("raid_fence", kBuildFence, 0, fence.first, fence.second, starts[3]) +
        task("raid_idol", kPray, 0, -1, idol, starts[4]);
    const std::string end = "                </Tasks>";
    // Tasks from layEnemyTasks are kept: the new ones go in just before their closing line, which
    // must match the end string character for character.
    if (bunker->children.empty())
        bunker->children = "<Tasks>\n" + tasks + end;
    else
        bunker->children.insert(bunker->children.size() - end.size(), tasks);
}

// Positions are the middles of the tiles. A row of water goes on while a tile's left edge lies
// inside the level: at a width of 1720 that makes five, with middles from 200 to 1800.
void cGrid::layBackground(std::ostringstream& _out) const {
    for (int y = kWaterHeight / 2; y - kWaterHeight / 2 < m_height; y += kWaterHeight)
        for (int x = kWaterWidth / 2; x - kWaterWidth / 2 < m_width; x += kWaterWidth)
            _out << "            <DeepWater Type=\"2\" position=\"" << x << ',' << y << "\"/>\n";
    // Bands of land tiles over the rows, each band a row of tiles from end to end.
    const int top = rowY(0) - 50, bottom = rowY(m_rows - 1) + 50;
    // Rounded up, with the middles spread evenly over the height. Ten rows span 110 to 1110, which
    // gives 4 bands at 235, 485, 735 and 985; two rows give one band at 400.
    const int bands = std::max(1, (bottom - top + kTileBand - 1) / kTileBand);
    // Rounded up as well, so the last tile may stand out past the level's end: 9 tiles cover 1800
    // of a width of 1720.
    const int tiles = (m_width + kTileWidth - 1) / kTileWidth;
    // A generator made anew in this call, so writing the text twice gives the same tiles.
    cRandom looks(m_spec.seed ^ 0x5EEDull);
    for (int b = 0; b < bands; ++b) {
        const int y = top + (bottom - top) * (2 * b + 1) / (2 * bands);
        for (int t = 0; t < tiles; ++t) {
            // The end tiles draw no number; only those between them use up the sequence.
            const char* name = t == 0 ? "land_end_left.png"
                : t == tiles - 1      ? "land_end_right.png"
                : looks.oneIn(2)      ? "land_a.png"
                                      : "land_b.png";
            _out << "            <Land Type=\"0\" position=\"" << kTileWidth / 2 + t * kTileWidth << ',' << y
                 << "\" Picture=\"" << kLandDir << name << "\"/>\n";
        }
    }
}

// Changes nothing in the grid, so it can be called again with the same result. Points must be
// written in the order of m_points, because arcs, buildings and tasks refer to them by their place
// in the list.
std::string cGrid::text() const {
    std::ostringstream out;
    out << "    <!-- Level " << m_spec.id << ": made by the level generator from seed " << m_spec.seed << ", "
        << m_count << " points. -->\n";
    out << "    <Level Size=\"" << m_width << ',' << m_height << "\">\n";
    out << "        <Points>\n";
    for (const sPoint& p : m_points) {
        out << "            <Point Pos=\"" << p.x << ',' << p.y << '"';
        if (p.opt) out << " Opt=\"" << p.opt << '"';
        out << "/>\n";
    }
    out << "        </Points>\n        <Arcs>\n";
    for (const sArc& a : m_arcs) {
        out << "            <Arc p1=\"" << a.p1 << "\" p2=\"" << a.p2 << "\" Type=\"" << a.type << '"';
        // Only the places where the player builds carry a price.
        if (a.type == kPlayerFencePlace) out << " Wood=\"4\" Stone=\"2\"";
        if (a.type == kPlayerBridgePlace) out << " Wood=\"6\" Stone=\"4\"";
        out << "/>\n";
    }
    out << "        </Arcs>\n        <Buildings>\n";
    for (const sBuilding& b : m_buildings) {
        // The position is read from the point now, so a building stands exactly on it.
        const sPoint& p = m_points[static_cast<std::size_t>(b.point)];
        out << "            <" << b.tag << " Type=\"" << b.type << "\" Position=\"" << p.x << ',' << p.y << '"'
            << b.attributes << ">\n";
        out << "                <Points>\n                    <Point index=\"" << b.point
            << "\"/>\n                </Points>\n";
        if (!b.children.empty()) out << "                " << b.children << '\n';
        out << "            </" << b.tag << ">\n";
    }
    out << "        </Buildings>\n        <BackGround>\n";
    layBackground(out);
    // Trees below the middle of some arcs between two columns.
    cRandom trees(m_spec.seed ^ 0x7EEull);
    // One tree for eight points, at least one. The same arc can be drawn twice, which puts two
    // trees in one spot.
    const int count = std::max(1, m_count / 8);
    for (int t = 0; t < count; ++t) {
        // The draw ranges over the number of arcs, so a new arc would move the trees of existing
        // seeds.
        const sArc& a = m_arcs[static_cast<std::size_t>(trees.between(0, static_cast<int>(m_arcs.size()) - 1))];
        const sPoint& p = m_points[static_cast<std::size_t>(a.p1)];
        const sPoint& q = m_points[static_cast<std::size_t>(a.p2)];
        out << "            <Tree Type=\"3\" Visible=\"1\" Enable=\"1\" Picture=\"Textures/Level/Background/tree.png\" "
               "position=\""
            << (p.x + q.x) / 2 << ',' << (p.y + q.y) / 2 + 40
            << "\" size=\"64,96\" anim_columns=\"2\" frames_count=\"2\" anim_length=\"1\" PlayAnimation=\"1\"/>\n";
    }
    out << "        </BackGround>\n    </Level>\n";
    return out.str();
}

constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Joins the head, the text of the first levels as it is, and the generated ones under one root.
// The given text must end with a line break; an empty one also picks the shorter comment at the
// top.
std::string documentOf(const std::string& _first_levels, const std::vector<sLevelSpec>& _levels, const char* _root) {
    std::string out = kHead;
    out += _first_levels.empty()
        ? "<!-- Levels of the level generator, each named with its seed. -->\n"
        : "<!-- Every level of the game, in level order, written by the build: level 0 as it is written by\n"
          "     hand in the data set's level file, then the levels of the level generator, each named with\n"
          "     its seed. -->\n";
    out += std::string("<") + _root + ">\n" + _first_levels;
    for (const sLevelSpec& spec : _levels) out += generateLevel(spec);
    out += std::string("</") + _root + ">\n";
    return out;
}

// The "index"-th element child of a node, or none.
pugi::xml_node elementChild(pugi::xml_node _node, int _index) {
    // The count goes up for elements only, because the type is tested first; comments and text
    // between levels do not shift the index. An index out of range gives an empty node, which
    // tests as false.
    int i = 0;
    for (pugi::xml_node child : _node.children())
        if (child.type() == pugi::node_element && i++ == _index) return child;
    return {};
}

} // namespace

// A level's id is also its place in the finished document, where the hand-made level takes place
// 0. The previous and next levels link them in a chain from 0 to 4, with -1 after the last.
const std::vector<sLevelSpec>& shippedLevels() {
    static const std::vector<sLevelSpec> levels{
        {1, 16, 1001, 0, 2, true, -1, true, true, true},
        {2, 20, 2002, 1, 3, true},
        {3, 24, 3003, 2, 4, true},
        {4, 28, 4004, 3, -1, true},
    };
    return levels;
}

// The level stands alone in its file, so its id is 0 and no level comes before or after it. 300
// points give 5 more warehouses, 3 bridge places and 6 enemy fence places. Fields not set here
// keep the defaults of the struct.
sLevelSpec soakLevel(int _points, std::uint64_t _seed) {
    sLevelSpec spec;
    spec.id = 0;
    spec.points = _points;
    spec.seed = _seed;
    spec.prevLevel = -1;
    spec.nextLevel = -1;
    // The lower bounds keep a small level supplied: with 80 points the divisions alone would give
    // 1, 1 and 1.
    spec.warehouses = std::max(2, _points / 60);
    spec.shop = true;
    spec.bridgePlaces = std::max(1, _points / 80);
    spec.enemyFencePlaces = std::max(2, _points / 50);
    spec.everyEnemyTask = true;
    spec.builtMills = 1;
    return spec;
}

// The constructor does the whole layout and throws std::logic_error if the additions asked for do
// not fit.
std::string generateLevel(const sLevelSpec& _spec) { return cGrid(_spec).text(); }

// Parses the hand-made file only to find where level 0 begins and ends, then cuts those bytes from
// the original text, so its layout and comments survive. The root's name is taken over too.
std::string writeLevelMap(const std::string& _hand_made, const std::vector<sLevelSpec>& _levels) {
    pugi::xml_document doc;
    // Comments are dropped by default; without the extra flag the walk back from the first level
    // would find none to keep.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(_hand_made.data(), _hand_made.size(), pugi::parse_default | pugi::parse_comments);
    if (!parsed)
        throw std::runtime_error(std::string("the hand-made level file does not parse: ") + parsed.description());
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node first = elementChild(root, 0);
    if (!first) throw std::runtime_error("the hand-made level file has no level");
    // Level 0 is copied as written, with the comments just before it: from the line where they
    // begin to the line of the next element (or of the root's end).
    pugi::xml_node from = first;
    while (from.previous_sibling() && from.previous_sibling().type() == pugi::node_comment)
        from = from.previous_sibling();
    // Comments between level 0 and the next element are passed over, and so stay with the copied
    // text.
    pugi::xml_node after = first.next_sibling();
    while (after && after.type() != pugi::node_element) after = after.next_sibling();
    // Goes back from an offset to just after the line break before it. A negative offset, meaning
    // unknown, is taken as 0 so that the index stays valid.
    const auto lineStart = [&](std::ptrdiff_t _at) {
        std::size_t at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(_at, 0));
        while (at > 0 && _hand_made[at - 1] != '\n') --at;
        return at;
    };
    const std::size_t begin = lineStart(from.offset_debug());
    // If no element follows, the last closing tag in the text is the root's. A level that shares
    // its line with that tag leaves nothing to cut, and the test below throws.
    const std::size_t end =
        after ? lineStart(after.offset_debug()) : lineStart(static_cast<std::ptrdiff_t>(_hand_made.rfind("</")));
    if (from.offset_debug() < 0 || end <= begin)
        throw std::runtime_error("the hand-made level file's first level cannot be found");
    // The end is the start of a line, so the cut text ends with the line break that documentOf
    // needs.
    const std::string level0 = _hand_made.substr(begin, end - begin);
    return documentOf(level0, _levels, root.name());
}

std::string writeLevelMap(const std::vector<sLevelSpec>& _levels) { return documentOf({}, _levels, "LevelMap"); }

// Collects the faults of one level and returns an empty list when there are none. It reads the
// finished text, not the grid, so the hand-made level is checked like the generated ones. A
// document that does not parse or a missing level returns at once with that one fault.
std::vector<std::string> levelFaults(const std::string& _document, int _level) {
    std::vector<std::string> faults;
    const std::string where = "LevelMap.lvl, level " + std::to_string(_level);
    pugi::xml_document doc;
    if (!doc.load_buffer(_document.data(), _document.size())) return {"LevelMap.lvl does not parse"};
    const pugi::xml_node level = _level < 0 ? pugi::xml_node() : elementChild(doc.document_element(), _level);
    if (!level) return {"LevelMap.lvl has no level " + std::to_string(_level)};

    // Only elements count, so the numbering matches the indices that arcs and buildings use.
    int count = 0;
    for (pugi::xml_node p : level.child("Points").children())
        if (p.type() == pugi::node_element) ++count;
    const auto inList = [count](int _i) { return _i >= 0 && _i < count; };

    // The arcs as the level keeps them: the later one between a pair wins.
    std::map<std::pair<int, int>, int> types;
    int arc = 0;
    for (pugi::xml_node a : level.child("Arcs").children()) {
        if (a.type() != pugi::node_element) continue;
        // A missing p1 or p2 reads as 0, the first point.
        const int p1 = a.attribute("p1").as_int(0), p2 = a.attribute("p2").as_int(0);
        if (!inList(p1) || !inList(p2))
            faults.push_back("Wrong arc index: " + where + ", arc " + std::to_string(arc) + " (" + std::to_string(p1) +
                ", " + std::to_string(p2) + ")");
        else
            types[std::minmax(p1, p2)] = a.attribute("Type").as_int(0);
        // Counts wrong arcs as well, so the number in a message is the arc's place in the list.
        ++arc;
    }
    std::vector<int> playerFences(static_cast<std::size_t>(count)), enemyFences(static_cast<std::size_t>(count));
    std::set<int> shipRoutes;
    for (const auto& [pair, type] : types)
        for (const int p : {pair.first, pair.second}) {
            // Built fences and fence places count together, and a pair listed several times counts
            // once, by its last type.
            if (type == 3 || type == 5) ++playerFences[static_cast<std::size_t>(p)];
            if (type == 4 || type == 6) ++enemyFences[static_cast<std::size_t>(p)];
            // One arc of type 9 is enough to mark both of its points, whatever other arcs they
            // have.
            if (type == 9) shipRoutes.insert(p);
        }
    for (int p = 0; p < count; ++p)
        if (playerFences[static_cast<std::size_t>(p)] > 2 || enemyFences[static_cast<std::size_t>(p)] > 2)
            faults.push_back("error in level design: there are more then two fence arcs in way point: " + where +
                ", point " + std::to_string(p));

    bool start = false;
    int building = 0;
    for (pugi::xml_node b : level.child("Buildings").children()) {
        if (b.type() != pugi::node_element) continue;
        // The number goes up here, before the checks that may skip the rest, so later buildings
        // keep their right place in the messages.
        const std::string name = where + ", building " + std::to_string(building++) + " (" + b.name() + ")";
        // A missing type reads as -1 and is reported as no building.
        const int type = b.attribute("Type").as_int(-1);
        if (type < 5 || type > 17) faults.push_back(name + ": type " + std::to_string(type) + " is no building");
        if (type == 8) start = true;
        const pugi::xml_node points = b.child("Points");
        if (!points) {
            faults.push_back(name + ": no \"Points\"");
            continue;
        }
        bool landed = false;
        for (pugi::xml_node p : points.children()) {
            if (p.type() != pugi::node_element) continue;
            const pugi::xml_attribute index = p.attribute("index");
            if (!index || !inList(index.as_int(-1))) {
                faults.push_back(name + ": a point without an \"index\" in the point list");
                continue;
            }
            if (!shipRoutes.count(index.as_int())) landed = true;
        }
        // Wrong indices do not count as landed, so a building with only such points gets this
        // fault as well.
        if (!landed) faults.push_back(name + ": no point without a ship route");
        if (type == kBridge) {
            // Without an "Upgrades" element the loop finds no children and the count stays 0,
            // which is reported too.
            int records = 0;
            for (pugi::xml_node u : b.child("Upgrades").children())
                if (u.type() == pugi::node_element) ++records;
            if (records < 3)
                faults.push_back(name + ": the bridge has " + std::to_string(records) +
                    " \"Upgrades\" records, fewer than its two loading steps and the loaded caravan's");
        }
    }
    if (!start) faults.push_back(where + ": no start point");
    return faults;
}

} // namespace Levels
