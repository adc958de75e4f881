// Converting sources into document texts and linting them, the way every
// command that reads a source does, at two sizes ten times apart: each
// converter and the linter should take about ten times as long at the
// larger. Far larger than a classic image holds: what is measured is the
// conversion, not the build.
//
// The shapes: this project's README repeated (every construct it uses,
// many times over); one line of nested quotes (">>>>...") and one of nested
// lists ("- - - ..."), the shapes whose columns and indents grow with the
// line; lines of ANSI colour sequences; a man page as man pipes it; the
// benchmark document read as a document text and linted; and a text of
// jumps linted.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tool/files/PipedText.h"
#include "tool/lint/Lint.h"
#include "tool/sources/SourceConversion.h"

namespace {

using namespace selfshow;

constexpr size_t Small = 160 * 1024;
constexpr size_t Large = 1600 * 1024;

std::vector<uint8_t> FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// piece repeated to size bytes, cut there.
std::vector<uint8_t> Repeated(const std::vector<uint8_t>& piece, size_t size) {
    std::vector<uint8_t> text;
    if (piece.empty()) return text;
    while (text.size() < size) text.insert(text.end(), piece.begin(), piece.end());
    text.resize(size);
    return text;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> Readme(size_t size) { return Repeated(FileBytes(SELFSHOW_BENCH_README), size); }

std::vector<uint8_t> NestedQuotes(size_t size) {
    std::vector<uint8_t> text = Repeated(Bytes(">"), size - 3);
    text.insert(text.end(), {' ', 'x', '\n'});
    return text;
}

std::vector<uint8_t> NestedLists(size_t size) {
    std::vector<uint8_t> text = Repeated(Bytes("- "), size - 2);
    text.insert(text.end(), {'x', '\n'});
    return text;
}

std::vector<uint8_t> ColouredArt(size_t size) {
    return Repeated(Bytes("\x1b[1;33;44mselfshow\x1b[0m art \x1b[32mgreen\x1b[37;41m red back\x1b[0m\r\n"), size);
}

// What man writes into a pipe: overstruck bold and underline, a UTF-8 hyphen, SGR.
std::vector<uint8_t> ManPage(size_t size) {
    return Repeated(Bytes("N\bNA\bAM\bME\bE\n       cat \xE2\x80\x90 concatenate _\bf_\bi_\bl_\be_\bs and "
                          "\x1b[1mprint\x1b[0m them, ~ and all\n"),
                    size);
}

std::vector<uint8_t> DocumentText(size_t size) { return Repeated(FileBytes(SELFSHOW_BENCH_DOCUMENT), size); }

void Convert(benchmark::State& state, const std::vector<uint8_t>& source, SourceFormat from) {
    BuildSettings settings;
    settings.Reading.From = from;
    size_t made = 0;
    for (auto _ : state) {
        ConvertedSource converted;
        ConvertSource(source, settings, converted);
        made = converted.Text.size();
        benchmark::DoNotOptimize(converted.Text.data());
    }
    state.counters["source_bytes"] = static_cast<double>(source.size());
    state.counters["document_bytes"] = static_cast<double>(made);
}

void ConvertMarkdown(benchmark::State& state) {
    Convert(state, Readme(static_cast<size_t>(state.range(0))), SourceFormat::Markdown);
}
BENCHMARK(ConvertMarkdown)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

void ConvertNestedQuotes(benchmark::State& state) {
    Convert(state, NestedQuotes(static_cast<size_t>(state.range(0))), SourceFormat::Markdown);
}
BENCHMARK(ConvertNestedQuotes)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

void ConvertNestedLists(benchmark::State& state) {
    Convert(state, NestedLists(static_cast<size_t>(state.range(0))), SourceFormat::Markdown);
}
BENCHMARK(ConvertNestedLists)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

void ConvertAnsiArt(benchmark::State& state) {
    Convert(state, ColouredArt(static_cast<size_t>(state.range(0))), SourceFormat::Ansi);
}
BENCHMARK(ConvertAnsiArt)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

void ConvertPipe(benchmark::State& state) {
    const std::vector<uint8_t> piped = ManPage(static_cast<size_t>(state.range(0)));
    size_t made = 0;
    for (auto _ : state) {
        ConvertedSource converted;
        ConvertPipedText(piped, BuildSettings{}, converted);
        made = converted.Text.size();
        benchmark::DoNotOptimize(converted.Text.data());
    }
    state.counters["source_bytes"] = static_cast<double>(piped.size());
    state.counters["document_bytes"] = static_cast<double>(made);
}
BENCHMARK(ConvertPipe)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

void ReadDocumentText(benchmark::State& state) {
    Convert(state, DocumentText(static_cast<size_t>(state.range(0))), SourceFormat::Text);
}
BENCHMARK(ReadDocumentText)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

void LintDocumentText(benchmark::State& state) {
    BuildSettings settings;
    settings.Reading.From = SourceFormat::Text;
    ConvertedSource converted;
    ConvertSource(DocumentText(static_cast<size_t>(state.range(0))), settings, converted);
    // The linter reads a text as stored, with CR LF line ends.
    std::vector<uint8_t> stored;
    std::string error;
    NormaliseLineEnds(converted.Text, stored, error);
    size_t findings = 0;
    for (auto _ : state) {
        const std::vector<Finding> found = LintText(stored);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["text_bytes"] = static_cast<double>(stored.size());
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(LintDocumentText)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

// Every line an anchor, a label jump and a search jump: each jump asks where
// its targets lie.
void LintJumps(benchmark::State& state) {
    const std::vector<uint8_t> text =
        Repeated(Bytes("~#1 a line that jumps ~/1 and searches ~/{QUETZAL} again\r\n"), static_cast<size_t>(state.range(0)));
    size_t findings = 0;
    for (auto _ : state) {
        const std::vector<Finding> found = LintText(text);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(LintJumps)->Arg(Small)->Arg(Large)->Unit(benchmark::kMillisecond);

}  // namespace
