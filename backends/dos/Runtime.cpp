// The helpers a freestanding compiler calls on its own: block copies and fills.
#include <stddef.h>

extern "C" {

// rep movsb / stosb move through ES:EDI and DS:ESI, both our segment.
void* memcpy(void* to, const void* from, size_t count) {
    void* d = to;
    asm volatile("rep movsb" : "+D"(d), "+S"(from), "+c"(count) : : "memory");
    return to;
}

void* memset(void* to, int value, size_t count) {
    void* d = to;
    asm volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
    return to;
}

void* memmove(void* to, const void* from, size_t count) {
    if (to <= from || static_cast<const char*>(from) + count <= to) return memcpy(to, from, count);
    // Overlapping with the target above: copy from the last byte down.
    void* d = static_cast<char*>(to) + count - 1;
    const void* s = static_cast<const char*>(from) + count - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(count) : : "memory");
    return to;
}

}  // extern "C"
