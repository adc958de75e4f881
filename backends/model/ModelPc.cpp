#include "backends/model/ModelPc.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/VideoCall.h"
#include "viewer/Viewer.h"

namespace selfshow {

namespace {

constexpr uint16_t FirstHandle = 5;  // 0-4 are DOS's standard handles
// Screen requests one text byte can cost in a pass, drawn twice (a one-line
// scroll and the redraw that ends it): a code of three bytes redrawing a bar
// of 80 cells, each cell up to four requests with direct video.
constexpr uint32_t WorkPerTextByte = 512;

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string NameOf(const uint8_t* name) { return std::string(reinterpret_cast<const char*>(name)); }

}  // namespace

ModelPc::ModelPc() {
    TakenOver = true;
    Screen.Reset();
    SetEnvironment({"COMSPEC=C:\\COMMAND.COM"});
}

void ModelPc::SetEnvironment(const std::vector<std::string>& entries) {
    Environment.Clear();
    for (const std::string& entry : entries) Environment.Add("", entry.data(), entry.size());
}

RunEnd ModelPc::Run(Viewer& viewer) {
    Running = &viewer;
    PassMark = viewer.State.PassesSinceKey;
    PassWorkLimit = WorkLimit + uint64_t{WorkPerTextByte} * viewer.Doc.DocumentLength;
    if (setjmp(Escape) == 0) {
        RunViewer(viewer);
        End = RunEnd::Exit;  // RunViewer only ends through EndProgram; kept for completeness
    }
    return End;
}

void ModelPc::Finish(RunEnd end) {
    End = end;
    std::longjmp(Escape, 1);
}

std::string ModelPc::RowText(int row) const {
    std::string text;
    for (int column = 0; column < ScreenColumns; ++column) text.push_back(static_cast<char>(CharAt(row, column)));
    return text;
}

const ModelFile* ModelPc::FindFile(const std::string& name) const {
    const long index = FindFileIndex(name);
    return index < 0 ? nullptr : &Files[static_cast<size_t>(index)];
}

long ModelPc::FindFileIndex(const std::string& name) const {
    for (size_t i = 0; i < Files.size(); ++i)
        if (SameName(Files[i].Name, name)) return static_cast<long>(i);
    return -1;
}

bool ModelPc::Denied(const std::string& name) const {
    return std::any_of(DeniedNames.begin(), DeniedNames.end(),
                       [&](const std::string& denied) { return SameName(denied, name); });
}

// --- time and work budget ---

// A run of passes without a key ends by the viewer's own bound, however
// long it takes; a pass that has started starts the count afresh. Only work
// beyond what any one pass can do is taken for a hang.
void ModelPc::CountWork() {
    if (++Work <= (Running ? PassWorkLimit : WorkLimit)) return;
    if (Running && Running->State.PassesSinceKey != PassMark) {
        PassMark = Running->State.PassesSinceKey;
        Work = 0;
        return;
    }
    Finish(RunEnd::GaveUp);
}

void ModelPc::CheckTickBudget() {
    Work = 0;
    // Counted apart from the 32-bit clock, so that every budget up to
    // 2^32 - 1 is reached, even across the clock's wrap.
    if (NextKey >= Keys.size() && TicksSinceKey > MaxTicks) Finish(RunEnd::Budget);
}

bool ModelPc::KeyDue() const { return NextKey < Keys.size() && Ticks - LastTaken >= Keys[NextKey].Delay; }

// --- keyboard and clock ---

Key ModelPc::ReadKeyboard() {
    Work = 0;
    if (NextKey >= Keys.size()) Finish(RunEnd::Idle);
    if (!KeyDue()) Ticks = LastTaken + Keys[NextKey].Delay;
    LastTaken = Ticks;
    TicksSinceKey = 0;
    return Keys[NextKey++].Pressed;
}

bool ModelPc::TestKeyboard(Key& waiting) {
    Work = 0;
    if (KeyDue()) {
        waiting = Keys[NextKey].Pressed;
        return true;
    }
    ++Ticks;
    ++TicksSinceKey;
    CheckTickBudget();
    return false;
}

uint32_t ModelPc::ReadTickCount() {
    const uint32_t now = Ticks++;
    ++TicksSinceKey;
    CheckTickBudget();
    return now;
}

// --- DOS ---

void ModelPc::DisplayString(const uint8_t* text) {
    ScreenPc::DisplayString(text);
    for (; *text != '$'; ++text) Stdout.push_back(*text);
}

uint16_t ModelPc::NewHandle(size_t file) {
    Handles.push_back(OpenHandle{file, 0, true});
    return static_cast<uint16_t>(FirstHandle + Handles.size() - 1);
}

bool ModelPc::CreateFile(const uint8_t* name, uint16_t& handle) {
    CountWork();
    const std::string wanted = NameOf(name);
    if (wanted.empty() || Denied(wanted)) return false;
    long index = FindFileIndex(wanted);
    if (index < 0) {
        Files.push_back(ModelFile{wanted, {}});
        index = static_cast<long>(Files.size() - 1);
    }
    Files[static_cast<size_t>(index)].Bytes.clear();
    handle = NewHandle(static_cast<size_t>(index));
    return true;
}

bool ModelPc::OpenFile(const uint8_t* name, uint16_t& handle) {
    CountWork();
    const long index = FindFileIndex(NameOf(name));
    if (index < 0) return false;
    handle = NewHandle(static_cast<size_t>(index));
    return true;
}

bool ModelPc::WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    CountWork();
    written = 0;
    const size_t slot = static_cast<size_t>(handle - FirstHandle);
    if (handle < FirstHandle || slot >= Handles.size() || !Handles[slot].Open) return false;
    OpenHandle& h = Handles[slot];
    std::vector<uint8_t>& bytes = Files[h.File].Bytes;
    if (count == 0) {  // as on DOS: a write of nothing cuts the file here
        bytes.resize(h.Position);
        return true;
    }
    if (bytes.size() < h.Position + count) bytes.resize(h.Position + count);
    std::memcpy(bytes.data() + h.Position, data, count);
    h.Position += count;
    written = count;
    return true;
}

bool ModelPc::CloseFile(uint16_t handle) {
    CountWork();
    const size_t slot = static_cast<size_t>(handle - FirstHandle);
    if (handle < FirstHandle || slot >= Handles.size() || !Handles[slot].Open) return false;
    Handles[slot].Open = false;
    return true;
}

void ModelPc::ResizeMemory(uint16_t paragraphs) {
    CountWork();
    LastResize = paragraphs;
}

void ModelPc::LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) {
    CountWork();
    const uint8_t length = block.CommandTail[0];
    Runs.push_back(ProgramRun{NameOf(path), std::string(reinterpret_cast<const char*>(block.CommandTail + 1), length),
                              LastResize, Blinking});
}

void ModelPc::EndProgram(uint8_t exitCode) {
    ExitCode = exitCode;
    Finish(RunEnd::Exit);
}

uint8_t ModelPc::EnvironmentByte(uint16_t offset) { return Environment.Byte(offset); }

}  // namespace selfshow
