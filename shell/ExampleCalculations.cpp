/*
 * Builds the sample history entry of a calculator from its key. One switch pairs each key with a
 * typeset summary, the texts of the input fields and, for some calculators, numbered selections; a
 * helper packs them into a Calculation. Summary and field texts are written out separately, so a
 * change to one has to be carried over to the other by hand. The field ids must be those the
 * calculator's screen uses. No state is kept between calls.
 */
#include "shell/ExampleCalculations.h"

#include "core/LocalizedString.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace quarvel::shell {

namespace {

using Inputs = std::initializer_list<std::pair<const char*, const char*>>;
using Modes = std::initializer_list<std::pair<const char*, std::int64_t>>;

// Packs the parts into one entry. The key goes in as its raw value under "appKey", where the
// history looks up which calculator an entry belongs to. The modes share that dictionary, so none
// of them may be named "appKey". Without modes, "appKey" is the only set-up value.
Calculation make(AppKey key, std::string summary, Inputs inputs, Modes modes = {}) {
    Calculation calculation;
    calculation.latexString = std::move(summary);
    for (const auto& [field, text] : inputs) {
        calculation.inputParameters.emplace(field, text);
    }
    calculation.setupParameter.emplace("appKey", platform::PropertyValue(rawValue(key)));
    for (const auto& [name, mode] : modes) {
        calculation.setupParameter.emplace(name, platform::PropertyValue(mode));
    }
    return calculation;
}

// Names under which the selections are stored in setupParameter. Only APC uses the second one,
// next to the first.
constexpr const char* mode = "inputCalculationSelection";
constexpr const char* secondMode = "inputCalculationSelection2";

} // namespace

Calculation exampleCalculation(AppKey key) {
    using K = AppKey;
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // out a calculator added without an example.
    switch (key) {
    case K::LE:
        return make(key, R"(y = m \cdot x + n, P_{1}(2|2), P_{2}(1|3))",
                    {{"p_1_x_1", "2"}, {"p_1_y_1", "2"}, {"p_2_x_2", "1"}, {"p_2_y_2", "3"}});
    // The field texts keep fractions as they are typed, with a slash; only the summary turns
    // -5.5/10 into a typeset fraction.
    case K::RF:
        return make(key, R"(\frac{\frac{-5.5}{10}}{2.05})", {{"a", "-5.5/10"}, {"b", "2.05"}});
    case K::PY:
        return make(key, R"(a = 2.4, b = \frac{7}{3}, c = ?)", {{"a", "2.4"}, {"b", "7/3"}});
    case K::PQ:
        return make(key, R"(p = -2.4, q = \frac{7}{3})", {{"p", "-2.4"}, {"q", "7/3"}});
    case K::BF:
        return make(key, R"(a = -2.4x, b = \frac{7}{3})", {{"a", "-2.4x"}, {"b", "7/3"}});
    // The field text spells out each multiplication with *, also before a bracket, where the
    // summary leaves the sign out: 8*(x*3+8) against 8(x \cdot 3+8).
    case K::FX:
        return make(key, R"((-2.4 \cdot x^2 + 4) \cdot x - 8(x \cdot 3+8) = 2)",
                    {{"left", "(-2.4*x^2+4)*x-8*(x*3+8)"}, {"right", "2"}});
    // The numbers give a perfect square, 0.25(x + 3)^2: 1.5^2 - 4 * 0.25 * 2.25 = 0, so x = -3 is
    // the only zero.
    case K::FQ:
        return make(key, R"(0.25x^2 + 1.5x + 2.25)", {{"a", "0.25"}, {"b", "1.5"}, {"c", "2.25"}});
    case K::ROP:
        return make(key, R"(\frac{1}{5} = \frac{4}{?})", {{"a", "1"}, {"b", "5"}, {"c", "4"}});
    case K::PC:
        // The percentage screen keys its fields by their placeholder keys, not by the
        // translations, so a history entry still opens after a change of language.
        return make(key, R"(\frac{1}{?} = \frac{44}{100\%})",
                    {{"UIPCpart", "1"}, {"UIPCwhole", ""}, {"UIPCpercent", "44"}});
    case K::AC:
        return make(key, R"(0.25x^2 + 1.5x + 2.25)", {{"a", "0.25"}, {"b", "1.5"}, {"c", "2.25"}});
    case K::SFC:
        return make(key, R"(\frac{1}{5} + \frac{4}{7})",
                    {{"a", "1"}, {"b", "5"}, {"c", "4"}, {"d", "7"}});
    case K::SC:
        return make(key, R"(r = \frac{9}{3},\alpha = 30^{\circ})", {{"r", "9/3"}, {"alpha", "30"}});
    case K::RT:
        return make(key, R"(a = \frac{9}{3},\beta = 30^{\circ})", {{"a", "9/3"}, {"beta", "30"}});
    case K::IT:
        return make(key, R"(a = \frac{9}{3},\alpha = 55^{\circ})", {{"a", "9/3"}, {"alpha", "55"}});
    case K::PM:
        return make(key, R"(a = \frac{8}{2},b = 3, h = 7)", {{"a", "8/2"}, {"b", "3"}, {"h", "7"}});
    // The field id is the Greek letter itself, while SC and IT spell it "alpha". The two are
    // different strings and cannot be swapped.
    case K::UC:
        return make(key, R"(\alpha = 55^{\circ} \quad b = ?)", {{"α", "55"}});
    case K::AT:
        return make(key, R"(a = 5, b = 8, c = 7)", {{"a", "5"}, {"b", "8"}, {"c", "7"}});
    case K::SCT:
        return make(key, R"(a = 1 \quad b = 1 \quad k = -1 \quad x = 3)",
                    {{"a", "1"}, {"b", "1"}, {"k", "-1"}, {"x", "3"}});
    // aTextField and bTextField are the exponents 2 and 2/3, c1TextField is the factor -1, and the
    // two 3s of the divisor come from c2TextField and yTextField.
    case K::APC:
        return make(key, R"((-1 \cdot x^{2}) : (3 \cdot 3^{\frac{2}{3}}))",
                    {{"aTextField", "2"},
                     {"bTextField", "2/3"},
                     {"c1TextField", "-1"},
                     {"c2TextField", "3"},
                     {"xTextField", ""},
                     {"yTextField", "3"}},
                    {{mode, 4}, {secondMode, 3}});
    case K::SPC:
        return make(key, R"(\frac{3}{2}^{-2})", {{"aTextField", "-2"}, {"xTextField", "3/2"}},
                    {{mode, 0}});
    case K::SL:
        return make(key, R"(3^{x} = 9)", {{"aTextField", "3"}, {"bTextField", "9"}}, {{mode, 0}});
    // The base is a^b and the argument u^v: 2^3 = 8 and 4^6 = 4096 = 8^4, so the logarithm is 4.
    case K::LI:
        return make(
            key, R"(\log_{2^3}(4^6))",
            {{"aTextField", "2"}, {"bTextField", "3"}, {"uTextField", "4"}, {"vTextField", "6"}},
            {{mode, 5}});
    case K::PLF:
        return make(key, R"(f(x) = 1 \cdot \log_{2}(1 x + 0) + 0 \quad \quad x=1)",
                    {{"aTextField", "2"},
                     {"bTextField", "1"},
                     {"cTextField", "0"},
                     {"dTextField", "0"},
                     {"xTextField", "1"},
                     {"zTextField", "1"}},
                    {{mode, 0}});
    // arpTextField takes the percentage, 20, and not the factor: a = 1 + 20/100 = 1.2, and 1000 *
    // 1.2^5 = 2488.32.
    case K::EGD:
        return make(key, R"(N(t) = 1000 \cdot a^5 \quad a = 1 + \frac{20}{100})",
                    {{"arpTextField", "20"}, {"n0TextField", "1000"}, {"tTextField", "5"}},
                    {{mode, 2}});
    case K::CC:
        return make(key, R"(h = 7, r = 3)", {{"r", "3"}, {"h", "7"}});
    case K::FOAP:
        // The screen keys its rows by the symbols of the body's catalogue, where the base and
        // top edges are a_1 and a_2; the summary keeps the worked example's letters.
        return make(key, R"(a = 5, b = 3, h = 2)", {{"a_1", "5"}, {"a_2", "3"}, {"h", "2"}});
    case K::FOAC:
        // The radii of base and top are the catalogue's r_1 and r_2.
        return make(key, R"(h = 2.5, r_B = 5, r_T = 2)",
                    {{"r_1", "5"}, {"r_2", "2"}, {"h", "2.5"}});
    case K::BC:
        return make(key, R"(n = 5 \quad k = 3)", {{"kTextField", "3"}, {"nTextField", "5"}},
                    {{mode, 1}});
    case K::BE:
        return make(key, R"(p = 0.2)", {{"pTextField", "0.2"}}, {{mode, 1}});
    case K::BEF:
        return make(key, R"(p = 0.3 \quad k = 2 \quad n = 5)",
                    {{"kTextField", "2"}, {"nTextField", "5"}, {"pTextField", "0.3"}});
    case K::BD:
        return make(key, R"(p = 0.3 \quad k = 2 \quad n = 5 \quad X>k)",
                    {{"kTextField", "2"}, {"nTextField", "5"}, {"pTextField", "0.3"}}, {{mode, 1}});
    // Values and probabilities are paired by the number in their ids, counted from 0. The value 4
    // occurs twice, as event0 and event4, each with its own probability. The probabilities add up
    // to 1: 0.3 + 0.25 + 0.4 + 0.04 + 0.01.
    case K::QS:
        return make(key, R"(x_i = [4;5;3;7;4] \\ P(X=x_i) = [0.3;0.25;0.4;0.04;0.01])",
                    {{"event0", "4"},
                     {"probability0", "0.3"},
                     {"event1", "5"},
                     {"probability1", "0.25"},
                     {"event2", "3"},
                     {"probability2", "0.4"},
                     {"event3", "7"},
                     {"probability3", "0.04"},
                     {"event4", "4"},
                     {"probability4", "0.01"}},
                    {{mode, 1}});
    // The group sizes share one field, separated by semicolons, and add up to n: 2 + 3 + 4 = 9.
    // The localized name is joined into the summary between the braces of \text, so the entry
    // keeps the language it was made in.
    case K::CO:
        return make(key,
                    R"(\text{)" + LocalizedString::permutationWithRepetition() +
                        R"(} \\ n = 9 \quad k = [2;3;4])",
                    {{"kTextField", "2;3;4"}, {"nTextField", "9"}}, {{mode, 1}});
    case K::HTTIE:
        return make(key, R"(H_{0} = 0.3 \quad n = 50 \\ A = \{X < 15 \})",
                    {{"h0TextField", "0.3"}, {"k1TextField", "15"}, {"nTextField", "50"}},
                    {{mode, 0}});
    }
    // Reached only by a value without a case above: the entry then has no summary and no inputs
    // but still carries its key.
    return make(key, "", {});
}

} // namespace quarvel::shell
