// Writes many keys into one profile file, one write per key, as a second running program would.
// Usage: profile_writer <file> <section> <key prefix> <count> <value length>
// The value of key <prefix><i> is "<prefix><i>:" padded with 'x' to the value length.
#include "platform/ProfileFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::u16string widen(const std::string& s)
{
    return std::u16string(s.begin(), s.end()); // the arguments are ASCII
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: profile_writer file section prefix count valuelength\n");
        return 2;
    }
    const std::u16string file = widen(argv[1]);
    const std::u16string section = widen(argv[2]);
    const std::string prefix = argv[3];
    const long count = std::strtol(argv[4], nullptr, 10);
    const std::size_t length = std::strtoul(argv[5], nullptr, 10);
    for (long i = 0; i < count; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%06ld", i);
        const std::string key = prefix + number;
        std::string value = key + ":";
        if (value.size() < length)
            value.append(length - value.size(), 'x');
        if (!platform::WritePrivateProfileStringW(section.c_str(), widen(key).c_str(),
                                                  widen(value).c_str(), file.c_str())) {
            std::fprintf(stderr, "write %ld failed\n", i);
            return 1;
        }
    }
    return 0;
}
