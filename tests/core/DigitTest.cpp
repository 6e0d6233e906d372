/*
 * Exercises a fraction z/n that can carry named constants and a powered variable on each side:
 * building, evaluating, inverting, comparing and copying it. The tests write the public fields
 * directly and then call the method under test, so none depends on another having run. Two
 * readings of the number are kept apart: value() is compared as a double, while preciseValue() and
 * exactComplement() are compared with long double literals. The table-driven tests print the row's
 * name on failure.
 */
#include "core/Digit.h"

#include "core/Fraction.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <optional>

namespace quarvel {
namespace {

// Namespace scope gives both constants static storage, so the captureless lambdas further down can
// use them and still convert to plain function pointers.
const NaturalConstant pi = NaturalConstant::pi();
const NaturalConstant e = NaturalConstant::e();

TEST(NaturalConstant, KnowsPiAndE) {
    EXPECT_EQ(pi.key, "π");
    EXPECT_EQ(pi.latex, "\\pi");
    // Sixteen significant digits are enough here to pick out a single double, so exact comparison
    // is right.
    EXPECT_EQ(pi.value, 3.141592653589793);
    EXPECT_EQ(e.key, "e");
    EXPECT_EQ(e.latex, "e");
    EXPECT_EQ(e.value, 2.718281828459045);
    EXPECT_NE(pi, e);
    EXPECT_EQ(pi, NaturalConstant::pi());
}

TEST(Digit, NewDigitHasNoConstantsVariablesOrPowers) {
    const auto empty = Digit::make();
    EXPECT_FALSE(empty->z);
    EXPECT_EQ(empty->n, 1.0);
    // Tests for a missing value, not for zero: without a numerator value() must come back empty
    // even though n is already 1.
    EXPECT_FALSE(empty->value());

    const Digit d(3.0, 4.0);
    EXPECT_EQ(d.z, 3.0);
    EXPECT_EQ(d.n, 4.0);
    EXPECT_TRUE(d.zConstants.empty() && d.nConstants.empty());
    EXPECT_EQ(d.zVariable, "");
    EXPECT_EQ(d.nVariable, "");
    EXPECT_EQ(d.powerOfZVariable, 0.0);
    EXPECT_EQ(d.powerOfNVariable, 0.0);
}

// One row of the table. An empty z stands for a missing numerator, and an empty expected says that
// value() must then return nothing.
struct ValueCase {
    const char* name;
    std::optional<double> z;
    double n;
    std::vector<NaturalConstant> zConstants;
    std::vector<NaturalConstant> nConstants;
    const char* zVariable;
    std::optional<double> expected;
};

TEST(Digit, ValueMultipliesNumeratorConstantsAndDividesByDenominatorConstants) {
    const std::vector<ValueCase> cases = {
        {"3/4", 3, 4, {}, {}, "", 0.75},
        {"3pi/4", 3, 4, {pi}, {}, "", 0.75 * pi.value},
        {"3pi x/4 ignores x", 3, 4, {pi}, {}, "x", 0.75 * pi.value},
        {"1/(2pi)", 1, 2, {}, {pi}, "", 0.5 / pi.value},
        {"pi e", 1, 1, {pi, e}, {}, "", pi.value * e.value},
        {"-6/3", -6, 3, {}, {}, "", -2.0},
        {"no numerator", std::nullopt, 1, {pi}, {}, "x", std::nullopt},
    };
    for (const auto& c : cases) {
        Digit d(c.z, c.n);
        d.zConstants = c.zConstants;
        d.nConstants = c.nConstants;
        d.zVariable = c.zVariable;
        // Reads the first character of the name: "" starts with the terminator, so the power stays
        // 0; "x" gives 1. The pointer must therefore not be null.
        d.powerOfZVariable = *c.zVariable ? 1.0 : 0.0;
        const auto actual = d.value();
        // ASSERT and not EXPECT, because both optionals are dereferenced below once actual is
        // known to hold a value.
        ASSERT_EQ(actual.has_value(), c.expected.has_value()) << c.name;
        if (actual) {
            // Allows a few units in the last place, since multiplying the constants in another
            // order may round differently.
            EXPECT_DOUBLE_EQ(*actual, *c.expected) << c.name;
        }
    }
}

// Numerator and denominator count as the decimals they were typed as, π and e to a long
// double's precision.
TEST(Digit, PreciseValueReadsTheTypedDigits) {
    struct Case {
        const char* name;
        Digit digit;
        long double expected;
    };
    Digit twoPi(2.0, 1.0);
    twoPi.zConstants = {pi};
    Digit eOverTen(1.0, 10.0);
    eOverTen.zConstants = {e};
    const std::vector<Case> cases = {
        {"0.1", Digit(0.1, 1.0), 0.1L},
        {"1/3", Digit(1.0, 3.0), 1.0L / 3},
        {"89.999", Digit(89.999, 1.0), 89.999L},
        {"2π", twoPi, 2 * std::numbers::pi_v<long double>},
        {"e/10", eOverTen, std::numbers::e_v<long double> / 10},
    };
    for (const auto& c : cases) {
        // Exact on purpose: where long double is wider than double, 0.1L differs from the double
        // 0.1, so a result computed from the double would fail. An empty optional equals no
        // number, so a missing result fails here without being dereferenced.
        EXPECT_EQ(c.digit.preciseValue(), c.expected) << c.name;
    }
    EXPECT_EQ(Digit::make()->preciseValue(), std::nullopt);
    EXPECT_TRUE(std::isinf(*Digit(3.0, 0.0).preciseValue()));
}

// 1 minus the Digit from its typed digits, not from the doubles: 1 - 0.999999999999 is 10^-12.
TEST(Digit, ExactComplementWorksOnTheTypedDigits) {
    // An empty expected marks a Digit without an exact complement: one with a constant or a
    // variable, one without a numerator, or an infinite one.
    struct Case {
        const char* name;
        Digit digit;
        std::optional<long double> expected;
    };
    Digit twoPi(2.0, 1.0);
    twoPi.zConstants = {pi};
    Digit letter(1.0, 1.0);
    letter.zVariable = "x";
    // Signs may sit on either side of the fraction: 1/-4 is -0.25, so its complement is 1.25,
    // while -1/-4 is 0.25 and gives 0.75. A Digit above 1 has a negative complement, as 1.25 gives
    // -0.25.
    const std::vector<Case> cases = {
        {"0.999999999999", Digit(0.999999999999, 1.0), 1e-12L},
        {"0.000000000001", Digit(0.000000000001, 1.0), 0.999999999999L},
        {"0.3", Digit(0.3, 1.0), 0.7L},
        {"1/3", Digit(1.0, 3.0), 2.0L / 3},
        {"3/4", Digit(3.0, 4.0), 0.25L},
        {"1.25", Digit(1.25, 1.0), -0.25L},
        {"-0.5", Digit(-0.5, 1.0), 1.5L},
        {"1/-4", Digit(1.0, -4.0), 1.25L},
        {"-1/-4", Digit(-1.0, -4.0), 0.75L},
        {"1", Digit(1.0, 1.0), 0.0L},
        {"2π", twoPi, std::nullopt},
        {"x", letter, std::nullopt},
        {"empty", Digit(std::nullopt, 1.0), std::nullopt},
        {"inf", Digit(std::numeric_limits<double>::infinity(), 1.0), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto complement = c.digit.exactComplement();
        ASSERT_EQ(complement.has_value(), c.expected.has_value()) << c.name;
        if (complement) {
            EXPECT_EQ(complement->preciseValue(), c.expected) << c.name;
        }
    }
}

TEST(Digit, ValueFollowsIeeeForAZeroDenominator) {
    EXPECT_TRUE(std::isinf(*Digit(3.0, 0.0).value()));
    // NaN is unequal even to itself, so it needs isnan. Both quotients must still be present
    // values; only a missing numerator gives an empty one.
    EXPECT_TRUE(std::isnan(*Digit(0.0, 0.0).value()));
}

TEST(Digit, InvertSwapsNumeratorAndDenominatorSides) {
    Digit d(3.0, 4.0); // 3π / (4x)
    d.zConstants = {pi};
    d.nVariable = "x";
    d.powerOfNVariable = 1.0;
    // Works in place: 3π/(4x) becomes 4x/(3π). The constants and the variable with its power must
    // change sides together with the numbers.
    ASSERT_TRUE(d.invert());
    EXPECT_EQ(d.z, 4.0);
    EXPECT_EQ(d.n, 3.0);
    EXPECT_EQ(d.zVariable, "x");
    EXPECT_EQ(d.powerOfZVariable, 1.0);
    // The side that x left must be reset as well, otherwise x would stand above and below the
    // line.
    EXPECT_EQ(d.nVariable, "");
    EXPECT_EQ(d.powerOfNVariable, 0.0);
    EXPECT_TRUE(d.zConstants.empty());
    EXPECT_EQ(d.nConstants, std::vector<NaturalConstant>{pi});
}

TEST(Digit, InvertWithoutNumeratorLeavesTheDigitAlone) {
    Digit d(std::nullopt, 5.0);
    d.zConstants = {pi};
    // Snapshot taken before the call, so that the comparison also covers the constants, which must
    // not move when invert() returns false.
    const Digit before = d;
    EXPECT_FALSE(d.invert());
    EXPECT_TRUE(d.isEqualTo(before));
}

TEST(Digit, IsEqualToComparesEveryField) {
    // Builds a new Digit on each call, so a change made for one row cannot leak into the next.
    const auto base = [] {
        Digit d(2.0, 3.0);
        d.zConstants = {pi, e};
        d.zVariable = "x";
        d.powerOfZVariable = 2.0;
        return d;
    };
    struct Case {
        const char* name;
        void (*change)(Digit&);
        bool equal;
    };
    const std::vector<Case> cases = {
        {"unchanged", [](Digit&) {}, true},
        {"z absent", [](Digit& d) { d.z.reset(); }, false},
        {"n", [](Digit& d) { d.n = 4.0; }, false},
        {"constant order",
         [](Digit& d) {
             // Same product, different order: equality is about the stored fields and not about
             // the number they give.
             d.zConstants = {e, pi};
         },
         false},
        {"constant count", [](Digit& d) { d.zConstants.push_back(pi); }, false},
        {"nConstants", [](Digit& d) { d.nConstants = {pi}; }, false},
        {"variable", [](Digit& d) { d.zVariable = "y"; }, false},
        {"power only", [](Digit& d) { d.powerOfZVariable = 3.0; }, false},
        {"nVariable", [](Digit& d) { d.nVariable = "y"; }, false},
        {"nPower", [](Digit& d) { d.powerOfNVariable = 1.0; }, false},
    };
    for (const auto& c : cases) {
        Digit changed = base();
        c.change(changed);
        // Compared in both directions, so a check that looks only at the fields or the list length
        // of one side is caught.
        EXPECT_EQ(base().isEqualTo(changed), c.equal) << c.name;
        EXPECT_EQ(changed.isEqualTo(base()), c.equal) << c.name;
    }
    EXPECT_TRUE(Digit(std::nullopt, 1.0).isEqualTo(Digit(std::nullopt, 1.0)));
}

TEST(Digit, CopyValuesMakesAnIndependentEqualCopy) {
    auto source = Digit::make(7.0, 9.0);
    source->nConstants = {e};
    source->nVariable = "y";
    source->powerOfNVariable = 0.5;
    auto target = Digit::make(1.0, 1.0);
    target->copyValues(*source);
    EXPECT_TRUE(target->isEqualTo(*source));

    // Changes the source after the copy: a target sharing the list or the strings would show π or
    // "z" here.
    source->nConstants.push_back(pi);
    source->nVariable = "z";
    source->z = 8.0;
    EXPECT_EQ(target->nConstants, std::vector<NaturalConstant>{e});
    EXPECT_EQ(target->nVariable, "y");
    EXPECT_EQ(target->z, 7.0);

    // Copying onto itself must not clear the fields before they are read.
    target->copyValues(*target);
    EXPECT_EQ(target->z, 7.0);
}

TEST(Digit, SharedHandleSeesChangesMadeThroughAnother) {
    const DigitPtr parsed = Digit::make(1.0, 2.0);
    const DigitPtr handedOut = parsed;
    // The const on a DigitPtr fixes the handle, not the Digit behind it. Both handles point to the
    // same object, so -1/2 is seen through the other one.
    parsed->z = -1.0;
    EXPECT_EQ(handedOut->value(), -0.5);
}

TEST(Fraction, StartsWithoutNumeratorOverOne) {
    const Fraction f;
    EXPECT_FALSE(f.z);
    EXPECT_EQ(f.n, 1.0);
}

} // namespace
} // namespace quarvel
