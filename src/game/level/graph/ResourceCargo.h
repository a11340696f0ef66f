// sResourceCargo: the one record for an amount of the five resources (prices, carried goods,
// stocks, deliveries, arc prices), with its XML form, its 20-byte binary block and its operators.
#pragma once

#include "engine/core/Arch.h"
#include "engine/core/iXML.h"

struct sResourceCargo {
    // The resource type ids, which index the amounts.
    enum : Int { MONEY = 0, FOOD = 1, WOOD = 2, STONE = 3, IRON = 4, COUNT = 5 };

    Int amounts[COUNT] = {0, 0, 0, 0, 0};

    constexpr sResourceCargo() = default;
    constexpr sResourceCargo(Int money, Int food, Int wood, Int stone, Int iron) : amounts {money, food, wood, stone, iron} {}

    Int& operator[](Int type) { return amounts[type]; }
    Int operator[](Int type) const { return amounts[type]; }

    // Reads "Money", "Stone", "Wood", "Iron" and "Food" in this order; each amount is 0 before its
    // attribute is read, so an absent, empty or unreadable attribute gives 0.
    void loadXML(Engine::iXML* xml);

    // Food, wood, stone and iron, and money too when asked (32-bit wrap-around).
    Int getSum(Bool withMoney) const;

    // Some amount is smaller than the other's (signed): this record does not cover the other.
    // Not an ordering: each of two records can be smaller than the other.
    Bool operator<(const sResourceCargo& other) const;
    // Every amount is at least the other's, the exact negation of <: the affordability test.
    Bool operator>=(const sResourceCargo& other) const { return !(*this < other); }
    // Every amount times the factor, wrapping around in 32 bits.
    sResourceCargo operator*(Int factor) const;

    constexpr bool operator==(const sResourceCargo&) const = default;
};

// One block of 20 bytes: the five amounts in index order, each a little-endian Int.
Engine::iArch& operator<<(Engine::iArch& ar, sResourceCargo& cargo);
