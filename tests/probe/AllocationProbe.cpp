// Shows a document in the terminal with every heap allocation counted: the
// global operator new in all its forms, and malloc, calloc, realloc and the
// aligned forms (operator new's own calls to malloc included). Counts are
// kept for loading the document (which uses the hosted library) and for the
// viewer's whole run in the terminal, from taking the terminal to giving it
// back, and written to the report file named on the command line.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <string>

#include "backends/terminal/RunTerminal.h"
#include "tool/files/DocumentInput.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace {

std::atomic<unsigned long> NewCalls{0}, MallocCalls{0};
std::atomic<bool> Counting{false};

void CountNew() {
    if (Counting.load(std::memory_order_relaxed)) NewCalls.fetch_add(1, std::memory_order_relaxed);
}
void CountMalloc() {
    if (Counting.load(std::memory_order_relaxed)) MallocCalls.fetch_add(1, std::memory_order_relaxed);
}

void* Allocate(size_t size) {
    CountNew();
    if (void* p = malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
    CountNew();
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<size_t>(alignment), size ? size : 1) == 0) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    CountNew();
    return malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    CountNew();
    return malloc(size ? size : 1);
}
void* operator new(size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { free(p); }

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc; it tells of every allocation through its hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
void OnSanitizerMalloc(const volatile void*, size_t) { CountMalloc(); }
void OnSanitizerFree(const volatile void*) {}
bool InstallHooks() { return __sanitizer_install_malloc_and_free_hooks(OnSanitizerMalloc, OnSanitizerFree) != 0; }
}  // namespace
#else
// glibc's allocator under its own names; ours count and pass the call on.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size) {
    CountMalloc();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    CountMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    CountMalloc();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    CountMalloc();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    CountMalloc();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    CountMalloc();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
namespace {
bool InstallHooks() { return true; }
}  // namespace
#endif

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s DOC REPORT\n", argv[0]);
        return 2;
    }
    if (!InstallHooks()) return 3;
    selfshow::LoadedDocument loaded;
    std::string error;
    Counting = true;
    const bool ok = selfshow::LoadDocument(argv[1], selfshow::BuildSettings{}, loaded, error);
    Counting = false;
    const unsigned long loadNew = NewCalls.exchange(0), loadMalloc = MallocCalls.exchange(0);
    if (!ok) {
        fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    selfshow::terminal::TerminalOptions options;
    options.AskBeforeCommands = true;
    Counting = true;
    const int code = selfshow::terminal::ShowInTerminal(loaded.Doc, loaded.Settings, options, argv[0]);
    Counting = false;
    char report[160];
    const int length = snprintf(report, sizeof report, "load new %lu malloc %lu\nview new %lu malloc %lu\n", loadNew,
                                loadMalloc, NewCalls.load(), MallocCalls.load());
    const int fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, report, static_cast<size_t>(length)) != length) return 4;
    close(fd);
    return code;
}
