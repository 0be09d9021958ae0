// Server side of the UDP request/reply protocol: joins fragmented requests, hands each
// complete request to the receive callback and queues the reply, cut into fragments
// beyond CONST_MESSAGE_MAX_SIZE, paced by SendTimer. Runs on the Qt event loop.
#pragma once

#include "comm/comm_settings.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QUdpSocket;

// (identifier, message, sender's dotted IPv4 address) -> reply text.
using TServerReceiveCallback =
    std::function<std::string(const std::string& theID, const std::string& theMsg,
                              const std::string& theSourceIP)>;

// Where a datagram came from, and where its reply goes.
struct TPeer {
    QHostAddress address;
    quint16 port = 0;
    bool operator<(const TPeer& o) const
    {
        return std::make_pair(address.toIPv4Address(), port) <
               std::make_pair(o.address.toIPv4Address(), o.port);
    }
};

// One datagram text waiting to leave, with its own destination.
struct TOutgoing {
    std::string text;
    TPeer to;
};

// Cuts a text under an identifier into the datagram texts that carry it: one
// "ID;text" when it fits, else "partiel;k;n;ID;slice" for k = 1..n.
std::vector<std::string> SplitIntoDatagrams(const std::string& AnID, const std::string& AMsg);

class TServerCommunicator : public QObject {
    Q_OBJECT
public:
    // Keeps the socket (owned by the caller) and the callback, starts both timers and
    // listens on APort on all interfaces, writing "Server en ecoute" on success.
    TServerCommunicator(QUdpSocket* AComponent, quint16 APort, TServerReceiveCallback OnReceiveCallback,
                        QObject* parent = nullptr);
    ~TServerCommunicator() override;

    // True while the listening socket is bound.
    bool IsConnected() const;
    // Listens again when the socket is not listening.
    void CheckConnexion();
    // Handles one datagram from `from` (what the socket's arrival event does per datagram).
    void OnRe(const std::string& RcMsg, const TPeer& from);
    // Queues the reply AMsg to the request AnID for `to`, fragmented when long.
    void SendWithLengthManagement(const std::string& AMsg, const std::string& AnID, const TPeer& to);
    // Sends at most one datagram: the one refused last time, else the head of the queue.
    void OnCanS();
    // The send timer's tick: OnCanS when something waits.
    void ServerOnTimer();
    // Removes and returns the head of the queue; an empty text when there is none.
    TOutgoing GetNewChunk();

    // Test seams.
    size_t QueuedCount() const { return fSendBuffer.size() + (TempBuffer.text.empty() ? 0 : 1); }
    size_t ReassemblyCount() const { return fIncoming.size(); }
    size_t ReassemblyBytes() const { return fIncomingBytes; }
    void SetClock(std::function<int64_t()> nowMs) { fNowMs = std::move(nowMs); }
    void SetReassemblyCap(size_t bytes) { fMaxReassemblyBytes = bytes; }
    void DropLastQueued()
    {
        if (!fSendBuffer.empty())
            fSendBuffer.pop_back();
    }
    // Replaces the socket write (returns bytes sent, or -1 when refused).
    void SetSender(std::function<int64_t(const TOutgoing&)> send) { fSend = std::move(send); }

    QTimer fConnexionTimer;
    QTimer SendTimer;

private:
    struct TReassembly {
        std::vector<std::string> parts; // one slot per fragment; an empty slot is not yet received
        int64_t lastTouched = 0;
        size_t bytes = 0;
    };

    void ReadPendingDatagrams();
    bool Listen();
    void Discard(const TPeer& from);
    void DropIdle();
    bool MakeRoom(size_t needed, const TPeer& keep);
    int64_t Send(const TOutgoing& d);

    TServerReceiveCallback fOnReceiveCallback;
    QUdpSocket* fComponent;
    int32_t fPort;
    std::map<TPeer, TReassembly> fIncoming; // one half-joined request per sender
    size_t fIncomingBytes = 0;
    size_t fMaxReassemblyBytes = kMaxReassemblyBytes;
    std::deque<TOutgoing> fSendBuffer;
    TOutgoing TempBuffer;
    int fRefusals = 0;
    std::function<int64_t()> fNowMs;
    std::function<int64_t(const TOutgoing&)> fSend;
};
