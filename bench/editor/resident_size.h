// The process's resident sizes for the editor benchmarks.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace tabulo::bench {

// A field of /proc/self/status in MiB (VmRSS, VmHWM).
inline double statusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
    }
    return 0;
}

}  // namespace tabulo::bench
