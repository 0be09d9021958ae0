// quorvel-genclients COUNT [SEED]: writes a generated customer file to standard output.
#include "bench/customer_file_generator.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: quorvel-genclients COUNT [SEED]\n";
        return 2;
    }
    // atoi yields 0 for text that is not a number, so a bad COUNT produces an empty file instead
    // of an error.
    const int count = std::atoi(argv[1]);
    // Without SEED the seed is 1, so repeated runs with the same COUNT give the same file.
    const uint32_t seed = argc == 3 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
    if (count < 0 || count > 99999) {
        std::cerr << "quorvel-genclients: COUNT from 0 to 99999\n";
        return 2;
    }
    std::cout << GenerateCustomerFile(count, seed);
    return 0;
}
