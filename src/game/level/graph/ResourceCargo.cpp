// The resource record's XML form, binary block and operators.
#include "game/level/graph/ResourceCargo.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"

namespace {

// Attribute names in reading order, with the amount each fills.
struct sAttribute {
    const char16_t* name;
    Int type;
};
// The order here is the reading order, not the index order: "Stone" comes second but fills
// amounts[3].
constexpr sAttribute kAttributes[] = {
    {u"Money", sResourceCargo::MONEY}, {u"Stone", sResourceCargo::STONE}, {u"Wood", sResourceCargo::WOOD},
    {u"Iron", sResourceCargo::IRON},   {u"Food", sResourceCargo::FOOD},
};

// Two's-complement wrap-around without signed overflow.
Int wrap(UInt value) { return static_cast<Int>(value); }

} // namespace

void sResourceCargo::loadXML(Engine::iXML* xml) {
    Engine::guard("void sResourceCargo::loadXML(iXML* xml)", [&] {
        for (const sAttribute& attribute : kAttributes) {
            amounts[attribute.type] = 0;
            Engine::fromString(amounts[attribute.type], (*xml)[attribute.name]);
        }
    });
}

Int sResourceCargo::getSum(Bool withMoney) const {
    // The sum is unsigned so that overflow wraps. The loop starts at FOOD, which leaves money to
    // this line: {100, 2, 3, 4, 5} gives 14 without money and 114 with it.
    UInt sum = withMoney ? static_cast<UInt>(amounts[MONEY]) : 0u;
    for (Int type = FOOD; type < COUNT; ++type) sum += static_cast<UInt>(amounts[type]);
    return wrap(sum);
}

Bool sResourceCargo::operator<(const sResourceCargo& other) const {
    for (Int type = 0; type < COUNT; ++type) {
        // One smaller amount is enough. {10, 0, 0, 0, 0} and {0, 5, 0, 0, 0} are each < the other,
        // so this operator cannot sort records or key a map.
        if (amounts[type] < other.amounts[type]) return true;
    }
    return false;
}

sResourceCargo sResourceCargo::operator*(Int factor) const {
    sResourceCargo product;
    for (Int type = 0; type < COUNT; ++type) {
        // Unsigned multiplication keeps the low 32 bits, which are also right for negative values:
        // -3 times 2 gives -6.
        product.amounts[type] = wrap(static_cast<UInt>(amounts[type]) * static_cast<UInt>(factor));
    }
    return product;
}

Engine::iArch& operator<<(Engine::iArch& ar, sResourceCargo& cargo) {
    // The point record's reader also counts on 20 bytes per price, so another resource would
    // change that format too.
    static_assert(sizeof(cargo.amounts) == 20, "the resource block is 20 bytes");
    Engine::guard("iArch::<<sResourceCargo", [&] { ar.transfer(cargo.amounts, sizeof(cargo.amounts)); });
    return ar;
}
