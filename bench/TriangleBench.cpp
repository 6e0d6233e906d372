/*
 * Times triangle calculations from typed side lengths to the finished result. Each benchmark turns
 * its typed texts into a full field table, loads the triangle's catalogues once before the timed
 * loop, and then builds a context and a model anew on each run. Three benchmarks repeat fixed
 * sides through a shared template, while one changes the legs from run to run.
 */
#include "LoadedCatalogues.h"
#include "calculators/plane_geometry/KivoTriangles.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace quarvel;

FieldTexts fieldsOf(const std::vector<std::string>& keys,
                    const std::vector<std::pair<std::string, std::string>>& typed) {
    // Each key first gets an empty entry, so the model sees untouched fields as present but not
    // typed. The typed texts must come second, or the first loop would wipe them; a typed key
    // missing from the list is added too.
    FieldTexts table;
    for (const auto& key : keys) {
        table[key] = std::nullopt;
    }
    for (const auto& [key, text] : typed) {
        table[key] = text;
    }
    return table;
}

// One triangle solved as its screen solves it: catalogues loaded once, a new model and context
// per run.
template <class Model>
void triangle(benchmark::State& state, std::string catalogue, FieldTexts fields) {
    const auto catalogues = loadedCatalogues(state, "f_" + catalogue, "s_" + catalogue);
    if (!catalogues) {
        return;
    }
    for (auto _ : state) {
        CalculationContext context;
        context.catalogues = *catalogues;
        auto result = Model(context).calculate(fields, 2, false);
        benchmark::DoNotOptimize(result);
    }
}
void rightFromTwoLegs(benchmark::State& state) {
    triangle<KivoRightTriangle>(state, "rightTriangle",
                                fieldsOf(KivoRightTriangle::fieldKeys(), {{"a", "3"}, {"b", "4"}}));
}
BENCHMARK(rightFromTwoLegs);

// New legs on every run, as a pupil types them: nothing carried over from the run before helps.
void rightFromChangingLegs(benchmark::State& state) {
    const auto catalogues = loadedCatalogues(state, "f_rightTriangle", "s_rightTriangle");
    if (!catalogues) {
        return;
    }
    // Lives outside the timed loop so that it counts on from run to run; it starts again at 0 when
    // the benchmark function is called anew.
    int run = 0;
    for (auto _ : state) {
        ++run;
        // Run 1 types 3.1 and 5, run 97 types 3.97 and 4. The second leg stays between 4 and 100,
        // and the first leg's text differs on each run because it ends in the run number. Building
        // these texts is part of the measured time.
        const auto fields =
            fieldsOf(KivoRightTriangle::fieldKeys(),
                     {{"a", "3." + std::to_string(run)}, {"b", std::to_string(4 + run % 97)}});
        CalculationContext context;
        context.catalogues = *catalogues;
        auto result = KivoRightTriangle(context).calculate(fields, 2, false);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(rightFromChangingLegs);

void isoscelesFromLegAndBase(benchmark::State& state) {
    triangle<KivoIsoscelesTriangle>(
        state, "isoscelesTriangle",
        fieldsOf(KivoIsoscelesTriangle::fieldKeys(false), {{"a", "5"}, {"c", "6"}}));
}
BENCHMARK(isoscelesFromLegAndBase);

void arbitraryFromThreeSides(benchmark::State& state) {
    triangle<KivoArbitraryTriangle>(
        state, "arbitraryTriangle",
        fieldsOf(KivoArbitraryTriangle::fieldKeys(), {{"a", "5"}, {"b", "8"}, {"c", "7"}}));
}
BENCHMARK(arbitraryFromThreeSides);

} // namespace
