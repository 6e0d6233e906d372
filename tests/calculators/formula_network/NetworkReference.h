#pragma once

// The formula-table calculators against a long double reference worked out from textbook
// formulas apart from the catalogues: seeded shapes, the solve of each in its whole field table,
// and what is wrong with what its steps show.

#include "../CalculatorModelFixture.h"
#include "../SeededNumberSource.h"
#include "../bodies/BodyReferences.h"
#include "NetworkResultView.h"
#include "calculators/bodies/BodyDefinitions.h"
#include "calculators/plane_geometry/KivoTriangles.h"
#include "core/KivoFormula.h"
#include "core/KivoFormulaSymbol.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>

namespace quarvel::network_reference {

using testsupport::QuantitiesOf;
using Reference = QuantitiesOf<long double>;

using testsupport::TypedNumber;

class NumberSource : public testsupport::SeededNumberSource {
public:
    using SeededNumberSource::SeededNumberSource;

    // Degrees strictly between the bounds: whole, with one or two decimals, or a fraction.
    TypedNumber angle(long long low, long long high) {
        switch (pick(0, 2)) {
        case 0:
            return whole(pick(low + 1, high - 1));
        case 1:
            return decimal(pick(low * 100 + 1, high * 100 - 1), -2);
        default: {
            const long long denominator = pick(2, 9);
            return fraction(pick(low * denominator + 1, high * denominator - 1), denominator);
        }
        }
    }
};

// One shape: what is typed and what everything is.
struct Shape {
    std::map<std::string, TypedNumber> typed;
    Reference reference;
    bool isObtuse = false; // the isosceles triangle's switch
};

// The smallest angle of a triangle worth a pupil's while: nearly flat ones are left out.
constexpr long double kLeastAngle = 1;

inline bool flat(const Reference& triangle, std::initializer_list<const char*> angles) {
    return std::any_of(angles.begin(), angles.end(),
                       [&](const char* key) { return triangle.at(key) < kLeastAngle; });
}

// A seeded shape of lengths about 10^exponent, or none where the draw turned out unfit.
using Draw = std::function<std::optional<Shape>(NumberSource&, int exponent)>;

// How to draw, solve and read one calculator: ordinary shapes, and near-degenerate ones (flat,
// needle-like, nearly a cylinder) that are still valid.
struct Calculator {
    AppKey key;
    std::string formulas;
    std::string symbols;
    std::string topic;
    Draw draw;
    Draw nearDegenerate;
    std::function<std::vector<std::string>(const Shape&)> keys;
    std::function<std::unique_ptr<formula_network::FormulaNetworkSolver>(CalculationContext&,
                                                                         const Shape&)>
        model;
};

inline Calculator body(AppKey key, Draw draw, Draw nearDegenerate) {
    const auto& definition = bodies::bodyDefinition(key);
    return {key,
            std::string(definition.formulaCatalogue),
            std::string(definition.symbolCatalogue),
            std::string(definition.topic),
            std::move(draw),
            std::move(nearDegenerate),
            [&definition](const Shape&) {
                std::vector<std::string> keys;
                const auto symbols = KivoFormulaSymbol::named(definition.symbolCatalogue);
                if (!symbols) {
                    return keys;
                }
                for (const auto& [symbol, text] :
                     (*symbols)->emptyValuesByKey("Geometry", definition.topic)) {
                    keys.push_back(symbol);
                }
                return keys;
            },
            [&definition](CalculationContext& context, const Shape&) {
                return definition.makeModel(context);
            }};
}

// A shape of lengths of one size, drawn for these keys; the reference may turn it down.
template <class MakeReference>
Draw lengths(std::vector<std::string> keys, MakeReference makeReference,
             std::vector<int> scales = {}) {
    return [keys = std::move(keys), makeReference, scales](NumberSource& n, int e) {
        Shape shape;
        std::vector<long double> values;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            const auto& key = keys[index];
            shape.typed[key] = n.sized(e + (index < scales.size() ? scales[index] : 0));
            values.push_back(shape.typed[key].value);
        }
        std::optional<Reference> reference = makeReference(values);
        if (!reference) {
            return std::optional<Shape>();
        }
        shape.reference = std::move(*reference);
        return std::optional(std::move(shape));
    };
}

// How narrow a near-degenerate shape is: one of its measures 10^-3 to 10^-9 of another, or two
// of them equal to 3 to 9 digits.
inline int narrowness(NumberSource& n) {
    return static_cast<int>(n.pick(3, 9));
}

// A shape of lengths where one is 10^-3 to 10^-9 times the others, at a place drawn among them:
// a flat cone, a needle of a pyramid.
template <class MakeReference>
Draw sliver(std::vector<std::string> keys, MakeReference makeReference) {
    return [keys = std::move(keys), makeReference](NumberSource& n, int e) {
        std::vector<int> scales(keys.size(), 0);
        scales[static_cast<std::size_t>(n.pick(0, static_cast<long long>(keys.size()) - 1))] =
            -narrowness(n);
        return lengths(keys, makeReference, scales)(n, e);
    };
}

// Two decimals of about 10^exponent that differ in their last of k + 1 to k + 3 digits only
// (k from 3 to 9), and that difference as the decimals give it: the radii of a frustum that is
// nearly a cylinder.
struct NearlyEqual {
    TypedNumber larger;
    TypedNumber smaller;
    long double difference = 0;
};

inline NearlyEqual nearlyEqual(NumberSource& n, int e) {
    const int k = narrowness(n);
    const int digits = k + static_cast<int>(n.pick(1, 3));
    const long long larger =
        n.pick(NumberSource::power10(digits - 1) + 10, NumberSource::power10(digits) - 1);
    const long long step = n.pick(1, 9);
    const int exponent = e - digits + 1;
    return {NumberSource::decimal(larger, exponent), NumberSource::decimal(larger - step, exponent),
            NumberSource::decimal(step, exponent).value};
}

// The reference of a frustum from its two radii or sides and its height; equal ones make a
// cylinder or a cuboid instead.
inline auto frustum(Reference (*body)(long double, long double, long double)) {
    return [body](const std::vector<long double>& v) {
        return v[0] == v[1] ? std::nullopt : std::optional(body(v[0], v[1], v[2]));
    };
}

// Degrees below 1 (0.1° to 0.999°), or as far below the bound: a nearly flat angle. (Below 0.1°
// a sector's segment, the difference of two nearly equal areas, keeps too few digits.)
inline TypedNumber nearBound(NumberSource& n, long long bound) {
    const long long thousandths = n.pick(100, 999);
    return NumberSource::decimal(n.pick(0, 1) == 0 ? thousandths : bound * 1000 - thousandths, -3);
}

// The third side of a triangle of the sides b and c with the angle alpha between them, in a form
// that keeps its digits when alpha is nearly 0 or 180°.
inline long double sideOpposite(long double b, long double c, long double alpha) {
    const long double half = std::sin(testsupport::radians(alpha / 2));
    return std::sqrt((b - c) * (b - c) + 4 * b * c * half * half);
}

inline std::vector<Calculator> calculators() {
    using testsupport::arbitraryTriangle;
    using testsupport::isoscelesTriangle;
    using testsupport::radians;
    using testsupport::rightTriangle;
    const auto cone = [](const auto& v) { return testsupport::cone<long double>(v[0], v[1]); };
    const auto pyramid = [](const auto& v) {
        return testsupport::pyramid<long double>(v[0], v[1], v[2]);
    };
    // A frustum whose two radii or sides differ in their last digits only.
    const auto nearCylinder = [](std::vector<std::string> keys,
                                 Reference (*body)(long double, long double, long double)) {
        return [keys = std::move(keys), body](NumberSource& n, int e) -> std::optional<Shape> {
            const auto [larger, smaller, difference] = nearlyEqual(n, e);
            const auto h = n.sized(e);
            const bool wider = n.pick(0, 1) == 0; // the base the larger one
            const auto& first = wider ? larger : smaller;
            const auto& second = wider ? smaller : larger;
            return Shape{{{keys[0], first}, {keys[1], second}, {"h", h}},
                         body(first.value, second.value, h.value)};
        };
    };
    std::vector<Calculator> list{
        body(
            AppKey::SC,
            [](NumberSource& n, int e) -> std::optional<Shape> {
                const auto r = n.sized(e);
                const auto alpha = n.angle(0, 180);
                return Shape{{{"r", r}, {"alpha", alpha}},
                             testsupport::sphere<long double>(r.value, alpha.value)};
            },
            [](NumberSource& n, int e) -> std::optional<Shape> {
                const auto r = n.sized(e);
                const auto alpha = nearBound(n, 180);
                return Shape{{{"r", r}, {"alpha", alpha}},
                             testsupport::sphere<long double>(r.value, alpha.value)};
            }),
        body(AppKey::CC, lengths({"r", "h"}, cone), sliver({"r", "h"}, cone)),
        body(AppKey::PM, lengths({"a", "b", "h"}, pyramid), sliver({"a", "b", "h"}, pyramid)),
        body(AppKey::FOAC,
             lengths({"r_1", "r_2", "h"}, frustum(testsupport::frustumOfACone<long double>)),
             nearCylinder({"r_1", "r_2"}, testsupport::frustumOfACone<long double>)),
        body(AppKey::FOAP,
             lengths({"a_1", "a_2", "h"}, frustum(testsupport::frustumOfAPyramid<long double>)),
             nearCylinder({"a_1", "a_2"}, testsupport::frustumOfAPyramid<long double>)),
    };
    const auto triangle = [](AppKey key, const std::string& catalogue, std::string_view topic,
                             Draw draw, Draw nearDegenerate, auto keys, auto model) {
        return Calculator{key,
                          "f_" + catalogue,
                          "s_" + catalogue,
                          std::string(topic),
                          draw,
                          nearDegenerate,
                          keys,
                          model};
    };
    // Two legs, or a leg and the angle alpha at b.
    const auto rightDraw = [](NumberSource& n, int e, int scale,
                              bool nearlyFlat) -> std::optional<Shape> {
        const auto a = n.sized(e);
        if (n.pick(0, 1) == 0) {
            const auto b = n.sized(e + scale);
            return Shape{{{"a", a}, {"b", b}}, rightTriangle<long double>(a.value, b.value)};
        }
        const auto alpha = nearlyFlat ? nearBound(n, 90) : n.angle(0, 90);
        auto shape =
            Shape{{{"a", a}, {"alpha", alpha}},
                  rightTriangle<long double>(a.value, a.value / std::tan(radians(alpha.value)))};
        shape.reference["alpha"] = alpha.value;
        return shape;
    };
    list.push_back(triangle(
        AppKey::RT, "rightTriangle", KivoRightTriangle::topic,
        [rightDraw](NumberSource& n, int e) { return rightDraw(n, e, 0, false); },
        [rightDraw](NumberSource& n, int e) {
            const int scale = narrowness(n);
            return rightDraw(n, e, n.pick(0, 1) == 0 ? scale : -scale, true);
        },
        [](const Shape&) { return KivoRightTriangle::fieldKeys(); },
        [](CalculationContext& context, const Shape&) {
            return std::make_unique<KivoRightTriangle>(context);
        }));
    // The switch of the rows: the type of the triangle, or now and then the other one, whose
    // rows the calculator leaves for the type the triangle is.
    const auto isosceles = [](NumberSource& n, const TypedNumber& a, const TypedNumber& c,
                              std::optional<long double> shortfall) -> std::optional<Shape> {
        if (c.value >= 2 * a.value) {
            return std::nullopt;
        }
        Shape shape{{{"a", a}, {"c", c}},
                    isoscelesTriangle<long double>(a.value, c.value, shortfall)};
        if (std::fabs(shape.reference.at("gamma") - 90) < 1e-9L) {
            return std::nullopt;
        }
        shape.isObtuse = (shape.reference.at("gamma") > 90) != (n.pick(0, 3) == 0);
        return shape;
    };
    list.push_back(triangle(
        AppKey::IT, "isoscelesTriangle", KivoIsoscelesTriangle::topic,
        [isosceles](NumberSource& n, int e) -> std::optional<Shape> {
            const auto a = n.sized(e);
            const auto c = n.sized(e);
            auto shape = isosceles(n, a, c, std::nullopt);
            if (!shape || flat(shape->reference, {"alpha", "gamma"})) {
                return std::nullopt;
            }
            return shape;
        },
        [isosceles](NumberSource& n, int e) -> std::optional<Shape> {
            if (n.pick(0, 1) == 0) { // a needle: the base 10^-3 to 10^-9 of the legs
                const auto a = n.sized(e);
                return isosceles(n, a, n.sized(e - narrowness(n)), std::nullopt);
            }
            // Nearly flat: the base short of twice the legs by a last digit.
            const auto [twice, base, shortfall] = nearlyEqual(n, e);
            std::string digits = twice.text;
            std::erase(digits, '.');
            const auto doubled = std::stoll(digits);
            if (doubled % 2 != 0) {
                return std::nullopt;
            }
            const auto point = twice.text.find('.');
            const int exponent =
                point == std::string::npos ? 0 : -static_cast<int>(twice.text.size() - point - 1);
            return isosceles(n, NumberSource::decimal(doubled / 2, exponent), base, shortfall);
        },
        [](const Shape& shape) { return KivoIsoscelesTriangle::fieldKeys(shape.isObtuse); },
        [](CalculationContext& context, const Shape& shape) {
            return std::make_unique<KivoIsoscelesTriangle>(context, shape.isObtuse);
        }));
    list.push_back(triangle(
        AppKey::AT, "arbitraryTriangle", KivoArbitraryTriangle::topic,
        [](NumberSource& n, int e) -> std::optional<Shape> {
            const auto b = n.sized(e);
            const auto c = n.sized(e);
            Shape shape;
            if (n.pick(0, 1) == 0) {
                const auto a = n.sized(e);
                if (a.value >= b.value + c.value || b.value >= a.value + c.value ||
                    c.value >= a.value + b.value) {
                    return std::nullopt;
                }
                shape = {{{"a", a}, {"b", b}, {"c", c}},
                         arbitraryTriangle<long double>(a.value, b.value, c.value)};
            } else {
                const auto alpha = n.angle(0, 180);
                shape = {{{"b", b}, {"c", c}, {"alpha", alpha}},
                         arbitraryTriangle<long double>(sideOpposite(b.value, c.value, alpha.value),
                                                        b.value, c.value)};
                shape.reference["alpha"] = alpha.value;
            }
            if (flat(shape.reference, {"alpha", "beta", "gamma"})) {
                return std::nullopt;
            }
            return shape;
        },
        [](NumberSource& n, int e) -> std::optional<Shape> {
            switch (n.pick(0, 2)) {
            case 0: { // a needle: two equal sides, the third 10^-3 to 10^-9 of them
                const auto b = n.sized(e);
                const auto a = n.sized(e - narrowness(n));
                return Shape{{{"a", a}, {"b", b}, {"c", b}},
                             arbitraryTriangle<long double>(a.value, b.value, b.value)};
            }
            case 1: { // nearly flat: a short of b + c by a last digit
                const auto [sum, a, shortfall] = nearlyEqual(n, e);
                const auto b =
                    NumberSource::decimal(n.pick(1, 9), static_cast<int>(e - n.pick(0, 2)));
                // c written with the digits of sum - b, which both have at most as many places.
                const auto places = [](const std::string& text) {
                    const auto point = text.find('.');
                    return point == std::string::npos ? 0
                                                      : static_cast<int>(text.size() - point - 1);
                };
                const int common = std::max(places(sum.text), places(b.text));
                const auto scaled = [common](const TypedNumber& number) {
                    return std::llround(number.value * std::pow(10.0L, common));
                };
                const auto c = NumberSource::decimal(scaled(sum) - scaled(b), -common);
                // a < b + c by the shortfall, and a the longest side.
                if (!(c.value > shortfall) || !(b.value > shortfall)) {
                    return std::nullopt;
                }
                return Shape{{{"a", a}, {"b", b}, {"c", c}},
                             arbitraryTriangle<long double>(a.value, b.value, c.value, shortfall)};
            }
            default: { // two sides and a nearly flat angle between them
                const auto b = n.sized(e);
                const auto c = n.sized(e + static_cast<int>(n.pick(-1, 1)));
                const auto alpha = nearBound(n, 180);
                Shape shape{{{"b", b}, {"c", c}, {"alpha", alpha}},
                            arbitraryTriangle<long double>(
                                sideOpposite(b.value, c.value, alpha.value), b.value, c.value)};
                shape.reference["alpha"] = alpha.value;
                return shape;
            }
            }
        },
        [](const Shape&) { return KivoArbitraryTriangle::fieldKeys(); },
        [](CalculationContext& context, const Shape&) {
            return std::make_unique<KivoArbitraryTriangle>(context);
        }));
    return list;
}

inline std::size_t environmentNumber(const char* name, std::size_t fallback) {
    const char* text = std::getenv(name);
    return text == nullptr || *text == '\0' ? fallback : std::strtoull(text, nullptr, 10);
}

// A result as a step shows it: "= 12.5\,\mathrm{m}", "\approx 37.70\,\mathrm{m}^{3}",
// "\approx {5.00 \cdot 10^{-4}}^{\circ}", "= (-3)\,\mathrm{m}".
struct ShownResult {
    bool exact = false;
    long double value = 0;
    int lastDigit = 0; // the power of ten of the last digit shown
};

inline std::optional<ShownResult> readResult(const std::string& latex) {
    static const std::regex result(
        R"((=|\\approx) \{?\(?(-?[0-9]+)(?:\.([0-9]+))?(?: \\cdot 10\^\{(-?[0-9]+)\})?\)?\}?((?:\\,|\^).*)?$)");
    const auto equals = latex.rfind(" = ");
    const auto approx = latex.rfind(" \\approx ");
    const auto sign = equals == std::string::npos   ? approx
                      : approx == std::string::npos ? equals
                                                    : std::max(equals, approx);
    std::smatch match;
    if (sign == std::string::npos ||
        !std::regex_match(latex.begin() + static_cast<std::ptrdiff_t>(sign) + 1, latex.end(), match,
                          result)) {
        return std::nullopt;
    }
    const int exponent = match[4].matched ? std::stoi(match[4]) : 0;
    const std::string fraction = match[3];
    return ShownResult{
        match[1] == "=",
        std::stold(match[2].str() + "." + fraction + "0e" + std::to_string(exponent)),
        exponent - static_cast<int>(fraction.size())};
}

// The catalogue formula a step of the searched key writes out first.
inline std::optional<Formula> formulaOfStep(const FormulaCatalogues& catalogues,
                                            const std::string& key, const std::string& latex) {
    for (const auto& formula : catalogues.formulaTable().formulas) {
        if (formula.searched == key &&
            latex.starts_with(formula.latexWithSymbols(catalogues) + " \\\\")) {
            return formula;
        }
    }
    return std::nullopt;
}

class FormulaNetworkReference : public testsupport::CatalogueModelTest {
protected:
    // Loads the calculator's catalogues and solves the typed texts in its whole field table.
    testsupport::NetworkResult solve(const Calculator& calculator, const Shape& shape, int places,
                                     bool noRounding) {
        EXPECT_TRUE(loadCatalogues(calculator.formulas, calculator.symbols));
        FieldTexts fields;
        for (const auto& key : calculator.keys(shape)) {
            fields[key] = std::nullopt;
        }
        for (const auto& [key, number] : shape.typed) {
            fields[key] = number.text;
        }
        CalculationContext context;
        context.catalogues = catalogues;
        const auto model = calculator.model(context, shape);
        const int decimalPlaces = noRounding ? 0 : places;
        // The isosceles screen's entry, which solves a triangle of the other type as that type.
        auto* isosceles = dynamic_cast<KivoIsoscelesTriangle*>(model.get());
        return testsupport::readNetworkResult(
            isosceles ? isosceles->calculate(fields, decimalPlaces, noRounding)
                      : model->solve(fields, decimalPlaces, noRounding),
            *model);
    }

    // What is wrong with the solution of one shape, each finding led by `where`.
    std::vector<std::string> findingsOf(const Calculator& calculator, const Shape& shape,
                                        int places, bool noRounding, const std::string& where) {
        std::vector<std::string> findings;
        const auto report = [&](const std::string& finding) {
            findings.push_back(where + ": " + finding);
        };
        const auto result = solve(calculator, shape, places, noRounding);
        std::map<std::string, std::string> keyOfTitle;
        for (const auto& symbol : catalogues.symbolTable().symbols) {
            keyOfTitle[platform::Strings::shared().localized(symbol.name)] = symbol.key;
        }
        if (result.errorId) {
            report("refused with " + *result.errorId);
            return findings;
        }
        const auto& steps = *result.solutionSteps;
        if (steps.front().at("title") == "Attention" || steps.back().at("title") != "Finished") {
            report("ends with \"" + steps.front().at("title") + "\" ... \"" +
                   steps.back().at("title") + "\"");
        }
        std::set<std::string> roundedKeys; // results shown rounded so far
        for (const auto& step : steps) {
            const auto key = keyOfTitle.find(step.at("title"));
            if (key == keyOfTitle.end() || !step.contains("latexString")) {
                continue;
            }
            const auto& latex = step.at("latexString");
            const auto shown = readResult(latex);
            const auto exact = shape.reference.find(key->second);
            if (!shown || exact == shape.reference.end()) {
                report("no result to read in " + latex);
                continue;
            }
            const long double reference = exact->second;
            const long double error = std::fabs(shown->value - reference);
            // A rounding differs by at most half the last shown digit; the reference and the
            // catalogue's formulas may differ in their last long double digits.
            const long double slack = 1e-13L * std::fabs(reference);
            if (shown->exact ? error > slack
                             : error > std::pow(10.0L, shown->lastDigit) / 2 + slack) {
                report(key->second + " is " + std::to_string(static_cast<double>(reference)) +
                       ": " + latex);
            }
            if (-shown->lastDigit > (noRounding ? 10 : places) &&
                latex.find("\\cdot 10^") == std::string::npos) {
                report("more places than chosen: " + latex);
            }
            // "\ldots =" only before values shown as they are.
            const auto formula = formulaOfStep(catalogues, key->second, latex);
            if (formula && latex.find("\\ldots = ") != std::string::npos) {
                for (const auto& given : formula->given) {
                    if (roundedKeys.contains(given)) {
                        report("\"=\" before the rounded " + given + ": " + latex);
                    }
                }
            }
            // A line with rounded values ends in "\\approx" even where its result is exact.
            if (error > slack) {
                roundedKeys.insert(key->second);
            }
        }
        return findings;
    }

    // Solves `count` shapes of each calculator as `draw` makes them, with seeded places, and
    // gathers the findings.
    std::vector<std::string> findingsOfDraws(const Draw Calculator::*draw, unsigned seed,
                                             std::size_t count) {
        NumberSource numbers(seed);
        std::vector<std::string> findings;
        for (const auto& calculator : calculators()) {
            for (std::size_t round = 0; round < count;) {
                const auto exponent = static_cast<int>(numbers.pick(-6, 5));
                const auto shape = (calculator.*draw)(numbers, exponent);
                if (!shape) {
                    continue;
                }
                ++round;
                const auto places = static_cast<int>(numbers.pick(0, 5));
                const bool noRounding = places == 5;
                std::string where = std::string(calculator.topic) + " (seed " +
                                    std::to_string(seed) + ", places " +
                                    (noRounding ? "none" : std::to_string(places)) + ")";
                for (const auto& [key, number] : shape->typed) {
                    where += " " + key + " = " + number.text;
                }
                const auto found = findingsOf(calculator, *shape, places, noRounding, where);
                findings.insert(findings.end(), found.begin(), found.end());
            }
        }
        return findings;
    }
};

// The first findings, one a line.
inline std::string firstFindings(const std::vector<std::string>& findings) {
    std::string text = std::to_string(findings.size()) + " findings, first:\n";
    for (std::size_t i = 0; i < findings.size() && i < 20; ++i) {
        text += findings[i] + "\n";
    }
    return text;
}

} // namespace quarvel::network_reference
