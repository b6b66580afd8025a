// Names per second of a typical rename mask: parse (once, then kept), evaluate and clean, with
// the variable list of a photo (42 lines: file facts, EXIF tags, user variables, counters); and
// the time to parse the longest and deepest formulas a mask may hold.

#include "platform/regional/Pictures.h"
#include "plugins/rename/formula/FormulaCache.h"
#include "plugins/rename/formula/FormulaErrors.h"
#include "plugins/rename/formula/LineParser.h"
#include "plugins/rename/formula/TransformExpression.h"

#include <benchmark/benchmark.h>

namespace {

QStringList PhotoVariables(const RegionalSettings& rs)
{
    TDateTime taken = 0;
    TryEncodeDateTime(2005, 12, 25, 14, 30, 0, 0, taken);
    const QString date = DateTimeToStr(taken, rs);
    QStringList lines{u"F=IMG_0001"_qs, u"F_CFT=IMG_0001.jpg"_qs, u"D_NOW="_qs + date, u"D="_qs + date,
                      u"PATH=Photos_2005_Noel"_qs, u"EXT=jpg"_qs, u"DRIVE=C"_qs, u"L_PATH=Noel"_qs,
                      u"CD="_qs + date, u"AD="_qs + date, u"WD="_qs + date, u"S=1234567"_qs,
                      u"SK=1234,567"_qs, u"SM=1,235"_qs, u"MAKE=Canon"_qs, u"MODEL=Canon EOS 300D"_qs,
                      u"ORIENTATION=Normal"_qs, u"XRESOLUTION=180"_qs, u"YRESOLUTION=180"_qs,
                      u"RESOLUTIONUNIT=Inch"_qs, u"DATETIME="_qs + date, u"EXPOSURETIME=1/60 sec"_qs,
                      u"FNUMBER=F5.6"_qs, u"ISOSPEEDRATINGS=100"_qs, u"DATETIMEORIGINAL="_qs + date,
                      u"DATETIMEDIGITIZED="_qs + date, u"FLASH=No flash"_qs, u"FOCALLENGTH=18 mm"_qs,
                      u"EXIFIMAGEWIDTH=3072"_qs, u"EXIFIMAGELENGTH=2048"_qs, u"W=3072"_qs, u"H=2048"_qs,
                      u"PF=Device"_qs};
    for (int i = 1; i <= 7; ++i)
        lines << QStringLiteral("VAR%1=value %1").arg(i);
    lines << u"CP_DIR=3"_qs << u"CP_ALL=42"_qs;
    return lines;
}

void Run(benchmark::State& state, const QString& formula, bool expectError)
{
    const RegionalSettings rs = RegionalSettings::French();
    const QStringList variables = PhotoVariables(rs);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(EvaluateFormula(QString(), formula, variables, false, false, rs));
            if (expectError)
                state.SkipWithError("the mask was expected to fail");
        } catch (const ELineParserError&) {
            if (!expectError)
                state.SkipWithError("the mask failed");
        }
    }
    state.counters["names/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Counters are quoted texts, so FormatFloat over CP_DIR is a formula error ("Incompatible
// types"); the first case measures that path as written, the second a mask that succeeds.
void BM_MaskWithCounterAsNumber(benchmark::State& state)
{
    Run(state, u"FormatDate(\"yyyymmdd_hhnnss\";DATETIMEORIGINAL)+\"_\"+FormatFloat(\"0000\";CP_DIR)"_qs, true);
}

const QString TypicalMask =
    u"FormatDate(\"yyyymmdd_hhnnss\";DATETIMEORIGINAL)+\"_\"+FormatFloat(\"0000\";StrLen(MODEL))+\"_\"+CP_DIR"_qs;

void BM_TypicalMask(benchmark::State& state) { Run(state, TypicalMask, false); }

// The same with every name parsed again, as before masks were kept.
void BM_TypicalMaskParsedEachTime(benchmark::State& state)
{
    TFormulaCache::SetCapacity(0);
    Run(state, TypicalMask, false);
    TFormulaCache::SetCapacity(TFormulaCache::DefaultCapacity);
}

void BM_PlainNameAndCounter(benchmark::State& state) { Run(state, u"F+\"_\"+CP_ALL"_qs, false); }

// The fixed cost of one name: an evaluator with its parser, functions and variables.
void BM_EmptyFormula(benchmark::State& state) { Run(state, QString(), false); }

// Parse and evaluate one of the largest formulas a mask may hold (FormulaText::MaxLength and
// MaxDepth): linear in its length, whatever its shape.
void ParseLongest(benchmark::State& state, const QString& formula)
{
    const RegionalSettings rs = RegionalSettings::French();
    for (auto _ : state) {
        TLineParser parser(rs);
        parser.Parse(formula);
        benchmark::DoNotOptimize(parser.Evaluate());
    }
    state.counters["chars"] = double(formula.size());
}

QString Nested(const QString& open, int depth) { return open.repeated(depth) + u"1"_qs + u")"_qs.repeated(depth); }

void BM_LongestSum(benchmark::State& state) { ParseLongest(state, u"1+"_qs.repeated(2047) + u"11"_qs); }
void BM_LongestProduct(benchmark::State& state) { ParseLongest(state, u"1*"_qs.repeated(2047) + u"11"_qs); }
void BM_DeepestBracketsRepeated(benchmark::State& state)
{
    const QString nest = Nested(u"("_qs, 63);
    ParseLongest(state, (nest + u"*"_qs).repeated(int(4095 / (nest.size() + 1))) + u"1"_qs);
}
void BM_DeepestCallsRepeated(benchmark::State& state)
{
    const QString nest = Nested(u"ABS("_qs, 64);
    ParseLongest(state, (nest + u"*"_qs).repeated(int(4095 / (nest.size() + 1))) + u"1"_qs);
}

}  // namespace

BENCHMARK(BM_MaskWithCounterAsNumber);
BENCHMARK(BM_TypicalMask);
BENCHMARK(BM_TypicalMaskParsedEachTime);
BENCHMARK(BM_PlainNameAndCounter);
BENCHMARK(BM_EmptyFormula);
BENCHMARK(BM_LongestSum);
BENCHMARK(BM_LongestProduct);
BENCHMARK(BM_DeepestBracketsRepeated);
BENCHMARK(BM_DeepestCallsRepeated);
BENCHMARK_MAIN();
