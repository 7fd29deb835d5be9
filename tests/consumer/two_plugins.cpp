// Loads two plug-ins that each scan with the option module's default state,
// each with its names open to the other (RTLD_GLOBAL, as programs that load
// plug-ins often do): the first scans "-a -b" with '-' alone as its switch,
// then the second "/x -y" with the switches as they start ("-/"). Prints
// what each saw: "ab xy" where each has a state of its own.
#include <dlfcn.h>

#include <cstdio>

using scan = const char* (*)(int, char**, const char*);

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    scan first = nullptr, second = nullptr;
    for (int i = 1; i <= 2; ++i) {
        void* plugin = dlopen(argv[i], RTLD_NOW | RTLD_GLOBAL);
        if (plugin == nullptr) {
            std::fprintf(stderr, "%s\n", dlerror());
            return 2;
        }
        (i == 1 ? first : second) = reinterpret_cast<scan>(dlsym(plugin, "plugin_scan"));
    }
    char p[] = "plugin", a[] = "-a", b[] = "-b", x[] = "/x", y[] = "-y";
    char* first_words[] = {p, a, b, nullptr};
    char* second_words[] = {p, x, y, nullptr};
    std::printf("%s ", first(3, first_words, "-"));
    std::printf("%s\n", second(3, second_words, nullptr));
    return 0;
}
