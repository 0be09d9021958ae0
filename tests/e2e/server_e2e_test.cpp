// The real quorvel-server, headless in a temporary directory with the shipped data, on a
// free port, spoken to over UDP as the client programs do.
#include "comm/lcommunicator_unit.h"
#include "temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <cctype>

namespace {

namespace fs = std::filesystem;

quint16 FreePort()
{
    QUdpSocket s;
    // Port 0 lets the system pick a free port. The socket closes when s goes out of scope, leaving
    // that number for the server's settings.
    s.bind(QHostAddress::AnyIPv4, 0);
    return s.localPort();
}

// Exit code and captured output of one client process run.
struct ClientRun {
    int exitCode = -1;
    std::string out, err;
};

class ServerTest : public ::testing::Test {
protected:
    ServerTest()
    {
        // fDir exists before this body runs, so the shipped Data tree is copied into the temporary
        // directory, and the settings carry the chosen port.
        fs::copy(QUORVEL_SHIPPED_DATA, "Data", fs::copy_options::recursive);
        fPort = FreePort();
        WriteSettings(std::to_string(fPort));
        // The test's own socket is bound to an ephemeral loopback port, so the server's replies
        // come back to it.
        fPeer.bind(QHostAddress::LocalHost, 0);
    }
    ~ServerTest() override { Stop(); }

    void WriteSettings(const std::string& port)
    {
        // The port is written as text, so a test can store a value above 65535.
        std::ofstream("Data/Parametres.ini") << "[general]\r\nClientsServerPort=" << port
                                             << "\r\nCopieMailSituation=copie@quorvel-pharma.fr\r\n";
    }
    // Starts the server and waits until it listens.
    void Start()
    {
        // The server runs in the temporary directory, so it reads the copied ./Data.
        fServer.setWorkingDirectory(QString::fromStdString(fs::current_path().string()));
        fServer.start(QUORVEL_SERVER_PATH, {"--headless"});
        ASSERT_TRUE(fServer.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        // Standard output is polled in 50 ms steps for up to 10 s, until the listening banner
        // appears. Standard error is shown if it never does.
        while (fOut.find("Server en ecoute") == std::string::npos && t.elapsed() < 10000) {
            fServer.waitForReadyRead(50);
            fOut += fServer.readAllStandardOutput().toStdString();
        }
        ASSERT_NE(std::string::npos, fOut.find("Server en ecoute")) << fServer.readAllStandardError().toStdString();
    }
    // Ends the server with SIGTERM; returns its exit code.
    int Stop()
    {
        // If the server has already exited, its last exit code is returned.
        if (fServer.state() == QProcess::NotRunning)
            return fServer.exitCode();
        fServer.terminate();
        fServer.waitForFinished(10000);
        fErr += fServer.readAllStandardError().toStdString();
        // A crash returns -1, so only a normal exit can match EXPECT_EQ(0, Stop()).
        return fServer.exitStatus() == QProcess::NormalExit ? fServer.exitCode() : -1;
    }
    // One datagram to the server and the next one back.
    std::optional<std::string> Exchange(const std::string& datagram, quint16 port = 0)
    {
        // A port of 0 means the configured server port.
        fPeer.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()), QHostAddress::LocalHost,
                            port ? port : fPort);
        return Receive();
    }
    std::optional<std::string> Receive(int ms = 3000)
    {
        // Waits only when nothing is already queued, and returns nullopt on timeout.
        if (!fPeer.hasPendingDatagrams() && !fPeer.waitForReadyRead(ms))
            return std::nullopt;
        std::string d(static_cast<size_t>(fPeer.pendingDatagramSize()), '\0');
        // The buffer is sized to the pending datagram, then trimmed to the bytes actually read.
        d.resize(static_cast<size_t>(fPeer.readDatagram(d.data(), static_cast<qint64>(d.size()))));
        return d;
    }
    // quorvel-client against the running server.
    ClientRun Client(const QStringList& args)
    {
        QProcess p;
        // The client always gets --port with the test's port ahead of the service arguments.
        p.start(QUORVEL_CLIENT_PATH, QStringList{"--port", QString::number(fPort)} + args);
        p.waitForFinished(20000);
        return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    TempWorkDir fDir;
    quint16 fPort = 0;
    QProcess fServer;
    std::string fOut, fErr;
    QUdpSocket fPeer;
};

TEST_F(ServerTest, ProbeUnknownIdentifiersAndDispatcherAnswers)
{
    Start();
    // A bare probe gets "ok", and a probe with arguments gets its identifier back. An unknown
    // identifier is echoed with ";" and logged in trace.txt.
    EXPECT_EQ("ok", Exchange("test"));
    EXPECT_EQ("test;ok", Exchange("test;x"));
    EXPECT_EQ("NOPE;", Exchange("NOPE;x"));
    EXPECT_NE(std::string::npos,
              TempWorkDir::ReadFile("trace.txt").find("Quorvel_Server.onReceiveClients : Id non reconnu : NOPE\r\n"));
    EXPECT_EQ("CANCELRESERVATION;", Exchange("CANCELRESERVATION;1234"));
    // The copy address from the settings file is appended to the two addresses sent.
    EXPECT_EQ("INFOCLIENTMAILFORSITUATION;a@b.fr;c@d.fr;copie@quorvel-pharma.fr",
              Exchange("INFOCLIENTMAILFORSITUATION;a@b.fr;c@d.fr"));
    EXPECT_EQ(0, Stop());
    // Standard error is only read by Stop, so the ERROR line is checked afterwards.
    EXPECT_NE(std::string::npos, fErr.find("ERROR: Quorvel_Server.onReceiveClients : Id non reconnu : NOPE"));
}

TEST_F(ServerTest, PortTakesItsLow16Bits)
{
    // 70000 − 65536 = 4464, which is the port the server really listens on.
    WriteSettings("70000");
    Start();
    EXPECT_EQ("ok", Exchange("test", 4464));
}

TEST_F(ServerTest, TerminationSavesTheCustomerFileEvenUnchanged)
{
    // After shutdown this one-line customer file must come back re-indented, with a newline and
    // six spaces before <code>.
    std::ofstream("Data/Clients.xml") << "<quorvel><clients><client code=\"0001\"><code>0001</code></client>"
                                         "</clients></quorvel>";
    Start();
    EXPECT_EQ(0, Stop());
    const std::string saved = TempWorkDir::ReadFile("Data/Clients.xml");
    EXPECT_NE(std::string::npos, saved.find("<client code=\"0001\">\n      <code>0001</code>")) << saved;
}

TEST_F(ServerTest, MissingCustomerFileStopsWithStatus1)
{
    fs::remove("Data/Clients.xml");
    fServer.setWorkingDirectory(QString::fromStdString(fs::current_path().string()));
    fServer.start(QUORVEL_SERVER_PATH, {"--headless"});
    // Without the customer file, the server exits with status 1 before listening and does not
    // create the file.
    ASSERT_TRUE(fServer.waitForFinished(10000));
    EXPECT_EQ(1, fServer.exitCode());
    const std::string err = fServer.readAllStandardError().toStdString();
    EXPECT_NE(std::string::npos, err.find("./Data/Clients.xml")) << err;
    EXPECT_EQ(std::string::npos, fServer.readAllStandardOutput().toStdString().find("Server en ecoute"));
    EXPECT_FALSE(fs::exists("Data/Clients.xml"));
}

TEST_F(ServerTest, ServicesThroughTheClient)
{
    Start();
    const ClientRun codes = Client({"LISTECLIENTS"});
    ASSERT_EQ(0, codes.exitCode) << codes.err;
    // The trailing newline is dropped, and the customer count is the separators plus one.
    const std::string list = codes.out.substr(0, codes.out.size() - 1);
    const size_t count = static_cast<size_t>(std::count(list.begin(), list.end(), ';')) + 1;
    EXPECT_EQ(500u, count);

    // The grid of the sample file is longer than one datagram: it comes in fragments.
    fPeer.writeDatagram("GRILLECLIENTS;", 14, QHostAddress::LocalHost, fPort);
    const std::optional<std::string> first = Receive();
    ASSERT_TRUE(first);
    EXPECT_EQ(0u, first->find("partiel;1;"));
    const ClientRun grid = Client({"--fields", "GRILLECLIENTS"});
    ASSERT_EQ(0, grid.exitCode);
    // --fields prints one field per line, five per customer, starting with the code.
    EXPECT_EQ(5 * count, static_cast<size_t>(std::count(grid.out.begin(), grid.out.end(), '\n')));
    EXPECT_EQ(0u, grid.out.find("0001\n"));

    const ClientRun info = Client({"--fields", "INFOCLIENT", "0012"});
    EXPECT_EQ(0u, info.out.find("0012\n"));
    // An unknown code gives an empty answer line.
    EXPECT_EQ("\n", Client({"INFOCLIENT", "457"}).out);

    // Codes are reserved one after another past the highest existing one.
    EXPECT_EQ("0501\n", Client({"NEWCLIENTCODE"}).out);
    EXPECT_EQ("0502\n", Client({"NEWCLIENTCODE"}).out);
    EXPECT_EQ("\n", Client({"CANCELRESERVATION", "0501"}).out);

    // UPDATEGRILLECLIENTS reports changes: nothing at first, then the deleted code with "del".
    EXPECT_EQ("\n", Client({"UPDATEGRILLECLIENTS"}).out);
    EXPECT_EQ("ok\n", Client({"DELETECLIENT", "0012"}).out);
    EXPECT_EQ("0012;del\n", Client({"UPDATEGRILLECLIENTS"}).out);
    EXPECT_EQ(std::string::npos, Client({"LISTECLIENTS"}).out.find("0012"));

    const ClientRun minoration = Client({"MINORATIONLIST"});
    EXPECT_EQ(0, minoration.exitCode);
    ASSERT_GT(minoration.out.size(), 5u);
    // The list is four-digit groups separated by ';', followed by a final newline that the loop
    // skips.
    for (size_t i = 0; i + 1 < minoration.out.size(); ++i)
        EXPECT_TRUE(i % 5 == 4 ? minoration.out[i] == ';' : std::isdigit(static_cast<unsigned char>(minoration.out[i])))
            << minoration.out;
    const ClientRun pays = Client({"--fields", "GRILLECLIENTSPAYS"});
    // These counts use count − 1 because 0012 was deleted: two fields per customer for the country
    // grid, eight for the payment tracking grid.
    EXPECT_EQ(2 * (count - 1), static_cast<size_t>(std::count(pays.out.begin(), pays.out.end(), '\n')));
    const ClientRun suivi = Client({"--fields", "GRILLECLIENTSPOURSUIVIPAIEMENTS"});
    EXPECT_EQ(8 * (count - 1), static_cast<size_t>(std::count(suivi.out.begin(), suivi.out.end(), '\n')));
    EXPECT_EQ(0, Stop());
}

} // namespace
