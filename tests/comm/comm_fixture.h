// A real communicator on loopback with its send timer stopped, so tests drive the pacing
// tick by tick, and helpers to send and receive datagrams as peers do.
#pragma once

#include "comm/lcommunicator_unit.h"
#include "trace_capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Call {
    std::string id, msg, ip;
};

class Peer {
public:
    Peer() { fSocket.bind(QHostAddress::LocalHost, 0); }
    void Send(const std::string& d, quint16 port)
    {
        fSocket.writeDatagram(d.data(), static_cast<qint64>(d.size()), QHostAddress::LocalHost, port);
    }
    // The next datagram, or nothing within ms (pumping the event loop meanwhile).
    std::optional<std::string> Receive(int ms = 1000)
    {
        QElapsedTimer t;
        t.start();
        while (!fSocket.hasPendingDatagrams() && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            fSocket.waitForReadyRead(5);
        }
        if (!fSocket.hasPendingDatagrams())
            return std::nullopt;
        std::string d(static_cast<size_t>(fSocket.pendingDatagramSize()), '\0');
        d.resize(static_cast<size_t>(fSocket.readDatagram(d.data(), static_cast<qint64>(d.size()))));
        return d;
    }
    QUdpSocket fSocket;
};

class CommFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(true); }

    void Start(bool withCallback)
    {
        TServerReceiveCallback cb;
        if (withCallback)
            cb = [this](const std::string& id, const std::string& msg, const std::string& ip) {
                fCalls.push_back({id, msg, ip});
                return fReply ? fReply(id, msg) : std::string("re:") + msg;
            };
        fComm = std::make_unique<TServerCommunicator>(&fServerSocket, 0, cb);
        fComm->SendTimer.stop();
        fComm->SetClock([this] { return fNow; });
    }
    quint16 Port() const { return fServerSocket.localPort(); }

    // Sends a plain request from a separate peer and waits until the communicator has
    // handled it: everything sent before it has then been handled too.
    void Sync()
    {
        fSyncPeer.Send("sync;", Port());
        auto synced = [this] { return !fCalls.empty() && fCalls.back().id == "sync"; };
        QElapsedTimer t;
        t.start();
        while (!synced() && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(synced()) << "the communicator did not answer";
        fCalls.pop_back();
        fComm->DropLastQueued(); // the sync reply is not part of the test
    }
    // Ticks the send timer until the queue is empty; returns what `peer` received.
    std::vector<std::string> Drain(Peer& peer)
    {
        std::vector<std::string> got;
        while (fComm->QueuedCount() > 0) {
            fComm->ServerOnTimer();
            if (auto d = peer.Receive(500))
                got.push_back(*d);
        }
        return got;
    }

    TraceCapture fTrace;
    QUdpSocket fServerSocket;
    std::unique_ptr<TServerCommunicator> fComm;
    std::vector<Call> fCalls;
    std::function<std::string(const std::string&, const std::string&)> fReply;
    int64_t fNow = 1000000;
    Peer fPeer, fSyncPeer;
};
