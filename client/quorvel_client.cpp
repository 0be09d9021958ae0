// quorvel-client: sends one request to a Quorvel server over UDP and prints the reply.
//   quorvel-client [--host ADDR] [--port N] [--timeout MS] [--fields] ID [MESSAGE]
// MESSAGE "-" reads the message from standard input. Exit 0 on a reply, 1 on time-out,
// 2 on bad usage.
#include "comm/lcommunicator_unit.h"
#include "common/lini_manager_unit.h"
#include "common/lstring_manager_unit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <thread>

namespace {
const char* const kUsage =
    "usage: quorvel-client [--host ADDR] [--port N] [--timeout MS] [--fields] ID [MESSAGE]\n"
    "  sends 'ID;MESSAGE' (MESSAGE '-' reads standard input) and prints the reply;\n"
    "  'quorvel-client test' sends the bare probe and expects 'ok'.\n"
    "  The port defaults to ClientsServerPort of ./Data/Parametres.ini, else 4321.\n";

int Usage(const std::string& why)
{
    std::cerr << "quorvel-client: " << why << "\n" << kUsage;
    return 2;
}

// Succeeds only when the whole string is a decimal number. "12x" and the empty string fail, a
// leading '+' is refused and a leading '-' is accepted.
bool ParseInt(const std::string& s, int64_t& v)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The server's own port: the settings file when there is one, as the server reads it.
quint16 DefaultPort()
{
    // The path is relative to the working directory, so this default depends on where the client
    // is started.
    const char* file = "./Data/Parametres.ini";
    if (!std::filesystem::exists(file))
        return 4321;
    M.SetAlertHandler([](const std::string&) {}); // a settings file without the key is fine here
    const TIniManager ini(file);
    const int32_t port = ini.GetInt("general", "ClientsServerPort");
    // Passing nullptr again limits the silent handler to this one read.
    M.SetAlertHandler(nullptr);
    // A zero result falls back to 4321, the same port used when the file is absent.
    return port == 0 ? 4321 : static_cast<quint16>(port);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string host = "127.0.0.1";
    // A port of -1 means none was given, and only then is DefaultPort consulted.
    int64_t port = -1, timeoutMs = 5000;
    bool fields = false;
    std::vector<std::string> rest;
    // Only arguments beginning with "--" are options. "-" and other single-dash words stay
    // positional, so a MESSAGE of "-" reaches the stdin check below.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the next argument by advancing i, so the loop skips it. A missing value throws
        // a string, which the catch below turns into a usage error.
        auto value = [&](const char* name) -> std::string {
            if (i + 1 >= argc)
                throw std::string(name) + " needs a value";
            return argv[++i];
        };
        try {
            if (a == "--host")
                host = value("--host");
            else if (a == "--port") {
                if (!ParseInt(value("--port"), port) || port < 1 || port > 65535)
                    return Usage("--port takes a number from 1 to 65535");
            } else if (a == "--timeout") {
                if (!ParseInt(value("--timeout"), timeoutMs) || timeoutMs < 1)
                    return Usage("--timeout takes a positive number of milliseconds");
            } else if (a == "--fields")
                fields = true;
            else if (a == "--help" || a == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (a.size() > 1 && a.rfind("--", 0) == 0)
                return Usage("unknown option " + a);
            else
                rest.push_back(a);
        } catch (const std::string& why) {
            return Usage(why);
        }
    }
    if (rest.empty() || rest.size() > 2)
        return Usage("give an identifier and at most one message");
    const std::string id = rest[0];
    // The server splits a request at its first ';', so an identifier holding one would be cut
    // short.
    if (id.empty() || id.find(';') != std::string::npos)
        return Usage("the identifier must be non-empty and hold no ';'");
    std::string message;
    // Only a bare "test" is the probe; "test hello" is sent as the ordinary request "test;hello".
    const bool probe = rest.size() == 1 && id == "test";
    if (rest.size() == 2)
        message = rest[1] == "-" ? std::string(std::istreambuf_iterator<char>(std::cin), {}) : rest[1];

    QHostAddress address;
    // Accepts an address literal only; no host name is looked up.
    if (!address.setAddress(QString::fromStdString(host)))
        return Usage("--host takes an IPv4 address");
    const quint16 to = port > 0 ? static_cast<quint16>(port) : DefaultPort();

    QUdpSocket socket;
    // Port 0 lets the system choose a free port. The server replies to the port a request came
    // from, so replies arrive on this socket.
    if (!socket.bind(QHostAddress::AnyIPv4, 0)) {
        std::cerr << "quorvel-client: cannot open a UDP socket\n";
        return 1;
    }
    const std::vector<std::string> datagrams =
        probe ? std::vector<std::string>{"test"} : SplitIntoDatagrams(id, message);
    for (const auto& d : datagrams) {
        if (socket.writeDatagram(d.data(), static_cast<qint64>(d.size()), address, to) < 0) {
            std::cerr << "quorvel-client: cannot send to " << host << ":" << to << "\n";
            return 1;
        }
        if (datagrams.size() > 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // let the server keep up
    }

    std::map<int64_t, std::string> slices;
    int64_t expected = -1;
    std::string reply;
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    while (!done) {
        // The time left is measured from one start, so the whole wait stays within timeoutMs
        // however many unrelated datagrams arrive.
        const int64_t left = timeoutMs - clock.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(static_cast<int>(left)))
            break;
        while (!done && socket.hasPendingDatagrams()) {
            std::string d(static_cast<size_t>(std::max<qint64>(socket.pendingDatagramSize(), 0)), '\0');
            const qint64 n = socket.readDatagram(d.data(), static_cast<qint64>(d.size()));
            if (n < 0)
                continue;
            d.resize(static_cast<size_t>(n));
            // During a probe, every datagram other than "ok" is ignored.
            if (probe) {
                if (d == "ok") {
                    reply = d;
                    done = true;
                }
            } else if (SM.GetField(d, 1, ';') == "partiel" && SM.GetField(d, 4, ';') == id) {
                // A fragment of the reply to this identifier. One whose index or count is not a
                // number is skipped.
                int64_t k = 0, count = 0;
                if (!ParseInt(SM.GetField(d, 2, ';'), k) || !ParseInt(SM.GetField(d, 3, ';'), count))
                    continue;
                // "partiel;" is 8 characters, followed by both numbers, their two ';', the
                // identifier and its ';'. For slice 2 of 3 under "42": 8 + 1 + 1 + 2 + 2 + 1 = 15,
                // the length of "partiel;2;3;42;".
                const size_t head = 8 + SM.GetField(d, 2, ';').size() + SM.GetField(d, 3, ';').size() + 2 +
                                    id.size() + 1;
                // Slices are stored by index, so arrival order does not matter and a repeated
                // index overwrites. The map yields them in ascending order when they are joined.
                slices[k] = head <= d.size() ? d.substr(head) : std::string();
                expected = count;
                // The reply is complete once as many distinct indices as the announced count have
                // arrived.
                if (static_cast<int64_t>(slices.size()) == expected) {
                    for (const auto& [index, slice] : slices)
                        reply += slice;
                    done = true;
                }
            } else if (d.compare(0, id.size() + 1, id + ";") == 0) {
                // A whole reply starts with "ID;"; replies under any other identifier are skipped.
                reply = d.substr(id.size() + 1);
                done = true;
            }
        }
    }
    if (!done) {
        std::cerr << "quorvel-client: no reply to " << id << " from " << host << ":" << to << " within "
                  << timeoutMs << " ms\n";
        return 1;
    }
    // Prints each ';'-separated field of the reply on its own line.
    if (fields) {
        const int32_t n = SM.FieldCount(reply, ';');
        for (int32_t i = 1; i <= n; ++i)
            std::cout << SM.GetField(reply, i, ';') << "\n";
    } else {
        std::cout << reply << "\n";
    }
    return 0;
}
