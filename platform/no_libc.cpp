// The C library calls that the compiler may emit for plain loops and
// copies, for the programs built with no C library (DOS and Windows). Kept
// as plain loops: these must not be turned back into calls of themselves
// (their builds compile freestanding), and they stay when link-time
// optimisation has seen no caller yet, as the calls appear late.
#include <stddef.h>

extern "C" __attribute__((used)) void* memcpy(void* to, const void* from, size_t size) {
    char* t = static_cast<char*>(to);
    const char* f = static_cast<const char*>(from);
    while (size-- > 0) *t++ = *f++;
    return to;
}

extern "C" __attribute__((used)) void* memmove(void* to, const void* from, size_t size) {
    char* t = static_cast<char*>(to);
    const char* f = static_cast<const char*>(from);
    if (t < f) {
        while (size-- > 0) *t++ = *f++;
    } else {
        while (size-- > 0) t[size] = f[size];
    }
    return to;
}

extern "C" __attribute__((used)) void* memset(void* to, int value, size_t size) {
    char* t = static_cast<char*>(to);
    while (size-- > 0) *t++ = static_cast<char>(value);
    return to;
}

extern "C" __attribute__((used)) size_t strlen(const char* text) {
    const char* end = text;
    while (*end != '\0') ++end;
    return static_cast<size_t>(end - text);
}
