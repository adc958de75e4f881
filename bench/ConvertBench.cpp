// Converting a Markdown text of 190 KB into a document text, the way every
// command that reads a Markdown source does: cmark-gfm's parse and the
// layout. The text is this project's README repeated to that size, so it
// holds every construct the README uses (sections, tables, code blocks,
// lists, links) many times over. Far larger than an image holds: what is
// measured is the conversion, not the build.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "tool/SourceConversion.h"

namespace {

using namespace selfshow;

constexpr size_t MarkdownBytes = 190 * 1024;

std::vector<uint8_t> LargeMarkdown() {
    std::ifstream in(SELFSHOW_BENCH_README, std::ios::binary);
    const std::vector<uint8_t> readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> text;
    if (readme.empty()) return text;
    while (text.size() < MarkdownBytes) text.insert(text.end(), readme.begin(), readme.end());
    text.erase(text.begin() + static_cast<long>(MarkdownBytes), text.end());
    return text;
}

void ConvertMarkdown190K(benchmark::State& state) {
    const std::vector<uint8_t> markdown = LargeMarkdown();
    BuildSettings settings;
    settings.Reading.From = SourceFormat::Markdown;
    size_t made = 0;
    for (auto _ : state) {
        ConvertedSource converted;
        ConvertSource(markdown, settings, converted);
        made = converted.Text.size();
        benchmark::DoNotOptimize(converted.Text.data());
    }
    state.counters["markdown_bytes"] = static_cast<double>(markdown.size());
    state.counters["document_bytes"] = static_cast<double>(made);
}
BENCHMARK(ConvertMarkdown190K)->Unit(benchmark::kMillisecond);

}  // namespace
