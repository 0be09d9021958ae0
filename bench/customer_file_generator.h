// Deterministic generator of realistic customer files (French and African pharmacies),
// for benchmarks, tests and the sample data shipped with the server.
#pragma once

#include <cstdint>
#include <string>

// An XML customer file of `count` records (codes 0001 upwards, with a few duplicate codes
// and odd values: unknown carriers, missing flags, lower-case names, escapable characters,
// a record without invoicing address). The same count and seed give the same bytes.
std::string GenerateCustomerFile(int count, uint32_t seed);
