// The eight formula-table calculators on seeded ordinary inputs (whole numbers, decimals and
// fractions from 10^-6 to 10^6, angles in degrees), against a long double reference worked out
// from textbook formulas apart from the catalogues: no valid input is refused or warned about,
// every shown result is the reference rounded to the digits it shows, and "=" stands only
// before an exact value or after values shown exactly.
//
// QUARVEL_REFERENCE_COUNT (shapes per calculator, default 6) and QUARVEL_REFERENCE_SEED make a
// longer or another run; a failure names the seed, the inputs and the step.

#include "../CalculatorModelFixture.h"
#include "../bodies/BodyReferences.h"
#include "NetworkResultView.h"
#include "calculators/bodies/BodyDefinitions.h"
#include "calculators/plane_geometry/KivoTriangles.h"
#include "core/KivoFormula.h"
#include "core/KivoFormulaSymbol.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <regex>
#include <set>

namespace quarvel {
namespace {

using testsupport::QuantitiesOf;
using Reference = QuantitiesOf<long double>;

// A value as a pupil types it, and the value it stands for.
struct TypedNumber {
    std::string text;
    long double value = 0;
};

class NumberSource {
public:
    explicit NumberSource(unsigned seed) : random_(seed) {}

    long long pick(long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(random_);
    }

    // A whole number, a decimal or a fraction from 10^exponent up to 10^(exponent + 1).
    TypedNumber length(int exponent) {
        switch (pick(exponent >= 0 ? 0 : 1, 2)) {
        case 0:
            return whole(pick(1, 9) * power(exponent) + pick(0, 999) % power(exponent));
        case 1: { // one to four significant digits
            const auto digits = static_cast<int>(pick(1, 4));
            const long long mantissa = pick(power(digits - 1), power(digits) - 1);
            return decimal(mantissa, exponent - digits + 1);
        }
        default: {
            const long long denominator = pick(2, 9);
            const long long scale = power(std::abs(exponent));
            const long long numerator = pick(denominator, 10 * denominator - 1);
            return exponent >= 0 ? fraction(numerator * scale, denominator)
                                 : fraction(numerator, denominator * scale);
        }
        }
    }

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

private:
    static long long power(int exponent) {
        long long result = 1;
        for (int i = 0; i < exponent; ++i) {
            result *= 10;
        }
        return result;
    }
    static TypedNumber whole(long long value) {
        return {std::to_string(value), static_cast<long double>(value)};
    }
    // mantissa · 10^exponent, written out.
    static TypedNumber decimal(long long mantissa, int exponent) {
        std::string text = std::to_string(mantissa);
        if (exponent >= 0) {
            text += std::string(static_cast<std::size_t>(exponent), '0');
        } else {
            const auto places = static_cast<std::size_t>(-exponent);
            if (text.size() <= places) {
                text.insert(0, places - text.size() + 1, '0');
            }
            text.insert(text.size() - places, ".");
        }
        return {text, std::stold(text)};
    }
    static TypedNumber fraction(long long numerator, long long denominator) {
        return {std::to_string(numerator) + "/" + std::to_string(denominator),
                static_cast<long double>(numerator) / static_cast<long double>(denominator)};
    }

    std::mt19937 random_;
};

// One shape: what is typed and what everything is.
struct Shape {
    std::map<std::string, TypedNumber> typed;
    Reference reference;
    bool isObtuse = false; // the isosceles triangle's switch
};

// The smallest angle of a triangle worth a pupil's while: nearly flat ones are left out.
constexpr long double kLeastAngle = 1;

bool flat(const Reference& triangle, std::initializer_list<const char*> angles) {
    return std::any_of(angles.begin(), angles.end(),
                       [&](const char* key) { return triangle.at(key) < kLeastAngle; });
}

// How to draw, solve and read one calculator.
struct Calculator {
    AppKey key;
    std::string formulas;
    std::string symbols;
    std::string topic;
    std::function<std::optional<Shape>(NumberSource&, int exponent)> draw;
    std::function<std::vector<std::string>(const Shape&)> keys;
    std::function<std::unique_ptr<formula_network::FormulaNetworkSolver>(CalculationContext&,
                                                                         const Shape&)>
        model;
};

Calculator body(AppKey key, std::function<std::optional<Shape>(NumberSource&, int)> draw) {
    const auto& definition = bodies::bodyDefinition(key);
    return {key,
            std::string(definition.formulaCatalogue),
            std::string(definition.symbolCatalogue),
            std::string(definition.topic),
            std::move(draw),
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
std::function<std::optional<Shape>(NumberSource&, int)> lengths(std::vector<std::string> keys,
                                                                MakeReference makeReference) {
    return [keys = std::move(keys), makeReference](NumberSource& n, int e) {
        Shape shape;
        std::vector<long double> values;
        for (const auto& key : keys) {
            shape.typed[key] = n.length(e);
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

// The reference of a frustum from its two radii or sides and its height; equal ones make a
// cylinder or a cuboid instead.
auto frustum(Reference (*body)(long double, long double, long double)) {
    return [body](const std::vector<long double>& v) {
        return v[0] == v[1] ? std::nullopt : std::optional(body(v[0], v[1], v[2]));
    };
}

std::vector<Calculator> calculators() {
    using testsupport::arbitraryTriangle;
    using testsupport::isoscelesTriangle;
    using testsupport::radians;
    using testsupport::rightTriangle;
    std::vector<Calculator> list{
        body(AppKey::SC,
             [](NumberSource& n, int e) -> std::optional<Shape> {
                 const auto r = n.length(e);
                 const auto alpha = n.angle(0, 180);
                 return Shape{{{"r", r}, {"alpha", alpha}},
                              testsupport::sphere<long double>(r.value, alpha.value)};
             }),
        body(AppKey::CC,
             lengths({"r", "h"},
                     [](const auto& v) { return testsupport::cone<long double>(v[0], v[1]); })),
        body(AppKey::PM, lengths({"a", "b", "h"},
                                 [](const auto& v) {
                                     return testsupport::pyramid<long double>(v[0], v[1], v[2]);
                                 })),
        body(AppKey::FOAC,
             lengths({"r_1", "r_2", "h"}, frustum(testsupport::frustumOfACone<long double>))),
        body(AppKey::FOAP,
             lengths({"a_1", "a_2", "h"}, frustum(testsupport::frustumOfAPyramid<long double>))),
    };
    const auto triangle = [](AppKey key, const std::string& catalogue, std::string_view topic,
                             auto draw, auto keys, auto model) {
        return Calculator{key,  "f_" + catalogue, "s_" + catalogue, std::string(topic), draw, keys,
                          model};
    };
    list.push_back(triangle(
        AppKey::RT, "rightTriangle", KivoRightTriangle::topic,
        [](NumberSource& n, int e) -> std::optional<Shape> {
            const auto a = n.length(e);
            if (n.pick(0, 1) == 0) {
                const auto b = n.length(e);
                return Shape{{{"a", a}, {"b", b}}, rightTriangle<long double>(a.value, b.value)};
            }
            const auto alpha = n.angle(0, 90);
            auto shape = Shape{
                {{"a", a}, {"alpha", alpha}},
                rightTriangle<long double>(a.value, a.value / std::tan(radians(alpha.value)))};
            shape.reference["alpha"] = alpha.value;
            return shape;
        },
        [](const Shape&) { return KivoRightTriangle::fieldKeys(); },
        [](CalculationContext& context, const Shape&) {
            return std::make_unique<KivoRightTriangle>(context);
        }));
    list.push_back(triangle(
        AppKey::IT, "isoscelesTriangle", KivoIsoscelesTriangle::topic,
        [](NumberSource& n, int e) -> std::optional<Shape> {
            const auto a = n.length(e);
            const auto c = n.length(e);
            if (c.value >= 2 * a.value) {
                return std::nullopt;
            }
            Shape shape{{{"a", a}, {"c", c}}, isoscelesTriangle<long double>(a.value, c.value)};
            if (flat(shape.reference, {"alpha", "gamma"}) ||
                std::fabs(shape.reference.at("gamma") - 90) < 1e-9L) {
                return std::nullopt;
            }
            shape.isObtuse = shape.reference.at("gamma") > 90;
            return shape;
        },
        [](const Shape& shape) { return KivoIsoscelesTriangle::fieldKeys(shape.isObtuse); },
        [](CalculationContext& context, const Shape& shape) {
            return std::make_unique<KivoIsoscelesTriangle>(context, shape.isObtuse);
        }));
    list.push_back(triangle(
        AppKey::AT, "arbitraryTriangle", KivoArbitraryTriangle::topic,
        [](NumberSource& n, int e) -> std::optional<Shape> {
            const auto b = n.length(e);
            const auto c = n.length(e);
            Shape shape;
            if (n.pick(0, 1) == 0) {
                const auto a = n.length(e);
                if (a.value >= b.value + c.value || b.value >= a.value + c.value ||
                    c.value >= a.value + b.value) {
                    return std::nullopt;
                }
                shape = {{{"a", a}, {"b", b}, {"c", c}},
                         arbitraryTriangle<long double>(a.value, b.value, c.value)};
            } else {
                const auto alpha = n.angle(0, 180);
                const long double a =
                    std::sqrt(b.value * b.value + c.value * c.value -
                              2 * b.value * c.value * std::cos(radians(alpha.value)));
                shape = {{{"b", b}, {"c", c}, {"alpha", alpha}},
                         arbitraryTriangle<long double>(a, b.value, c.value)};
                shape.reference["alpha"] = alpha.value;
            }
            if (flat(shape.reference, {"alpha", "beta", "gamma"})) {
                return std::nullopt;
            }
            return shape;
        },
        [](const Shape&) { return KivoArbitraryTriangle::fieldKeys(); },
        [](CalculationContext& context, const Shape&) {
            return std::make_unique<KivoArbitraryTriangle>(context);
        }));
    return list;
}

std::size_t environmentNumber(const char* name, std::size_t fallback) {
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

std::optional<ShownResult> readResult(const std::string& latex) {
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
std::optional<Formula> formulaOfStep(const FormulaCatalogues& catalogues, const std::string& key,
                                     const std::string& latex) {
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
};

TEST_F(FormulaNetworkReference, ShownResultsAreTheExactValuesRounded) {
    const std::size_t count = environmentNumber("QUARVEL_REFERENCE_COUNT", 6);
    const auto seed = static_cast<unsigned>(environmentNumber("QUARVEL_REFERENCE_SEED", 20261215));
    NumberSource numbers(seed);
    std::vector<std::string> findings;
    for (const auto& calculator : calculators()) {
        for (std::size_t round = 0; round < count;) {
            const auto exponent = static_cast<int>(numbers.pick(-6, 5));
            const auto shape = calculator.draw(numbers, exponent);
            if (!shape) {
                continue;
            }
            ++round;
            const auto places = static_cast<int>(numbers.pick(0, 5));
            const bool noRounding = places == 5;
            std::string where = std::string(calculator.topic) + " (seed " + std::to_string(seed) +
                                ", places " + (noRounding ? "none" : std::to_string(places)) + ")";
            for (const auto& [key, number] : shape->typed) {
                where += " " + key + " = " + number.text;
            }
            const auto report = [&](const std::string& finding) {
                findings.push_back(where + ": " + finding);
            };
            const auto result = solve(calculator, *shape, places, noRounding);
            std::map<std::string, std::string> keyOfTitle;
            for (const auto& symbol : catalogues.symbolTable().symbols) {
                keyOfTitle[platform::Strings::shared().localized(symbol.name)] = symbol.key;
            }
            if (result.errorId) {
                report("refused with " + *result.errorId);
                continue;
            }
            const auto& steps = *result.solutionSteps;
            if (steps.front().at("title") == "Attention" ||
                steps.back().at("title") != "Finished") {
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
                const auto exact = shape->reference.find(key->second);
                if (!shown || exact == shape->reference.end()) {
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
        }
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings, first:\n"
                                  <<
        [&] {
            std::string text;
            for (std::size_t i = 0; i < findings.size() && i < 20; ++i) {
                text += findings[i] + "\n";
            }
            return text;
        }();
}

// The inputs once shown wrong or refused: each row names its calculator, the typed texts, the
// places and how the solution ends ("Finished", the first message, or the refusal), and pieces
// of its steps.
TEST_F(FormulaNetworkReference, InputsOnceShownWrongOrRefused) {
    struct Example {
        AppKey key;
        std::map<std::string, std::string> typed;
        std::string ending;
        std::vector<std::string> pieces{};
        bool obtuseRows = false; // the isosceles triangle's switch
    };
    const std::vector<Example> examples = {
        // Later values come from the unrounded ones, and rounded terms are followed by \approx.
        {AppKey::CC,
         {{"r", "3"}, {"h", "4"}},
         "Finished",
         {"\\frac{28.27\\,\\mathrm{m}^{2} \\cdot 4\\,\\mathrm{m}}{3} \\approx "
          "37.70\\,\\mathrm{m}^{3}",
          "\\ldots \\approx  28.27\\,\\mathrm{m}^{2} + 47.12\\,\\mathrm{m}^{2} \\approx "
          "75.40\\,\\mathrm{m}^{2}",
          "= 6\\,\\mathrm{m}", "= 5\\,\\mathrm{m}"}},
        {AppKey::FOAP,
         {{"a_1", "1/3"}, {"a_2", "2/7"}, {"h", "1"}},
         "Finished",
         {"\\approx 0.10\\,\\mathrm{m}^{3}"}},
        // Valid inputs that a check on rounded values took for contradicting or implausible.
        {AppKey::CC, {{"r", "1/3"}, {"h", "2/7"}}, "Finished"},
        {AppKey::PM, {{"a", "1/3"}, {"b", "2/7"}, {"h", "3"}}, "Finished"},
        {AppKey::AT, {{"a", "1/3"}, {"b", "2/7"}, {"c", "0.5"}}, "Finished"},
        {AppKey::AT,
         {{"a", "1"}, {"b", "1"}, {"c", "1.999999"}},
         "Finished",
         {"\\approx 179.89^{\\circ}"}},
        {AppKey::AT,
         {{"b", "1"}, {"c", "1"}, {"alpha", "179.999"}},
         "Finished",
         {"\\approx {5.00 \\cdot 10^{-4}}^{\\circ}"}},
        {AppKey::AT,
         {{"a", "0.000001"}, {"b", "0.000001"}, {"c", "0.000001"}},
         "Finished",
         {"= 60^{\\circ}", "\\approx 4.33 \\cdot 10^{-13}\\,\\mathrm{m}^{2}"}},
        {AppKey::RT,
         {{"a", "1"}, {"alpha", "89.999"}},
         "Finished",
         {"\\approx 1.75 \\cdot 10^{-5}\\,\\mathrm{m}",
          "90^{\\circ} - 89.999^{\\circ} = {1 \\cdot 10^{-3}}^{\\circ}"}},
        {AppKey::SC,
         {{"r", "0.000001"}},
         "Missing input to calculate ...",
         {"\\pi \\cdot (0.000001\\,\\mathrm{m})^{2} \\approx 3.14 \\cdot "
          "10^{-12}\\,\\mathrm{m}^{2}"}},
        // A flat isosceles triangle on the acute rows is solved as the obtuse one it is.
        {AppKey::IT,
         {{"a", "1"}, {"c", "1.9999"}},
         "Finished",
         {"\\approx 0.57^{\\circ}",
          "180^{\\circ} - 2 \\cdot 0.57^{\\circ} \\approx 178.85^{\\circ}",
          "\\approx 1.00 \\cdot 10^{-2}\\,\\mathrm{m}"}},
        {AppKey::IT, {{"a", "1"}, {"c", "1"}}, "Finished", {"= 60^{\\circ}"}, true},
        // A needle keeps its angles: the law of cosines loses c^2 against 10^30.
        {AppKey::AT,
         {{"a", "1000000000000000"}, {"b", "1000000000000000"}, {"c", "1"}},
         "Finished",
         {"\\approx 90.00^{\\circ}", "\\approx {5.73 \\cdot 10^{-14}}^{\\circ}"}},
        {AppKey::AT,
         {{"b", "1000000000000"}, {"c", "1000000000000"}, {"alpha", "0.000001"}},
         "Finished",
         {"\\approx 17453.29\\,\\mathrm{m}", "\\approx 90.00^{\\circ}"}},
        {AppKey::RT,
         {{"a", "1"}, {"c", "1.000000001"}},
         "Finished",
         {"\\approx 4.47 \\cdot 10^{-5}\\,\\mathrm{m}"}},
        // An angle constant of a formula carries its degree sign.
        {AppKey::PM,
         {{"a", "1"}, {"b", "1"}, {"h", "0.1"}},
         "Finished",
         {"\\zeta = 90^{\\circ} - \\varepsilon",
          "90^{\\circ} - 8.05^{\\circ} \\approx 81.95^{\\circ}"}},
        {AppKey::AT,
         {{"alpha", "50"}, {"beta", "60"}},
         "Missing input to calculate ...",
         {"180^{\\circ} - 50^{\\circ} - 60^{\\circ} = 70^{\\circ}"}},
        // A list of symbols breaks only when it is long, counting \\varepsilon as one glyph.
        {AppKey::CC,
         {{"r", "3"}, {"h", "4"}},
         "Finished",
         {"\nG,M,O,U,V,\\alpha,\\beta,d,\\varepsilon,s\n"}},
        // Degenerate shapes stay refused.
        {AppKey::IT, {{"a", "1"}, {"c", "2"}}, "Implausible results"},
        {AppKey::AT, {{"a", "1"}, {"b", "1"}, {"c", "2"}}, "Implausible results"},
        {AppKey::AT, {{"a", "1"}, {"b", "1"}, {"c", "3"}}, "Implausible results"},
        {AppKey::AT, {{"b", "1"}, {"c", "1"}, {"alpha", "180"}}, "mustBeLessThanX§180"},
        {AppKey::RT, {{"a", "1"}, {"c", "1"}}, "Implausible results"},
        {AppKey::CC, {{"r", "2"}, {"s", "1"}}, "Implausible results"},
        {AppKey::PM, {{"a", "1"}, {"b", "1"}, {"h", "0"}}, "mustBeGreatherThanX§0"},
    };
    const auto all = calculators();
    for (const auto& example : examples) {
        const auto calculator = std::find_if(
            all.begin(), all.end(), [&](const Calculator& c) { return c.key == example.key; });
        ASSERT_NE(calculator, all.end());
        Shape shape;
        shape.isObtuse = example.obtuseRows;
        std::string where(rawValue(example.key));
        for (const auto& [key, text] : example.typed) {
            shape.typed[key] = {text, 0};
            where += " " + key + " = " + text;
        }
        const auto result = solve(*calculator, shape, 2, false);
        if (result.errorId) {
            EXPECT_EQ(*result.errorId, example.ending) << where;
            continue;
        }
        const auto& steps = *result.solutionSteps;
        const auto& first = steps.front();
        const std::string ending =
            first.at("title") == "Attention" ? first.at("messageString") : steps.back().at("title");
        EXPECT_EQ(ending, example.ending) << where;
        std::string latex;
        for (const auto& step : steps) {
            latex += step.contains("latexString") ? step.at("latexString") + "\n" : "";
        }
        for (const auto& piece : example.pieces) {
            EXPECT_NE(latex.find(piece), std::string::npos) << where << ": no " << piece << " in\n"
                                                            << latex;
        }
    }
}

} // namespace
} // namespace quarvel
