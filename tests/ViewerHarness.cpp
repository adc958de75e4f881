/*
 * Turns test text and a key script into a viewer run whose end state a test can inspect. Text is
 * decoded, built into a document and moved into a Run, on whose model PC the viewer is initialised
 * and run; Load stops before the run. A bad text or script is recorded by EXPECT_TRUE, which does
 * not end the function.
 */
#include "tests/ViewerHarness.h"

#include <gtest/gtest.h>

namespace selfshow::testing {

namespace {

// The tests write their texts in the viewer's own terms: bytes of the code
// page (437 unless the settings say) unless they are UTF-8, tabs kept as the glyph they are.
bool ImageOfTestText(const std::string& source, const BuildSettings& settings, LoadedDocument& loaded,
                     std::string& error) {
    std::vector<uint8_t> text;
    return DecodeText(std::vector<uint8_t>(source.begin(), source.end()), settings.Reading.Page, text, error) &&
           ImageFromCodePageText(text, settings, loaded, error);
}

}  // namespace

std::unique_ptr<Run> Simulate(const std::string& source, const std::string& keys, RunOptions options) {
    LoadedDocument document;
    std::string error;
    EXPECT_TRUE(ImageOfTestText(source, options.Settings, document, error)) << error;
    return Simulate(std::move(document), keys, std::move(options));
}

std::unique_ptr<Run> Simulate(LoadedDocument document, const std::string& keys, RunOptions options) {
    auto run = std::make_unique<Run>();
    run->Document = std::move(document);
    std::string error;
    // Parsing needs the document's code page, so the document is moved into the Run first.
    EXPECT_TRUE(ParseKeyScript(keys, run->Pc.Keys, error, run->Document.Page)) << error;
    run->Pc.VideoMode = options.Mode;
    run->Pc.MaxTicks = options.MaxTicks;
    // Setup comes after the keys, mode and tick limit, so it can override them, and before
    // InitViewer.
    if (options.Setup) options.Setup(run->Pc);
    InitViewer(run->View, run->Pc, run->Document.Doc, run->Document.Settings, run->Document.Page.Number);
    run->End = run->Pc.Run(run->View);
    return run;
}

std::string NumberedLines(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

std::unique_ptr<Run> Load(const std::string& source) {
    auto run = std::make_unique<Run>();
    std::string error;
    EXPECT_TRUE(ImageOfTestText(source, BuildSettings{}, run->Document, error)) << error;
    InitViewer(run->View, run->Pc, run->Document.Doc, run->Document.Settings);
    return run;
}

std::string Document(int lines, const std::map<int, std::string>& replaced) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const auto found = replaced.find(i);
        text += (found != replaced.end() ? found->second : "line " + std::to_string(i)) + "\n";
    }
    return text;
}

}  // namespace selfshow::testing
