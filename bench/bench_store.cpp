// Benchmark of the path store on generated customer files: load, one read by code, the
// four reads per record of a full grid, 1,000 updates of one field, save. Prints each
// figure for 1,000 and 9,999 customers and how it grew.
#include "bench/bench_timer.h"
#include "bench/customer_file_generator.h"
#include "common/lstring_manager_unit.h"
#include "store/lxmldbmanager_unit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {
std::map<std::string, double> Measure(int count, const std::string& dir)
{
    // The customer file is written first, so the "load" figure below times only the construction
    // of the store from it.
    const std::string file = dir + "/Clients" + std::to_string(count) + ".xml";
    std::ofstream(file, std::ios::binary) << GenerateCustomerFile(count, 42);
    std::map<std::string, double> r;
    std::unique_ptr<TXMLDBManager> store;
    r["load"] = TimeMs([&] { store = std::make_unique<TXMLDBManager>(file); });
    // The codes come back as one ';'-separated string, and GetField counts fields from 1, which is
    // why the loop runs from 1 to n.
    const std::string codes = store->GET("clients.client.code", -1);
    const int n = SM.FieldCount(codes, ';');
    std::vector<std::string> codeList;
    for (int i = 1; i <= n; ++i)
        codeList.push_back(SM.GetField(codes, i, ';'));
    // With 9,999 codes this picks index 4,999, a record from the middle of the file.
    const std::string middle = codeList[codeList.size() / 2];
    r["one read by code"] = TimeMs([&] { store->GET("clients.client-code=" + middle + ".societe", -1); }, 20);
    size_t bytes = 0;
    // Four reads per record, as a grid row needs them: company, contact, and the town and country
    // of the billing address.
    r["full grid reads"] = TimeMs([&] {
        for (const auto& code : codeList) {
            const std::string p = "clients.client-code=" + code;
            bytes += store->GET(p + ".societe", -1).size() + store->GET(p + ".contact", -1).size() +
                     store->GET(p + ".adresses.adresse.tag=facturation..ville", -1).size() +
                     store->GET(p + ".adresses.adresse.tag=facturation..pays", -1).size();
        }
    });
    // For 1,000 customers, 7 and 1,000 share no factor, so each of the 1,000 updates hits a
    // different code; for 9,999, i*7 stays below 9,999, so the updates touch every seventh code.
    r["1000 updates"] = TimeMs([&] {
        for (int i = 0; i < 1000; ++i)
            store->PUT("clients.client-code=" + codeList[static_cast<size_t>(i * 7) % codeList.size()] +
                       ".contact=MME TEST " + std::to_string(i));
    });
    r["save"] = TimeMs([&] { store->Save(); });
    // bytes grows with every run of the timed lambda, and the division by 3 matches the three runs
    // that "best of 3" announces.
    std::printf("  %5d customers, %zu bytes read per grid\n", count, bytes / 3);
    return r;
}
} // namespace

int main()
{
    const std::string dir = std::filesystem::temp_directory_path() / "quorvel-bench-store";
    std::filesystem::create_directories(dir);
    std::printf("Path store benchmark (best of 3, ms)\n");
    const auto small = Measure(1000, dir);
    const auto large = Measure(9999, dir);
    // Rows come out in the map's alphabetical order, and growth is the 9,999-customer time divided
    // by the 1,000-customer time.
    std::printf("%-20s %12s %12s %8s\n", "operation", "1,000", "9,999", "growth");
    for (const auto& [name, ms] : large)
        std::printf("%-20s %12.3f %12.3f %7.1fx\n", name.c_str(), small.at(name), ms, ms / small.at(name));
    // Removes the generated customer files of both sizes.
    std::filesystem::remove_all(dir);
    return 0;
}
