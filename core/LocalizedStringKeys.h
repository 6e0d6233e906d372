#pragma once

// Every localized text of LocalizedString as X(member, "key"), in declaration order. "Expand"
// stands twice on purpose: the second entry names the algebraic step, the first the button.
// clang-format off
#define QUARVEL_LOCALIZED_STRING_KEYS(X) \
    X(fillInYourGivenNumbers, "Fill in your given numbers:") \
    X(yourInput, "Your Input") \
    X(expand, "Expand") \
    X(modifiedInput, "Modified Input") \
    X(step, "Step") \
    X(result, "Result") \
    X(moreResults, "moreResults") \
    X(noSolution, "noSolution") \
    X(left, "Left") \
    X(right, "Right") \
    X(recommendedVideoIfUnclear, "recommendedVideoIfUnclear") \
    X(touchToUnlock, "touchTounlock") \
    X(insert, "Insert") \
    X(calculateVerb, "Calculate Verb") \
    X(calculateTheNumerator, "Calculate the numerator") \
    X(calculateTheDenominator, "Calculate the denominator") \
    X(bringToACommonDenominator, "Bring to a common denominator") \
    X(cancel, "Cancel") \
    X(addition, "Addition") \
    X(subtraction, "Subtraction") \
    X(multiplication, "Multiplication") \
    X(division, "Division") \
    X(convert, "Convert") \
    X(sort, "Sort") \
    X(factorial, "Factorial") \
    X(rate, "Rate") \
    X(send, "Send") \
    X(close, "Close") \
    X(thanks, "Thanks") \
    X(error, "error") \
    X(expandMath, "Expand") \
    X(cancelMath, "Cancel (math)") \
    X(pythagorasTheorem, "Pythagoras' theorem") \
    X(extractARoot, "Extract a root") \
    X(square, "Square") \
    X(calculatePower, "Calculate power") \
    X(calculateLogarithm, "Calculate logarithm") \
    X(quadraticEquation, "Quadratic equation") \
    X(pqFormula, "p-q Formula") \
    X(doubleFraction, "Double fraction") \
    X(choosenFormula, "Choosen Formula") \
    X(quickSolution, "Quick Solution") \
    X(fullSolution, "Full Solution") \
    X(uiPcPart, "UIPCpart") \
    X(uiPcWhole, "UIPCwhole") \
    X(uiPcPercent, "UIPCpercent") \
    X(uiPcFull, "UIPCfull") \
    X(pcPart, "PCpart") \
    X(pcWhole, "PCwhole") \
    X(pcPercent, "PCpercent") \
    X(pcFull, "PCfull") \
    X(searchedVariables, "Searched variables") \
    X(finished, "Finished") \
    X(calculationWasAborted, "Calculation was aborted") \
    X(attention, "Attention") \
    X(inputsCauseOpposition, "Inputs cause opposition") \
    X(implausibleResults, "Implausible results") \
    X(missingInputToCalculate, "Missing input to calculate ...") \
    X(decimalPlaces, "Decimal places") \
    X(angle, "Angle") \
    X(fullCircles, "Full circles") \
    X(quadrant, "Quadrant") \
    X(domainOfDefinition, "Domain of definition") \
    X(rangeOfValues, "Range of values") \
    X(periodLength, "Period length") \
    X(symmetry, "Symmetry") \
    X(period, "Period") \
    X(zero, "Zero") \
    X(maximum, "Maximum") \
    X(minimum, "Minimum") \
    X(pole, "Pole") \
    X(asymptote, "Asymptote") \
    X(inverseFunction, "Inverse function") \
    X(linearFunction, "Linear function") \
    X(reciprocal, "Reciprocal") \
    X(failure, "Failure") \
    X(success, "Success") \
    X(probabilityOfSuccess, "Probability of success") \
    X(probabilityOfSuccessInPercent, "Probability of success in %") \
    X(probabilityOfFailure, "Probability of failure") \
    X(probabilityOfFailureInPercent, "Probability of failure in %") \
    X(expectedValue, "Expected value") \
    X(variance, "Variance") \
    X(standardDeviation, "Standard deviation") \
    X(bernoulliDistribution, "Bernoulli distribution") \
    X(failureAsOutcome, "Failure as outcome") \
    X(successAsOutcome, "Success as outcome") \
    X(histogram, "Histogram") \
    X(distributionFunction, "Distribution function") \
    X(probabilityTree, "Probability Tree") \
    X(probabilityAboveX, "Probability P(X > x)") \
    X(points, "Points") \
    X(jumpPoints, "Jump points") \
    X(probability, "Probability") \
    X(complementaryProbability, "Complementary probability") \
    X(sampleSize, "Sample Size") \
    X(mean, "Mean") \
    X(empiricalVariance, "Empirical Variance") \
    X(permutationWithoutRepetition, "Permutation without repetition") \
    X(permutationWithRepetition, "Permutation with repetition") \
    X(variationWithoutRepetition, "Variation without repetition") \
    X(variationWithRepetition, "Variation with repetition") \
    X(combinationWithoutRepetition, "Combination without repetition") \
    X(combinationWithRepetition, "Combination with repetition") \
    X(nullHypothesis, "Null hypothesis") \
    X(rejectionRegion, "Rejection region") \
    X(probabilityOfError, "Probability of error")
// clang-format on
