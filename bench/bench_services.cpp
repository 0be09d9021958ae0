// Benchmark of the grid requests on generated customer files: "GRILLECLIENTS" and
// "GRILLECLIENTSPOURSUIVIPAIEMENTS" built by the real operator window (offscreen), for
// 1,000 and 9,999 customers, with how each figure grew.
#include "app/Quorvel_Server_unit.h"
#include "bench/bench_timer.h"
#include "bench/customer_file_generator.h"
#include "store/xml_memory.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {
// Each size gets its own directory holding the files the window reads at start-up: the customer
// file, an ini file with the port key, and a Doublons file with only a "Code" header line.
std::map<std::string, double> Measure(int count, const fs::path& dir)
{
    const fs::path work = dir / std::to_string(count);
    fs::create_directories(work / "Data");
    std::ofstream(work / "Data" / "Clients.xml", std::ios::binary) << GenerateCustomerFile(count, 42);
    std::ofstream(work / "Data" / "Parametres.ini") << "[general]\r\nClientsServerPort=0\r\n";
    std::ofstream(work / "Data" / "Doublons.db") << "Code\r\n";
    // The window opens its files through relative ./Data paths, so the working directory must be
    // this size's directory before FormCreate runs.
    fs::current_path(work);
    std::map<std::string, double> r;
    {
        TClients_Form form;
        Clients_Form = &form;
        form.FormCreate();
        size_t bytes = 0;
        r["GRILLECLIENTS"] = TimeMs([&] { bytes = form.BuildGrilleclients("127.0.0.1").size(); });
        std::printf("  %5d customers: GRILLECLIENTS reply %zu bytes", count, bytes);
        r["GRILLECLIENTSPOURSUIVIPAIEMENTS"] =
            TimeMs([&] { bytes = form.GrilleclientsPourSuiviPaiements("").size(); });
        std::printf(", GRILLECLIENTSPOURSUIVIPAIEMENTS reply %zu bytes\n", bytes);
        // Only the time is kept; the reply is not printed.
        r["GRILLECLIENTSPAYS"] = TimeMs([&] { form.GrilleclientsPays(""); });
        Clients_Form = nullptr;
    }
    fs::current_path(dir);
    return r;
}
} // namespace

int main(int argc, char** argv)
{
    UseHugePageXmlMemory(); // as the server does
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const fs::path dir = fs::temp_directory_path() / "quorvel-bench-services";
    fs::create_directories(dir);
    std::printf("Grid requests benchmark (best of 3, ms)\n");
    const auto small = Measure(1000, dir);
    const auto large = Measure(9999, dir);
    PrintGrowth("request", small, large);
    // Leaves the directory before removing it, so the process is not left with a deleted working
    // directory.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
