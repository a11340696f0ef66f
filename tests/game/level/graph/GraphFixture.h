// A level graph over a fake host: a table per point of what stands there, a building list, men
// and counters of the host's refresh steps, with helpers that build small graphs in a line.
#pragma once

#include "game/level/graph/LevelGraph.h"

#include <cmath>
#include <initializer_list>
#include <vector>

class cFakeGraphHost : public iLevelGraphHost {
public:
    std::vector<Int> buildingTypes;   // per point, -1 for none
    std::vector<Bool> idols;          // per point
    std::vector<sGraphBuilding> buildings;
    Int menAmount = 0;
    std::vector<Int> menPoints;
    Float crossCountrySpeed = 1.0f;
    Int wayPointRefreshes = 0;
    Int buildingRefreshes = 0;
    struct sMadeWayPoint {
        Int point;
        Bool idol;
        Bool catapult;
    };
    std::vector<sMadeWayPoint> madeWayPoints;

    void resize(Int points) {
        buildingTypes.assign(static_cast<std::size_t>(points), -1);
        idols.assign(static_cast<std::size_t>(points), false);
    }
    // A building covering the points, standing on the first.
    void addBuilding(Int type, std::vector<Int> under) {
        for (const Int p : under) {
            if (p >= 0 && p < static_cast<Int>(buildingTypes.size())) buildingTypes[static_cast<std::size_t>(p)] = type;
        }
        buildings.push_back({type, std::move(under)});
    }

    Int getBuildingType(Int point) override {
        return point >= 0 && point < static_cast<Int>(buildingTypes.size()) ? buildingTypes[static_cast<std::size_t>(point)] : -1;
    }
    Bool hasIdol(Int point) override {
        return point >= 0 && point < static_cast<Int>(idols.size()) && idols[static_cast<std::size_t>(point)];
    }
    void getBuildings(std::vector<sGraphBuilding>& out) override { out = buildings; }
    Int getMenAmount() override { return menAmount; }
    void getWaitingMenPoints(std::vector<Int>& out) override { out = menPoints; }
    void updateWayPointConnections() override { ++wayPointRefreshes; }
    void updateBuildingConnections() override { ++buildingRefreshes; }
    cWayPoint* createWayPoint(Int point, Bool idol, Bool catapult) override {
        madeWayPoints.push_back({point, idol, catapult});
        // Never followed by the graph: any distinct address will do.
        return reinterpret_cast<cWayPoint*>(&m_wayPointTokens[static_cast<std::size_t>(point) % kTokens]);
    }
    Float getCrossCountrySpeed(const cMan*) override { return crossCountrySpeed; }

private:
    static constexpr std::size_t kTokens = 4096;
    alignas(8) char m_wayPointTokens[kTokens] = {};
};

struct sGraphFixture {
    cFakeGraphHost host;
    cLevelGraph graph {host};

    // n points on a row, 10 apart.
    void makePoints(Int n) {
        auto& points = graph.getPoints();
        points.assign(static_cast<std::size_t>(n), sPointInfo());
        for (Int i = 0; i < n; ++i) {
            points[static_cast<std::size_t>(i)].index = i;
            points[static_cast<std::size_t>(i)].Pos = Vector2(10.0f * static_cast<Float>(i), 0);
        }
        host.resize(n);
    }
    // An arc stored at both ends; the length defaults to the distance of the two positions.
    void arc(Int a, Int b, Int type, Float length = -1, const sResourceCargo& cargo = {}) {
        sPointInfo& pa = graph.getPoint(a);
        sPointInfo& pb = graph.getPoint(b);
        if (length < 0) length = std::hypot(pa.Pos.x - pb.Pos.x, pa.Pos.y - pb.Pos.y);
        pa.addArc(b, type, length, cargo);
        pb.addArc(a, type, length, cargo);
    }
    // One way point per point, as a level load makes them.
    void makeWayPoints() { graph.createWaypoints(); }

    std::vector<Int> playerConnected() const { return flagged(&sPointInfo::playerConnected); }
    std::vector<Int> enemyConnected() const { return flagged(&sPointInfo::enemyConnected); }

private:
    std::vector<Int> flagged(Bool sPointInfo::*flag) const {
        std::vector<Int> out;
        for (const sPointInfo& p : graph.getPoints()) {
            if (p.*flag) out.push_back(p.index);
        }
        return out;
    }
};
