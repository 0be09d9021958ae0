// quorvel-client against a communicator in this process.
#include "comm_fixture.h"
#include "temp_dir.h"

#include <QProcess>

#include <fstream>

namespace {

struct ClientRun {
    // The exit code stays -1 unless Run fills it in from the process.
    int exitCode = -1;
    std::string out, err;
};

class ClientTest : public CommFixture {
protected:
    void SetUp() override
    {
        CommFixture::SetUp();
        // The fixture stops the send timer so that tests tick it by hand. The external client
        // expects replies without any ticking, so the timer is started again.
        fComm->SendTimer.start(); // real pacing for the client's sake
    }
    ClientRun Run(const QStringList& args, const std::string& input = "")
    {
        QProcess p;
        p.start(QUORVEL_CLIENT_PATH, args);
        p.waitForStarted();
        p.write(input.data(), static_cast<qint64>(input.size()));
        // Closing stdin lets the client see the end of its input.
        p.closeWriteChannel();
        QElapsedTimer t;
        t.start();
        // The communicator lives in this thread, so events are pumped while waiting. A plain
        // waitForFinished would block the server from answering, and the loop gives up after 20 s.
        while (p.state() != QProcess::NotRunning && t.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            p.waitForFinished(5);
        }
        return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }
    QStringList Base() const { return {"--port", QString::number(Port())}; }
};

TEST_F(ClientTest, RoundTripsAHundredThousandBytesEachWay)
{
    std::string request;
    for (int i = 0; i < 100000; ++i)
        request.push_back(static_cast<char>('a' + i % 26));
    fReply = [](const std::string&, const std::string& msg) {
        return std::string(msg.rbegin(), msg.rend());
    };
    // "-" makes the client read its message from stdin.
    const ClientRun r = Run(Base() << "ECHO" << "-", request);
    ASSERT_EQ(0, r.exitCode) << r.err;
    // A single call shows that the 100000 bytes were split into fragments and joined back into one
    // request.
    ASSERT_EQ(1u, fCalls.size());
    EXPECT_EQ(request, fCalls[0].msg);
    // The reply is reversed by the test's callback, and the client prints it with a trailing
    // newline.
    EXPECT_EQ(std::string(request.rbegin(), request.rend()) + "\n", r.out);
}

TEST_F(ClientTest, ProbeFieldsAndDefaults)
{
    ClientRun r = Run(Base() << "test");
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ("ok\n", r.out);
    // The probe is answered by the communicator itself and never reaches the callback.
    EXPECT_TRUE(fCalls.empty());

    fReply = [](const std::string&, const std::string&) { return std::string("a;;c"); };
    r = Run(Base() << "--fields" << "LISTE" << "x");
    EXPECT_EQ(0, r.exitCode);
    // --fields prints each ';' field on its own line, so the empty middle field gives an empty
    // line.
    EXPECT_EQ("a\n\nc\n", r.out);

    r = Run(Base() << "LISTE"); // no message: 'LISTE;'
    EXPECT_EQ(0, r.exitCode);
    // Two calls are expected because the earlier "LISTE x" run was the first.
    ASSERT_EQ(2u, fCalls.size());
    EXPECT_EQ("", fCalls[1].msg);
}

TEST_F(ClientTest, PortFromTheSettingsFile)
{
    TempWorkDir dir;
    std::filesystem::create_directory("Data");
    std::ofstream("Data/Parametres.ini") << "[general]\r\nClientsServerPort=" << Port() << "\r\n";
    // Without --port, the client takes ClientsServerPort from Data/Parametres.ini in the working
    // directory.
    const ClientRun r = Run({"test"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("ok\n", r.out);
}

TEST_F(ClientTest, TimeOutAndBadUsage)
{
    QUdpSocket silent;
    // This socket is bound but never answers, so the client gives up after its 200 ms timeout.
    silent.bind(QHostAddress::LocalHost, 0);
    ClientRun r = Run({"--port", QString::number(silent.localPort()), "--timeout", "200", "INFOCLIENT", "0001"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("no reply to INFOCLIENT"));
    EXPECT_EQ("", r.out);

    // The bad usages are: no arguments, a non-numeric port, an unknown option, too many words, an
    // id containing ';', and an option with no value. Each one exits with 2 and prints the usage.
    for (const QStringList& bad : {QStringList{}, QStringList{"--port", "x", "A"}, QStringList{"--bogus", "A"},
                                   QStringList{"A", "b", "c"}, QStringList{"A;B"}, QStringList{"--timeout"}}) {
        r = Run(bad);
        EXPECT_EQ(2, r.exitCode) << bad.join(' ').toStdString();
        EXPECT_NE(std::string::npos, r.err.find("usage:"));
    }
}

} // namespace
