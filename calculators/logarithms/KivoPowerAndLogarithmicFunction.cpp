/*
 * Validates and parses the six inputs of a power or logarithm function and writes the sections of
 * the exponential form as LaTeX steps. calculate fills allInputs_ and shownInputs_, which the
 * section writers read through small accessors, so parsing must succeed before any of them runs.
 * Values travel on two tracks, a Digit for the arithmetic between lines and a WorkedNumber for the
 * result, and shownNumber joins them into a text whose relation sign tells exact from rounded. The
 * text fragments are made once by pieces() and passed to each exponential writer.
 */
#include "calculators/logarithms/KivoPowerAndLogarithmicFunction.h"

#include "calculators/logarithms/LogarithmInputs.h"
#include "calculators/logarithms/WorkedNumber.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexNumberText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"
#include "platform/foundation/LocalizedStrings.h"

#include <array>
#include <utility>

namespace quarvel {

using namespace logarithms;

namespace {

// The texts of an empty a, b, c, d, x, z.
constexpr std::array<const char*, 6> kDefaults{"2", "1", "0", "0", "", "1"};

// The intervals of the domain and range sections: their infinite ends are no computed values.
const std::vector<std::string_view> kIntervalEnds{", \\infty\\right[", "\\left]-\\infty, "};

} // namespace

// The members are references, so the operation, output and input manager must outlive this object.
KivoPowerAndLogarithmicFunction::KivoPowerAndLogarithmicFunction(CalculationContext& context)
    : operation_(context.operation), output_(context.output), inputManager_(context.inputManager) {}

// A placeholder number is the position in a, b, c, d, x, z, so leaving one out does not shift the
// others. For mode 0 with texts 2, 3, 1, 0 and factor 1 the result is f(x) = \log_{%0}(%1 x + %2).
std::string KivoPowerAndLogarithmicFunction::inputTemplate(std::int64_t mode, bool withX,
                                                           const std::vector<std::string>& texts) {
    // A factor 1, a coefficient 1 and a summand 0 are left out, as the steps leave them out:
    // f(x) = log_2(x), not 1 · log_2(1x + 0) + 0.
    const auto textIs = [&texts](Entry entry, std::string_view wanted) {
        // The match is on the text, not the value: 1 counts as neutral here, 1.0 does not. The
        // size check makes an absent entry count as not neutral.
        return entry < texts.size() && texts[entry] == wanted;
    };
    const std::string factor = textIs(z, "1") ? "" : "%5 \\cdot ";
    const std::string linear =
        (textIs(b, "1") ? "x" : "%1 x") + std::string(textIs(c, "0") ? "" : " + %2");
    const std::string summand = textIs(d, "0") ? "" : " + %3";
    std::string line;
    if (mode == 0) {
        line = "f(x) = " + factor + "\\log_{%0}(" + linear + ")" + summand;
    } else if (mode == 1) {
        // Only a summand c makes the exponent a sum that needs brackets.
        const std::string exponent = textIs(c, "0") ? linear : "(" + linear + ")";
        line = "f(x) = " + factor + "%0^{" + exponent + "}" + summand;
    }
    // An unknown mode leaves the line empty, and it must stay empty rather than hold only the
    // point.
    if (withX && !line.empty()) {
        line += "\\quad \\quad x=%4";
    }
    return line;
}

// Runs in a fixed order: fill in defaults, parse, check the values, solve, then finish and add the
// charts. A failure in parsing or checking returns before the first solution section is written.
CalculationResult KivoPowerAndLogarithmicFunction::calculate(
    const std::optional<std::string>& aText, const std::string& aId,
    const std::optional<std::string>& bText, const std::string& bId,
    const std::optional<std::string>& cText, const std::string& cId,
    const std::optional<std::string>& dText, const std::string& dId,
    const std::optional<std::string>& xText, const std::string& xId,
    const std::optional<std::string>& zText, const std::string& zId, std::int64_t mode) {
    // Inputs of an earlier call must not survive a refusal in this one.
    allInputs_.reset();
    if (mode != 0 && mode != 1) {
        return InputFailure{InputError::nothingToCalculate, {}};
    }
    const std::array<const std::optional<std::string>*, 6> given{&aText, &bText, &cText,
                                                                 &dText, &xText, &zText};
    std::vector<std::string> typed;
    std::vector<std::string> texts;
    // Two lists are kept: typed holds what the user entered, with an absent text as an empty one,
    // and texts holds what is calculated with, defaults included.
    for (std::size_t index = 0; index < given.size(); ++index) {
        typed.push_back(given[index]->value_or(std::string()));
        texts.push_back(typed.back().empty() ? kDefaults[index] : typed.back());
    }
    const std::vector<std::string> ids{aId, bId, cId, dId, xId, zId};

    // Whether the point is shown depends on the typed text of x, while the other parts of the
    // template follow the texts with defaults.
    auto parsed =
        parseFields(inputManager_, texts, ids, inputTemplate(mode, !typed[x].empty(), texts), 5);
    if (!parsed) {
        return parsed.error();
    }
    // Stored before the check because checkValues reads the values through input().
    allInputs_ = std::move(parsed->digits);
    shownInputs_ = std::move(parsed->shown);
    if (auto refused = checkValues(mode, ids)) {
        allInputs_.reset();
        return std::move(*refused);
    }
    // Set before solving, as the sections calculate through this same operation object.
    operation_.setWithFraction(true);
    mode == 0 ? solveLogarithmicForm() : solveExponentialForm();
    // Passes the typed texts, not the ones with defaults, so fields left blank are still reported
    // as blank.
    auto result = finish(output_, parsed->inputLatex, typed, ids, kIntervalEnds);
    if (result) {
        result->charts = makeChartSteps(mode);
    }
    return result;
}

// The base is checked in both modes, since both need a valid one. The two argument rows count only
// for the logarithm, because an exponent may be any real number.
std::optional<InputFailure>
KivoPowerAndLogarithmicFunction::checkValues(std::int64_t mode,
                                             const std::vector<std::string>& ids) const {
    // The logarithm's argument at the point, and the constant argument when b is 0.
    const bool logarithmic = mode == 0;
    // Worked out even without an x, so hasX() in the row below must guard its use. With b = 2, x =
    // -3 and c = 1 it is -5, which has no real logarithm.
    const double argumentAtX = value(b) * value(x) + value(c);
    return firstFailure(
        {
            {a, InputError::logarithmBaseError, isBadBase(value(a))},
            {c, InputError::logarithmArgumentError,
             logarithmic && is(b, 0.0) && isBadArgument(value(c))},
            {x, InputError::logarithmArgumentError,
             logarithmic && hasX() && isBadArgument(argumentAtX)},
        },
        ids);
}

// Falls back to the parsed number's LaTeX when there is no shown text at that position.
std::string KivoPowerAndLogarithmicFunction::shownInput(Entry entry) const {
    return entry < shownInputs_.size() ? shownInputs_[entry] : latex(input(entry));
}

double KivoPowerAndLogarithmicFunction::value(Entry entry) const {
    return valueOf(input(entry));
}

WorkedNumber KivoPowerAndLogarithmicFunction::worked(Entry entry) const {
    return workedNumber(input(entry));
}

// Needs a given x; solveExponentialForm reaches it only behind hasX(). With b = 3, x = 2 and c = 1
// it is 7.
WorkedNumber KivoPowerAndLogarithmicFunction::innerAtX() const {
    return worked(b) * worked(x) + worked(c);
}

// Divides by z, so a caller must have ruled out z = 0 first. With d = -32 and z = 2 it is 16.
WorkedNumber KivoPowerAndLogarithmicFunction::zeroOfScaledPart() const {
    return (workedNumber(Digit(0.0, 1.0)) - worked(d)) / worked(z);
}

// An operation without a result becomes a Digit without a value, so the writers can chain calls
// without testing each one. quotient and sum do the same.
Digit KivoPowerAndLogarithmicFunction::product(const Digit& left, const Digit& right) {
    return operation_.multiply(left, right).result.value_or(Digit(std::nullopt, 1.0));
}

Digit KivoPowerAndLogarithmicFunction::quotient(const Digit& left, const Digit& right) {
    return operation_.divide(left, right, false).result.value_or(Digit(std::nullopt, 1.0));
}

Digit KivoPowerAndLogarithmicFunction::sum(const Digit& left, const Digit& right) const {
    return operation_.add(left, right).result.value_or(Digit(std::nullopt, 1.0));
}

// Neutral parts become empty fragments, so the writers can join them without conditions. With z =
// 3, b = 1, c = 0 and d = 2, Zdot is 3\cdot, Bdot and Cplus are empty, Dplus is + 2 and Dfrac is -
// \frac{2}{3}.
KivoPowerAndLogarithmicFunction::Pieces KivoPowerAndLogarithmicFunction::pieces() {
    Pieces p;
    p.A = shownInput(a);
    p.Abase = powerBase(p.A);
    p.B = shownInput(b);
    p.C = shownInput(c);
    p.D = shownInput(d);
    p.X = shownInput(x);
    p.Z = shownInput(z);
    const bool zIsOne = is(z, 1.0);
    const bool bIsOne = is(b, 1.0);
    const bool cIsZero = is(c, 0.0);
    const bool dIsZero = is(d, 0.0);
    p.Zdot = zIsOne ? "" : p.Z + "\\cdot";
    p.Zdots = zIsOne ? "" : p.Z + "\\cdot ";
    p.Bdot = bIsOne ? "" : p.B + "\\cdot";
    p.Cplus = cIsZero ? "" : "+ " + p.C;
    p.Dplus = dIsZero ? "" : "+ " + p.D;
    p.Dminus = dIsZero ? "" : "- " + p.D;
    p.Cminus = cIsZero ? "" : "- " + p.C;
    p.Dfrac = dIsZero ? "" : "- \\frac{" + p.D + "}{" + p.Z + "}";

    // invert changes the Digit itself, so it works on a copy. z and b may still be 0 here; the
    // exponential inverse uses the reciprocal and quotient texts only after writeInverseStart has
    // turned constant functions away.
    Digit reciprocalZ(std::nullopt, 1.0);
    reciprocalZ.copyValues(input(z));
    reciprocalZ.invert();
    p.Iz = valueOf(reciprocalZ) == 1.0 ? "" : latex(reciprocalZ);
    // Kminus is the -d/z of the inverse's argument: d = 8 and z = 4 give - 2.
    const Digit dByZ = quotient(input(d), input(z));
    p.Kminus = valueOf(dByZ) == 0.0 ? "" : "- " + latex(dByZ);
    Digit reciprocalB(std::nullopt, 1.0);
    reciprocalB.copyValues(input(b));
    reciprocalB.invert();
    p.Ib = valueOf(reciprocalB) == 1.0 ? "" : latex(reciprocalB) + " \\cdot";
    // Lminus is the -c/b that ends the inverse: c = 6 and b = 2 give - 3.
    const Digit cByB = quotient(input(c), input(b));
    p.Lminus = valueOf(cByB) == 0.0 ? "" : "- " + latex(cByB);
    return p;
}

// Takes the next title at the moment of adding, so the order of calls decides the order of the
// sections.
void KivoPowerAndLogarithmicFunction::addTitled(const std::string& title, std::string latexString) {
    output_.addStep(output_.nextStepTitle(title), std::move(latexString));
}

// The empty title makes the step a continuation of the section above it.
void KivoPowerAndLogarithmicFunction::addStep(std::string latexString) {
    output_.addStep("", std::move(latexString));
}

void KivoPowerAndLogarithmicFunction::addMessage(const std::string& key) {
    output_.solutionSteps.push_back({{std::string(solutionStepKey::title), ""},
                                     {std::string(solutionStepKey::messageString),
                                      platform::Strings::shared().localized(key)}});
}

// The domain is all real numbers because checkValues has already refused a bad base.
void KivoPowerAndLogarithmicFunction::solveExponentialForm() {
    const Pieces p = pieces();
    addTitled(LocalizedString::domainOfDefinition(), "D = \\mathbb{R}");

    std::string range;
    // The order of the tests matters: z = 0 leaves only d, b = 0 leaves the constant z · a^c + d,
    // and only then does the sign of z decide. The power is positive and never reaches 0, so the
    // interval is open at d: z = -2 and d = 5 give everything below 5.
    if (is(z, 0.0)) {
        range = "W = " + p.D;
    } else if (is(b, 0.0)) {
        const Digit power = raiseDigitToPower(input(a), value(c));
        const auto constant = shownNumber(sum(product(input(z), power), input(d)),
                                          worked(z) * powerOf(worked(a), worked(c)) + worked(d));
        range = "W " + relationOf({constant}) + " " + constant.latex;
    } else if (value(z) > 0.0) {
        range = "W = " + openIntervalLatex(p.D, "\\infty");
    } else {
        range = "W = " + openIntervalLatex("-\\infty", p.D);
    }
    addTitled(LocalizedString::rangeOfValues(), range);

    addTitled(LocalizedString::asymptote(), "f_a(x) = d");
    addStep("f_a(x) = " + p.D);

    if (hasX()) {
        writeExponentialValueAtX(p);
    }
    writeExponentialZero(p);
    writeExponentialYIntercept(p);
    writeExponentialInverse(p);
}

// Each line carries out one more operation, and a line that would only repeat the one before is
// skipped while its value is still computed. With a = 2, b = 3, x = 2, c = 1, z = 5 and d = 4 the
// values are 6, 7, 128, 640 and 644.
void KivoPowerAndLogarithmicFunction::writeExponentialValueAtX(const Pieces& p) {
    const std::string fX = "f(" + p.X + ") = ";
    addTitled(LocalizedString::calculateVerb(), "f(x) = " + p.Zdot + " " + p.Abase + "^{(" +
                                                    p.Bdot + " x " + p.Cplus + ")} " + p.Dplus);
    addStep(fX + p.Zdot + " " + p.Abase + "^{(" + p.Bdot + " " + p.X + " " + p.Cplus + ")} " +
            p.Dplus);
    const Digit P = product(input(b), input(x));
    if (!is(b, 1.0)) {
        addStep(fX + p.Zdot + " " + p.Abase + "^{(" + latex(P) + " " + p.Cplus + ")} " + p.Dplus);
    }
    const Digit S = sum(P, input(c));
    if (!is(c, 0.0)) {
        addStep(fX + p.Zdot + " " + p.Abase + "^{" + latex(S) + "} " + p.Dplus);
    }
    // From the power on, a rounded value makes the lines approximate.
    const auto at = [&p](const ShownWorkedNumber& shown) {
        return "f(" + p.X + ") " + relationOf({shown}) + " ";
    };
    const Digit R = raiseDigitToPower(input(a), valueOf(S));
    // Starts again from the inputs instead of from S, so the exponent does not carry the rounding
    // of the Digit steps.
    const WorkedNumber power = powerOf(worked(a), innerAtX());
    const auto RT = shownNumber(R, power);
    addStep(at(RT) + p.Zdot + " " + RT.latex + " " + p.Dplus);
    const Digit M = product(input(z), R);
    const auto MT = shownNumber(M, worked(z) * power);
    if (!is(z, 1.0)) {
        addStep(at(MT) + MT.latex + " " + p.Dplus);
    }
    if (!is(d, 0.0)) {
        const auto shifted = shownNumber(sum(M, input(d)), worked(z) * power + worked(d));
        addStep(at(shifted) + shifted.latex);
    }
}

// Isolates the power, takes the logarithm, subtracts c and divides by b. With a = 2, b = 3, c = 1,
// z = 2 and d = -32 the values are 16, 4, 3 and x = 1.
void KivoPowerAndLogarithmicFunction::writeExponentialZero(const Pieces& p) {
    const std::string power = p.Abase + "^{(" + p.Bdot + " x " + p.Cplus + ")}";
    const std::string linear = p.Bdot + " x " + p.Cplus;
    addTitled(LocalizedString::zero(), "f(x) = 0");
    addStep(p.Zdot + " " + power + " " + p.Dplus + " = 0");
    // Must come before the code below, which divides by z and later by b.
    if (is(b, 0.0) || is(z, 0.0)) {
        addMessage("constantFunction");
        return;
    }
    // a^(...) = -d/z has a solution only for a positive right side.
    if (!(-value(d) / value(z) > 0.0)) {
        addMessage("noZero");
        return;
    }
    const Digit Q = writeZeroIsolation(p.Zdot + " " + power, p);
    const std::string QT = latex(Q);
    addStep(power + " = " + QT + " \\quad |\\log_{" + p.A + "}");
    addStep("\\log_{" + p.A + "}(" + power + ") = \\log_{" + p.A + "}(" + QT + ")");
    addStep(linear + " = \\log_{" + p.A + "}(" + QT + ")");
    // v keeps the unrounded value through the next steps, while VT is only its current text; both
    // must be updated together.
    WorkedNumber v = logarithmOf(zeroOfScaledPart(), worked(a));
    const auto logarithm = shownNumber(v);
    // A rounded logarithm makes every line from it on approximate.
    const std::string rounded = " " + relationOf({logarithm}) + " ";
    std::string VT = logarithm.latex;
    addStep(linear + rounded + VT);
    if (!is(c, 0.0)) {
        addStep(linear + rounded + VT + " \\quad |-" + p.C);
        addStep(p.Bdot + " x" + rounded + VT + " -" + p.C);
        v = v - worked(c);
        VT = shownNumber(v).latex;
        addStep(p.Bdot + " x" + rounded + VT);
    }
    if (!is(b, 1.0)) {
        addStep(p.Bdot + " x" + rounded + VT + " \\quad| :" + p.B);
        // Divides v, not the shown text, so rounding does not add up. The sign depends on both
        // numbers because the line follows from the logarithm already shown.
        const auto solution = shownNumber(v / worked(b));
        addStep("x " + relationOf({logarithm, solution}) + " " + solution.latex);
    }
}

// At x = 0 the exponent shrinks to c, so this section needs no typed x and no check for a constant
// function. With a = 3, c = 2, z = 2 and d = 1 the values are 9, 18 and 19.
void KivoPowerAndLogarithmicFunction::writeExponentialYIntercept(const Pieces& p) {
    addTitled(LocalizedString::calculateVerb(), "f(0) = ?");
    addStep("f(0) = " + p.Zdot + " " + p.Abase + "^{(" + p.Bdot + " 0 " + p.Cplus + ")} " +
            p.Dplus);
    // With b = 1 the first line already shows the bare 0, so this one would repeat it.
    if (!is(b, 1.0)) {
        addStep("f(0) = " + p.Zdot + " " + p.Abase + "^{(0 " + p.Cplus + ")} " + p.Dplus);
    }
    if (!is(c, 0.0)) {
        addStep("f(0) = " + p.Zdot + " " + p.Abase + "^{(" + p.C + ")} " + p.Dplus);
    }
    const Digit R0 = raiseDigitToPower(input(a), value(c));
    const WorkedNumber power = powerOf(worked(a), worked(c));
    const auto RT = shownNumber(R0, power);
    addStep("f(0) " + relationOf({RT}) + " " + p.Zdot + " " + RT.latex + " " + p.Dplus);
    const Digit M0 = product(input(z), R0);
    if (!is(z, 1.0)) {
        const auto scaled = shownNumber(M0, worked(z) * power);
        addStep("f(0) " + relationOf({scaled}) + " " + scaled.latex + " " + p.Dplus);
    }
    if (!is(d, 0.0)) {
        const auto shifted = shownNumber(sum(M0, input(d)), worked(z) * power + worked(d));
        addStep("f(0) " + relationOf({shifted}) + " " + shifted.latex);
    }
}

// Solves f(x) = y for x, giving 1/b · log_a(y/z - d/z) - c/b. With a = 2, b = 2, c = 6, z = 4 and
// d = 8 that is 1/2 · log_2(1/4 y - 2) - 3; y = 24 leads to x = -2, and f(-2) is 24 again.
void KivoPowerAndLogarithmicFunction::writeExponentialInverse(const Pieces& p) {
    const std::string power = p.Abase + "^{(" + p.Bdot + " x " + p.Cplus + ")}";
    const std::string linear = p.Bdot + " x " + p.Cplus;
    const std::string logA = "\\log_{" + p.A + "}";
    const std::string argument = p.Iz + "y " + p.Kminus;
    // On false the section already ends with its message, so nothing may be added.
    if (!writeInverseStart(p.Zdot + " " + power, power, p)) {
        return;
    }
    addStep(power + " = " + argument + " \\quad |" + logA);
    addStep(logA + "(" + power + ") = " + logA + "(" + argument + ")");
    if (!is(c, 0.0)) {
        addStep(linear + " = " + logA + "(" + argument + ") \\quad |-" + p.C);
    }
    if (!is(b, 1.0)) {
        addStep(p.Bdot + " x = " + logA + "(" + argument + ") " + p.Cminus + " \\quad |:" + p.B);
    }
    addStep("x = " + p.Ib + " " + logA + "(" + argument + ") " + p.Lminus);
}

bool KivoPowerAndLogarithmicFunction::writeInverseStart(const std::string& scaled,
                                                        const std::string& inner, const Pieces& p) {
    addTitled(LocalizedString::inverseFunction(), "f(x) = y");
    addStep(scaled + " " + p.Dplus + " = y");
    // Tested after the title and the equation, so a constant function still shows what was to be
    // solved.
    if (is(b, 0.0) || is(z, 0.0)) {
        addMessage("constantFunction");
        return false;
    }
    if (!is(d, 0.0)) {
        addStep(scaled + " " + p.Dplus + " = y \\quad |-" + p.D);
    }
    // With z = 1 there is nothing to divide, and the caller's next line shows y - d itself.
    if (!is(z, 1.0)) {
        addStep(scaled + " = y " + p.Dminus + " \\quad |:" + p.Z);
        addStep(inner + " = \\frac{y " + p.Dminus + "}{" + p.Z + "}");
        // Without d, splitting the fraction would repeat the line above.
        if (!is(d, 0.0)) {
            addStep(inner + " = \\frac{y}{" + p.Z + "} " + p.Dfrac);
        }
        addStep(inner + " = \\frac{1}{" + p.Z + "}y " + p.Dfrac);
    }
    return true;
}

// Writes only the steps that change something but returns the quotient in every case. z must not
// be 0. With d = -32 and z = 2 the right side goes from 32 to 16.
Digit KivoPowerAndLogarithmicFunction::writeZeroIsolation(const std::string& scaled,
                                                          const Pieces& p) {
    if (!is(d, 0.0)) {
        addStep(scaled + " " + p.Dplus + " = 0 \\quad |-" + p.D);
    }
    const Digit Nd = product(input(d), Digit(-1.0, 1.0));
    if (!is(z, 1.0)) {
        addStep(scaled + " = " + latex(Nd) + " \\quad |:" + p.Z);
    }
    return quotient(Nd, input(z));
}

} // namespace quarvel
