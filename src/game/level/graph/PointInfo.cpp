// The point record's arcs and its binary record.
#include "game/level/graph/PointInfo.h"

#include "engine/core/Guard.h"

#include <cmath>
#include <string>

namespace {

// Looks up and edits the arcs of one way point and moves the point through a binary archive.
// Adding or retyping an arc ends in updateArcTypes, which rebuilds the point's type mask and
// raises the version counter shared by all points. saveBin and loadBin follow the same field
// order, so a change to one needs the same change in the other and in these byte counts. loadBin
// fills a copy and replaces the point only after the entire record has been read.
constexpr unsigned long long kRecordHeadBytes = 4 + 8 + 4 + 4 + 4;   // index, Pos, Opt, reserved, arc count
constexpr unsigned long long kArcHeadBytes = 4 + 4 + 4;              // neighbour, type, length
constexpr unsigned long long kCargoBytes = 20;

// Fails unless the archive still holds the bytes a read needs (an archive without a size answers
// the largest value).
void need(Engine::iArch& ar, unsigned long long bytes, const String& what) {
    if (ar.bytesLeft() < bytes) throw String("Damaged point record: ") + what + " is cut short.";
}

} // namespace

const sArcInfo* sPointInfo::getArc(Int neighbour) const {
    // find is used and not operator[], so asking for a missing neighbour does not insert an empty
    // arc.
    const auto it = m_arcs.find(neighbour);
    return it == m_arcs.end() ? nullptr : &it->second;
}

void sPointInfo::addArc(Int neighbour, Int type, Float length, const sResourceCargo& cargo) {
    m_arcs[neighbour] = sArcInfo {type, length, cargo};
    updateArcTypes();
}

void sPointInfo::setArcType(Int neighbour, Int type) {
    const auto it = m_arcs.find(neighbour);
    if (it == m_arcs.end()) return;
    it->second.type = type;
    updateArcTypes();
}

Int sPointInfo::getArcType(Int neighbour) const {
    const sArcInfo* arc = getArc(neighbour);
    return arc ? arc->type : ARC_OPEN_LAND;
}

void sPointInfo::updateArcTypes() {
    // The version rises even when the mask stays the same, because a length or a price may have
    // changed.
    ++s_arcsVersion;
    m_arcTypes = 0;
    for (const auto& [neighbour, arc] : m_arcs) {
        // A shift outside 0 to 31 is undefined, so such types leave no bit. Arcs of types 1 and 9
        // give 2 + 512 = 514.
        if (arc.type >= 0 && arc.type < 32) m_arcTypes |= 1u << arc.type;
    }
}

void sPointInfo::saveBin(Engine::iArch& ar) {
    Engine::guard("void sPointInfo::saveBin(iArch& ar)", [&] {
        ar << index << Pos << Opt << reserved;
        Int count = static_cast<Int>(m_arcs.size());
        ar << count;
        for (auto& [neighbour, arc] : m_arcs) {
            // A negative index would become a value above 0x7FFFFFFF here, which loadBin refuses.
            UInt n = static_cast<UInt>(neighbour);
            ar << n << arc.type << arc.length;
            if (sArcInfo::carriesCargo(arc.type)) ar << arc.cargo;
        }
    });
}

void sPointInfo::loadBin(Engine::iArch& ar) {
    Engine::guard("void sPointInfo::loadBin(iArch& ar)", [&] {
        // The copy keeps the point's present arcs; arcs from the record join them or replace those
        // with the same neighbour.
        sPointInfo read = *this;
        need(ar, kRecordHeadBytes, "the point");
        Int count = 0;
        ar << read.index << read.Pos << read.Opt << read.reserved << count;
        const String which = "point " + std::to_string(read.index);
        if (count < 0) throw String("Damaged point record: ") + which + " has a negative arc count " + std::to_string(count) + ".";
        // The product is taken in 64 bits so that a huge count cannot wrap around. It is a lower
        // bound: 3 arcs need at least 36 bytes, and each price is checked when it is reached.
        if (static_cast<unsigned long long>(count) * kArcHeadBytes > ar.bytesLeft()) {
            throw String("Damaged point record: the ") + std::to_string(count) + " arcs of " + which + " exceed the " +
                  std::to_string(ar.bytesLeft()) + " bytes left.";
        }
        for (Int i = 0; i < count; ++i) {
            need(ar, kArcHeadBytes, "an arc of " + which);
            UInt neighbour = 0;
            sArcInfo arc;
            ar << neighbour << arc.type << arc.length;
            if (sArcInfo::carriesCargo(arc.type)) {
                need(ar, kCargoBytes, "the arc price of " + which);
                ar << arc.cargo;
            }
            // NaN is not less than 0, so the sign test alone would let it through.
            if (!std::isfinite(arc.length) || arc.length < 0) {
                throw String("Damaged point record: the arc from ") + which + " to point " + std::to_string(neighbour) +
                      " has the length " + std::to_string(arc.length) + ".";
            }
            if (neighbour > 0x7FFFFFFFu) {
                throw String("Damaged point record: ") + which + " has an arc to point " + std::to_string(neighbour) + ".";
            }
            read.m_arcs[static_cast<Int>(neighbour)] = arc;
        }
        // The arcs went into the map without addArc, so the mask is still the old one until this
        // call.
        read.updateArcTypes();
        *this = std::move(read);
    });
}
