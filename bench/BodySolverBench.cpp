#include "LoadedCatalogues.h"
#include "calculators/bodies/BodyDefinitions.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace {

using namespace quarvel;

// One body calculation as its screen runs it: the catalogues loaded once, then solve on the whole
// field table with two decimal places, on a fresh context that gets the catalogues.
void bodySolve(benchmark::State& state, AppKey key, std::map<std::string, std::string> typed) {
    const auto& body = bodies::bodyDefinition(key);
    const auto catalogues = loadedCatalogues(state, body.formulaCatalogue, body.symbolCatalogue);
    if (!catalogues) {
        return;
    }
    FieldTexts fields = catalogues->symbolTable().emptyValuesByKey("Geometry", body.topic);
    for (const auto& [field, text] : typed) {
        fields[field] = text;
    }
    for (auto _ : state) {
        CalculationContext context;
        context.catalogues = *catalogues;
        auto result = body.makeModel(context)->solve(fields, 2, false);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(bodySolve, sphereFromRadiusAndAngle, AppKey::SC, {{"r", "5"}, {"alpha", "70"}});
BENCHMARK_CAPTURE(bodySolve, coneFromRadiusAndHeight, AppKey::CC, {{"r", "3"}, {"h", "4"}});
BENCHMARK_CAPTURE(bodySolve, pyramidFromEdgesAndHeight, AppKey::PM,
                  {{"a", "6"}, {"b", "4"}, {"h", "5"}});
BENCHMARK_CAPTURE(bodySolve, frustumOfAConeFromRadiiAndHeight, AppKey::FOAC,
                  {{"r_1", "5"}, {"r_2", "3"}, {"h", "4"}});
BENCHMARK_CAPTURE(bodySolve, frustumOfAPyramidFromEdgesAndHeight, AppKey::FOAP,
                  {{"a_1", "6"}, {"a_2", "2"}, {"h", "3"}});
// A radius of more digits than a double holds: every value is also worked out exactly.
BENCHMARK_CAPTURE(bodySolve, frustumOfAConeFromRadiiOfManyDigits, AppKey::FOAC,
                  {{"r_1", "5"}, {"r_2", "3.00000000000000000001"}, {"h", "4"}});
// Refused before any formula runs.
BENCHMARK_CAPTURE(bodySolve, pyramidRuleError, AppKey::PM, {{"a", "0"}});

} // namespace
