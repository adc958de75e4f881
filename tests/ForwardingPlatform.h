/*
 * Each service first calls Arriving, then makes the same call on Inner and gives back its answer.
 * A derived class can therefore act on all services through the one hook, or override single
 * services and leave the others as they are. The object holds no state but the reference to Inner.
 */
#pragma once
// A platform that hands every service to another one; tests and fuzzers
// derive from it to change or watch a few services of the model PC.
#include <cstdlib>

#include "platform/Platform.h"

namespace selfshow::testing {

// An override in a derived class settles whether the hook runs for its service: going through
// ForwardingPlatform's version calls Arriving, going straight to Inner does not.
class ForwardingPlatform : public Platform {
public:
    // The platform is borrowed, not owned or copied, so it must outlive this object.
    explicit ForwardingPlatform(Platform& inner) : Inner(inner) {}

    uint8_t GetVideoMode() override { Arriving(); return Inner.GetVideoMode(); }
    void SetCursor(uint8_t row, uint8_t column) override { Arriving(); Inner.SetCursor(row, column); }
    CursorPosition ReadCursor() override { Arriving(); return Inner.ReadCursor(); }
    void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) override { Arriving(); Inner.WriteCharAttr(ch, attr, count); }
    void Teletype(uint8_t ch) override { Arriving(); Inner.Teletype(ch); }
    void ScrollUp(uint8_t lines, Window window, uint8_t fill) override { Arriving(); Inner.ScrollUp(lines, window, fill); }
    void ScrollDown(uint8_t lines, Window window, uint8_t fill) override { Arriving(); Inner.ScrollDown(lines, window, fill); }
    void SetBlinking(bool on) override { Arriving(); Inner.SetBlinking(on); }
    Key ReadKeyboard() override { Arriving(); return Inner.ReadKeyboard(); }
    bool TestKeyboard(Key& waiting) override { Arriving(); return Inner.TestKeyboard(waiting); }
    uint32_t ReadTickCount() override { Arriving(); return Inner.ReadTickCount(); }
    void DisplayString(const uint8_t* text) override { Arriving(); Inner.DisplayString(text); }
    bool CreateFile(const uint8_t* name, uint16_t& handle) override { Arriving(); return Inner.CreateFile(name, handle); }
    bool OpenFile(const uint8_t* name, uint16_t& handle) override { Arriving(); return Inner.OpenFile(name, handle); }
    // The reference goes on as it is, so Inner fills the caller's own variable; the same holds for
    // the key and the file handles.
    bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) override {
        Arriving();
        return Inner.WriteFile(handle, data, count, written);
    }
    bool CloseFile(uint16_t handle) override { Arriving(); return Inner.CloseFile(handle); }
    void ResizeMemory(uint16_t paragraphs) override { Arriving(); Inner.ResizeMemory(paragraphs); }
    void LoadAndExecute(const uint8_t* path, const ExecParameterBlock& block) override {
        Arriving();
        Inner.LoadAndExecute(path, block);
    }
    // An exception thrown by Arriving or by Inner passes through to the caller; abort is met only
    // if Inner returns.
    [[noreturn]] void EndProgram(uint8_t exitCode) override {
        Arriving();
        Inner.EndProgram(exitCode);
        std::abort();  // not reached: the compiler does not carry noreturn through a virtual call
    }
    uint8_t EnvironmentByte(uint16_t offset) override { Arriving(); return Inner.EnvironmentByte(offset); }
    uint8_t ReadPort(uint16_t port) override { Arriving(); return Inner.ReadPort(port); }
    void StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) override {
        Arriving();
        Inner.StoreVideoWord(segment, offset, word);
    }
    void DisableInterrupts() override { Arriving(); Inner.DisableInterrupts(); }
    void EnableInterrupts() override { Arriving(); Inner.EnableInterrupts(); }

protected:
    // Protected, so that this class serves only as a base: code outside can neither declare a
    // plain ForwardingPlatform nor delete one through a pointer to it.
    ~ForwardingPlatform() = default;
    // Called as each service arrives, before it is handed on.
    virtual void Arriving() {}
    // Services that Inner calls on itself stay within it and do not run Arriving.
    Platform& Inner;
};

}  // namespace selfshow::testing
