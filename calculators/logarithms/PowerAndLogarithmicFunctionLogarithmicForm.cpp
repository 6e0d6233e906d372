// The steps of the logarithmic form f(x) = z · log_a(b·x + c) + d.

#include "calculators/logarithms/KivoPowerAndLogarithmicFunction.h"
#include "calculators/logarithms/LogarithmInputs.h"
#include "calculators/logarithms/WorkedNumber.h"
#include "core/KivoMathOperation.h"
#include "core/KivoStringOutput.h"
#include "core/LatexText.h"
#include "core/LocalizedString.h"
#include "core/NumericRoutines.h"

#include <cmath>

namespace quarvel {

using namespace logarithms;

namespace {

// Marks the logarithm's argument inside f(x), in the first step of the domain.
constexpr const char* kRed = "#ff3333";
// Marks the same argument where it stands alone in the condition that it must be positive.
constexpr const char* kGreen = "#009900";

} // namespace

// Writes the whole solution in display order: domain, range, value at x if one was given, zero,
// y-intercept and inverse. The parts share the prepared text pieces p, but each works out its own
// numbers from the inputs.
void KivoPowerAndLogarithmicFunction::solveLogarithmicForm() {
    const Pieces p = pieces();
    writeLogarithmicDomain();

    std::string range;
    // Tested before b: with z = 0 the function is d whatever the logarithm gives, so no logarithm
    // is taken.
    if (is(z, 0.0)) {
        range = "W = " + p.D;
    } else if (is(b, 0.0)) {
        // With b = 0 the argument is just c and the range is one value: a = 2, c = 8, z = 3, d = 1
        // give 3 · 3 + 1 = 10. Otherwise the logarithm takes every real value, and scaling by z
        // and shifting by d keep it so.
        const auto constant =
            shownNumber(logarithmOf(worked(c), worked(a)) * worked(z) + worked(d));
        range = "W " + relationOf({constant}) + " " + constant.latex;
    } else {
        range = "W = \\mathbb{R}";
    }
    addTitled(LocalizedString::rangeOfValues(), range);

    if (hasX()) {
        writeLogarithmicValueAtX(p);
    }
    writeLogarithmicZero(p);
    writeLogarithmicYIntercept(p);
    writeLogarithmicInverse(p);
}

// Solves b·x + c > 0 for x. The bound is -c / b, and the sign of b decides on which side of it the
// domain lies: b = -2, c = 6 give -6 / -2 = 3, so x < 3 and D runs from minus infinity to 3.
void KivoPowerAndLogarithmicFunction::writeLogarithmicDomain() {
    if (is(b, 0.0)) {
        addTitled(LocalizedString::domainOfDefinition(), "D = \\mathbb{R}");
        return;
    }
    const std::string A = shownInput(a);
    const std::string B = shownInput(b);
    const std::string C = shownInput(c);
    // Stays 0 when c is 0: b·x > 0 then needs no solving, and only the sign of b matters below.
    std::string bound = "0";
    if (!is(c, 0.0)) {
        addTitled(LocalizedString::domainOfDefinition(),
                  "f(x) = " + shownInput(z) + "\\cdot \\log_{" + A + "}\\color{" + kRed + "}{(" +
                      B + "\\cdot x + " + C + ")} + " + shownInput(d));
        addStep(std::string("\\color{") + kGreen + "}{" + B + "\\cdot x + " + C + "} > 0");
        const Digit Nc = product(input(c), Digit(-1.0, 1.0));
        if (!is(b, 1.0)) {
            addStep(B + "\\cdot x + " + C + " > 0 \\quad |-" + C);
            addStep(B + "\\cdot x > " + negatedLatex(C) + " \\quad |:" + B);
            bound = latex(quotient(Nc, input(b)));
            // Dividing by a negative b turns the relation round.
            addStep((value(b) > 0.0 ? "x > " : "x < ") + bound);
        } else {
            // With b = 1 there is no division step, so the bound is -c itself.
            addStep("x + " + C + " > 0 \\quad |-" + C);
            addStep("x > " + negatedLatex(C));
            bound = latex(Nc);
        }
    }
    addTitled(LocalizedString::domainOfDefinition(),
              "D = " + (value(b) > 0.0 ? openIntervalLatex(bound, "\\infty")
                                       : openIntervalLatex("-\\infty", bound)));
}

// Writes f at the given x one operation per line, leaving out those that change nothing (b = 1, c
// = 0, z = 1, d = 0). For a = 2, b = 3, c = 2, x = 2, z = 5, d = 1 the argument becomes 6, then 8,
// the logarithm 3, then 15 and 16. P and S serve only to show the argument; the result is worked
// out in v.
void KivoPowerAndLogarithmicFunction::writeLogarithmicValueAtX(const Pieces& p) {
    const std::string fX = "f(" + p.X + ") = ";
    const std::string logA = "\\log_{" + p.A + "}";
    addTitled(LocalizedString::calculateVerb(),
              "f(x) = " + p.Zdot + logA + "(" + p.Bdot + " x " + p.Cplus + ") " + p.Dplus);
    addStep(fX + p.Zdot + " " + logA + "(" + p.Bdot + " " + p.X + " " + p.Cplus + ") " + p.Dplus);
    Digit P = input(x);
    if (!is(b, 1.0)) {
        P = product(input(b), input(x));
        addStep(fX + p.Zdot + logA + "(" + latex(P) + " " + p.Cplus + ") " + p.Dplus);
    }
    Digit S = P;
    if (!is(c, 0.0)) {
        S = sum(P, input(c));
        addStep(fX + p.Zdot + logA + "(" + latex(S) + ") " + p.Dplus);
    }
    // From the logarithm on, a rounded value makes the lines approximate.
    WorkedNumber v = logarithmOf(innerAtX(), worked(a));
    const auto at = [&p](const ShownWorkedNumber& shown) {
        return "f(" + p.X + ") " + relationOf({shown}) + " ";
    };
    const auto logarithm = shownNumber(v);
    addStep(at(logarithm) + p.Zdot + " " + logarithm.latex + " " + p.Dplus);
    if (!is(z, 1.0)) {
        // v keeps the scaled value, because the step for d below adds to it.
        v = v * worked(z);
        const auto scaled = shownNumber(v);
        addStep(at(scaled) + scaled.latex + " " + p.Dplus);
    }
    if (!is(d, 0.0)) {
        const auto shifted = shownNumber(v + worked(d));
        addStep(at(shifted) + shifted.latex);
    }
}

// Undoes the function from the outside in: d and z first, then the logarithm by raising a to both
// sides, then c and b. For a = 2, b = 3, c = 2, z = 2, d = -6 the logarithm must be 3, so 3x + 2 =
// 8, 3x = 6 and x = 2.
void KivoPowerAndLogarithmicFunction::writeLogarithmicZero(const Pieces& p) {
    const std::string logA = "\\log_{" + p.A + "}";
    const std::string logPart = logA + "(" + p.Bdot + " x " + p.Cplus + ")";
    const std::string linear = p.Bdot + " x " + p.Cplus;
    addTitled(LocalizedString::zero(), "f(x) = 0");
    addStep(p.Zdots + logPart + " " + p.Dplus + " = 0");
    // Without b or z there is no x to solve for, and the steps below would divide by zero.
    if (is(b, 0.0) || is(z, 0.0)) {
        addMessage("constantFunction");
        return;
    }
    const Digit Q = writeZeroIsolation(p.Zdots + " " + logPart, p);
    const std::string QT = latex(Q);
    addStep(logPart + " = " + QT + " \\quad |" + p.Abase + "^{\\square}");
    addStep(p.Abase + "^{" + logPart + "} = " + p.Abase + "^{" + QT + "}");
    addStep(linear + " = " + p.Abase + "^{" + QT + "}");
    // From here two values run side by side: a Digit for writing (R, written) and a WorkedNumber
    // for the amount (r, T). shownNumber gets both, and r comes from the worked exponent instead
    // of from Q.
    const Digit R = raiseDigitToPower(input(a), valueOf(Q));
    const WorkedNumber r = powerOf(worked(a), zeroOfScaledPart());
    const auto RT = shownNumber(R, r);
    // A rounded power makes every line from it on approximate.
    const std::string rounded = " " + relationOf({RT}) + " ";
    addStep(linear + rounded + RT.latex);
    WorkedNumber T = r;
    Digit written = R;
    std::string TT = RT.latex;
    if (!is(c, 0.0)) {
        addStep(linear + rounded + RT.latex + " \\quad |-" + p.C);
        addStep(p.Bdot + " x" + rounded + RT.latex + " -" + p.C);
        T = r - worked(c);
        // A subtraction without result leaves a Digit without numerator, while T still carries the
        // worked difference.
        written = operation_.subtract(R, input(c)).result.value_or(Digit(std::nullopt, 1.0));
        TT = shownNumber(written, T).latex;
        addStep(p.Bdot + " x" + rounded + TT);
    }
    if (!is(b, 1.0)) {
        addStep(p.Bdot + " x" + rounded + TT + " \\quad| :" + p.B);
        // The relation looks at the power as well as the quotient, so x is marked approximate if
        // either was rounded. With b = 1 this step is left out, as x already stands alone.
        const auto solution = shownNumber(quotient(written, input(b)), T / worked(b));
        addStep("x " + relationOf({RT, solution}) + " " + solution.latex);
    }
}

// Writes f(0), where b drops out and only c is left in the logarithm. For a = 2, c = 8, z = 2, d =
// -6 the values are 3, then 6, then 0.
void KivoPowerAndLogarithmicFunction::writeLogarithmicYIntercept(const Pieces& p) {
    const std::string logA = "\\log_{" + p.A + "}";
    addTitled(LocalizedString::calculateVerb(), "f(0) = ?");
    addStep("f(0) = " + p.Zdots + logA + "(" + p.Bdot + " 0 " + p.Cplus + ") " + p.Dplus);
    // b·0 + c = c: the logarithm needs it positive.
    if (!(value(c) > 0.0)) {
        addMessage("notDefinedAtZero");
        return;
    }
    if (!is(b, 1.0)) {
        addStep("f(0) = " + p.Zdots + " " + logA + "(0 " + p.Cplus + ") " + p.Dplus);
    }
    if (!is(c, 0.0)) {
        addStep("f(0) = " + p.Zdots + " " + logA + "(" + p.C + ") " + p.Dplus);
    }
    WorkedNumber v = logarithmOf(worked(c), worked(a));
    const auto logarithm = shownNumber(v);
    addStep("f(0) " + relationOf({logarithm}) + " " + p.Zdots + " " + logarithm.latex + " " +
            p.Dplus);
    // Multiplying by z = 1 changes nothing, so only the line for it is conditional.
    v = v * worked(z);
    if (!is(z, 1.0)) {
        const auto scaled = shownNumber(v);
        addStep("f(0) " + relationOf({scaled}) + " " + scaled.latex + " " + p.Dplus);
    }
    if (!is(d, 0.0)) {
        const auto shifted = shownNumber(v + worked(d));
        addStep("f(0) " + relationOf({shifted}) + " " + shifted.latex);
    }
}

// Solves y = z · log_a(b·x + c) + d for x, in the same order as the zero but with y kept as a
// symbol. For a = 2, b = 3, c = 2, z = 2, d = -6 this means x = 1/3 · 2^(y/2 + 3) - 2/3, which
// gives 2 at y = 0, the zero of f.
void KivoPowerAndLogarithmicFunction::writeLogarithmicInverse(const Pieces& p) {
    const std::string logPart = "\\log_{" + p.A + "}(" + p.Bdot + " x " + p.Cplus + ")";
    const std::string power = p.Abase + "^{(" + p.Iz + "y " + p.Kminus + ")}";
    // A false return ends the inverse here, with none of the lines below written.
    if (!writeInverseStart(p.Zdots + " " + logPart, logPart, p)) {
        return;
    }
    addStep(logPart + " = " + p.Iz + "y " + p.Kminus + " \\quad |" + p.Abase + "^{\\square}");
    addStep(p.Abase + "^{" + logPart + "} = " + power);
    if (!is(c, 0.0)) {
        addStep(p.Bdot + " x " + p.Cplus + " = " + power + " \\quad |-" + p.C);
    }
    if (!is(b, 1.0)) {
        addStep(p.Bdot + " x = " + power + " " + p.Cminus + " \\quad |:" + p.B);
    }
    addStep("x = " + p.Ib + " " + power + " " + p.Lminus);
}

} // namespace quarvel
