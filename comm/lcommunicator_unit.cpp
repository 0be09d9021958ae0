// Datagram exchange: reassembly per sender, reply fragmentation, paced send queue.
#include "comm/lcommunicator_unit.h"

#include "common/lstring_manager_unit.h"
#include "common/ltrace_unit.h"

#include <QUdpSocket>

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstdio>

namespace {
// Uses steady time, which wall-clock changes do not affect. It is the default fNowMs behind idle
// and eviction ages.
int64_t SteadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A fragment count: plain decimal digits, 0 to kMaxFragmentCount.
bool ParseFragmentCount(const std::string& text, int32_t& count)
{
    // At most nine digits keeps the value below 2^31, so it fits an int32_t; only then is it
    // compared with the limit.
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    // The digit checks above guarantee the parse succeeds, so its result is not inspected.
    std::from_chars(text.data(), text.data() + text.size(), count);
    return count <= kMaxFragmentCount;
}

std::string DottedAddress(const QHostAddress& a)
{
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return (ok ? QHostAddress(v4) : a).toString().toStdString();
}

std::string PeerText(const TPeer& p) { return DottedAddress(p.address) + ":" + std::to_string(p.port); }
} // namespace

// Rounds the slice count up. 45,000 characters give (45,000 + 19,999) / 20,000 = 3 datagrams, with
// slices of 20,000, 20,000 and 5,000. Exactly 20,000 characters still go whole as "ID;text".
std::vector<std::string> SplitIntoDatagrams(const std::string& AnID, const std::string& AMsg)
{
    const size_t max = static_cast<size_t>(CONST_MESSAGE_MAX_SIZE);
    if (AMsg.size() <= max)
        return {AnID + ";" + AMsg};
    const size_t n = (AMsg.size() + max - 1) / max;
    std::vector<std::string> out;
    out.reserve(n);
    for (size_t k = 1; k <= n; ++k)
        out.push_back("partiel;" + std::to_string(k) + ";" + std::to_string(n) + ";" + AnID + ";" +
                      AMsg.substr((k - 1) * max, max));
    return out;
}

// The clock starts as the steady one; SetClock can replace it afterwards.
TServerCommunicator::TServerCommunicator(QUdpSocket* AComponent, quint16 APort,
                                         TServerReceiveCallback OnReceiveCallback, QObject* parent)
    : QObject(parent), fOnReceiveCallback(std::move(OnReceiveCallback)), fComponent(AComponent),
      fPort(APort), fNowMs(SteadyNowMs)
{
    connect(fComponent, &QUdpSocket::readyRead, this, &TServerCommunicator::ReadPendingDatagrams);
    fConnexionTimer.setInterval(kConnexionCheckIntervalMs);
    // The once-a-second tick both listens again and drops idle reassemblies, so stale ones go even
    // when no datagram arrives.
    connect(&fConnexionTimer, &QTimer::timeout, this, [this] {
        CheckConnexion();
        DropIdle();
    });
    fConnexionTimer.start();
    SendTimer.setInterval(kSendIntervalMs);
    connect(&SendTimer, &QTimer::timeout, this, &TServerCommunicator::ServerOnTimer);
    SendTimer.start();
    if (Listen()) {
        std::printf("Server en ecoute\n");
        std::fflush(stdout);
    }
}

TServerCommunicator::~TServerCommunicator() = default;

bool TServerCommunicator::Listen()
{
    // Aborting first resets the socket from any state, so bind can be retried on every tick after
    // a failure.
    fComponent->abort();
    return fComponent->bind(QHostAddress::AnyIPv4, static_cast<quint16>(fPort));
}

bool TServerCommunicator::IsConnected() const
{
    return fComponent->state() == QAbstractSocket::BoundState;
}

void TServerCommunicator::CheckConnexion()
{
    if (!IsConnected())
        Listen();
}

void TServerCommunicator::ReadPendingDatagrams()
{
    // Reads every queued datagram per arrival event, since one event can stand for several
    // datagrams.
    while (fComponent->hasPendingDatagrams()) {
        const int64_t pending = fComponent->pendingDatagramSize();
        // A negative pending size gives an empty buffer, and a size above kMaxDatagramSize is
        // clamped, so the read cuts the datagram at that length.
        std::string data(static_cast<size_t>(std::clamp<int64_t>(pending, 0, kMaxDatagramSize)), '\0');
        TPeer from;
        const int64_t n = fComponent->readDatagram(data.data(), static_cast<int64_t>(data.size()),
                                                   &from.address, &from.port);
        if (n < 0)
            break;
        data.resize(static_cast<size_t>(n));
        bool ok = false;
        // Mapped IPv6 senders are rewritten as plain IPv4 so a sender always meets the same TPeer
        // key, which compares IPv4 values and ports.
        const quint32 v4 = from.address.toIPv4Address(&ok);
        if (ok)
            from.address = QHostAddress(v4);
        OnRe(data, from);
    }
}

// Keeps fIncomingBytes equal to the sum of every reassembly's bytes by subtracting the entry's
// share before erasing it.
void TServerCommunicator::Discard(const TPeer& from)
{
    const auto it = fIncoming.find(from);
    if (it == fIncoming.end())
        return;
    fIncomingBytes -= it->second.bytes;
    fIncoming.erase(it);
}

// Drops requests last touched more than kReassemblyIdleMs ago. Ages come from fNowMs, so a test
// clock drives them.
void TServerCommunicator::DropIdle()
{
    const int64_t now = fNowMs();
    for (auto it = fIncoming.begin(); it != fIncoming.end();) {
        if (now - it->second.lastTouched > kReassemblyIdleMs) {
            M.Mess("TServerCommunicator.OnRe:requete partielle abandonnee (inactive) ", PeerText(it->first));
            fIncomingBytes -= it->second.bytes;
            it = fIncoming.erase(it);
        } else {
            ++it;
        }
    }
}

// Evicts the least recently touched request of any other sender until needed fits. Returns false
// when only keep's own request, or nothing, remains and the total is still too large.
bool TServerCommunicator::MakeRoom(size_t needed, const TPeer& keep)
{
    while (fIncomingBytes + needed > fMaxReassemblyBytes) {
        auto oldest = fIncoming.end();
        for (auto it = fIncoming.begin(); it != fIncoming.end(); ++it)
            if (!(it->first.address == keep.address && it->first.port == keep.port) &&
                (oldest == fIncoming.end() || it->second.lastTouched < oldest->second.lastTouched))
                oldest = it;
        if (oldest == fIncoming.end())
            return false;
        M.Mess("TServerCommunicator.OnRe:requete partielle abandonnee (memoire) ", PeerText(oldest->first));
        fIncomingBytes -= oldest->second.bytes;
        fIncoming.erase(oldest);
    }
    return true;
}

void TServerCommunicator::OnRe(const std::string& RcMsgIn, const TPeer& from)
{
    // Copied because a completed reassembly replaces the text with the joined message.
    std::string RcMsg = RcMsgIn;
    bool PartialComplete = false;
    // Idle requests are also dropped on every datagram, not only on the timer tick.
    DropIdle();
    const std::string f1 = SM.GetField(RcMsg, 1, ';');
    if (f1 == "partiel") {
        const std::string f2 = SM.GetField(RcMsg, 2, ';');
        const std::string f3 = SM.GetField(RcMsg, 3, ';');
        const std::string f4 = SM.GetField(RcMsg, 4, ';');
        // A first fragment starts afresh and drops any half-joined request from the same sender,
        // so each sender has one request being joined at a time.
        if (f2 == "1")
            Discard(from);
        auto it = fIncoming.find(from);
        // The count is read only when the entry is created; the count in later fragments is never
        // compared with it.
        if (it == fIncoming.end()) {
            int32_t count = 0;
            if (!ParseFragmentCount(f3, count)) {
                M.Error("TServerCommunicator.OnRe:nombre de fragments refuse ", f3, PeerText(from));
                return;
            }
            // Each slot is charged before it holds text, plus 64 bytes: 256 fragments cost 256 *
            // sizeof(std::string) + 64 up front.
            const size_t overhead = static_cast<size_t>(count) * sizeof(std::string) + 64;
            if (!MakeRoom(overhead, from)) {
                M.Error("TServerCommunicator.OnRe:memoire de reassemblage pleine ", PeerText(from));
                return;
            }
            TReassembly r;
            r.parts.resize(static_cast<size_t>(count));
            r.bytes = overhead;
            fIncomingBytes += overhead;
            it = fIncoming.emplace(from, std::move(r)).first;
        }
        TReassembly& buf = it->second;
        buf.lastTouched = fNowMs();
        // For fragment 1 the offset leaves the identifier out of the sum, so that slice keeps
        // "ID;" in front. The joined text then reads "ID;" plus the message, which the
        // plain-request branch below splits. Later fragments also skip the identifier and its ';'.
        const int32_t start = f2 == "1"
                                  ? static_cast<int32_t>(f1.size() + f2.size() + f3.size()) + 4
                                  : static_cast<int32_t>(f1.size() + f2.size() + f3.size() + f4.size()) + 5;
        const std::string InterestingPart =
            SM.MyStrCopy(RcMsg, start, static_cast<int32_t>(RcMsg.size()));
        int64_t index = 0;
        const bool isIndex = SM.IsAInteger(f2) &&
                             std::from_chars(f2.data(), f2.data() + f2.size(), index).ec == std::errc();
        // An index that is not a number, or lies outside 1 to the count, is traced and its text
        // dropped; the completeness check still runs.
        if (isIndex && index >= 1 && index <= static_cast<int64_t>(buf.parts.size())) {
            std::string& slot = buf.parts[static_cast<size_t>(index - 1)];
            // Only growth needs room, so a slice no longer than the slot's current text always
            // fits. When room cannot be made, the sender's whole request is dropped.
            if (InterestingPart.size() > slot.size() &&
                !MakeRoom(InterestingPart.size() - slot.size(), from)) {
                M.Error("TServerCommunicator.OnRe:memoire de reassemblage pleine ", PeerText(from));
                Discard(from);
                return;
            }
            // Both totals move by the same difference, so a repeated fragment's bytes are counted
            // once.
            fIncomingBytes += InterestingPart.size();
            fIncomingBytes -= slot.size();
            buf.bytes += InterestingPart.size();
            buf.bytes -= slot.size();
            slot = InterestingPart;
        } else {
            M.Error("TServerCommunicator.OnRe:index de fragment incorrect ", f2, PeerText(from));
        }
        // The request is complete only when every slot holds text.
        PartialComplete = true;
        for (const auto& s : buf.parts)
            if (s.empty())
                PartialComplete = false;
    }
    if (PartialComplete) {
        // The entry is certain to exist here, since it was found or created above.
        std::string joined;
        for (const auto& s : fIncoming[from].parts)
            joined += s;
        RcMsg = std::move(joined);
        Discard(from);
    }
    // The probe is answered at once through Send, ahead of any queued replies.
    if (RcMsg == "test")
        Send({"ok", from});
    // A request needs at least one ';', and the message is everything after the first one:
    // "42;a;b" calls back with "42" and "a;b".
    if (SM.FieldCount(RcMsg, ';') > 1 && SM.GetField(RcMsg, 1, ';') != "partiel") {
        // A whole request also ends any half-joined request from the same sender.
        Discard(from);
        const std::string LocReqID = SM.GetField(RcMsg, 1, ';');
        const std::string message = RcMsg.substr(LocReqID.size() + 1);
        std::string AReply;
        if (fOnReceiveCallback)
            AReply = fOnReceiveCallback(LocReqID, message, DottedAddress(from.address));
        else
            M.Error("TServerCommunicator.OnRe:fOnReceiveCallback est necessaire");
        // The reply is queued even without a callback, as the empty text "ID;".
        SendWithLengthManagement(AReply, LocReqID, from);
    }
}

void TServerCommunicator::SendWithLengthManagement(const std::string& AMsg, const std::string& AnID,
                                                   const TPeer& to)
{
    // Appended in order, so the fragments of one reply stay consecutive and behind earlier
    // replies.
    for (auto& text : SplitIntoDatagrams(AnID, AMsg))
        fSendBuffer.push_back({std::move(text), to});
}

TOutgoing TServerCommunicator::GetNewChunk()
{
    if (fSendBuffer.empty())
        return {};
    TOutgoing head = std::move(fSendBuffer.front());
    fSendBuffer.pop_front();
    return head;
}

// Uses the replacement set by SetSender when there is one, and the socket otherwise.
int64_t TServerCommunicator::Send(const TOutgoing& d)
{
    if (fSend)
        return fSend(d);
    return fComponent->writeDatagram(d.text.data(), static_cast<qint64>(d.text.size()), d.to.address,
                                     d.to.port);
}

// Sends at most one datagram per call, which the 20 ms tick turns into pacing. A refused datagram
// stays in TempBuffer and goes before the queue, so order is kept.
void TServerCommunicator::OnCanS()
{
    if (TempBuffer.text.empty())
        TempBuffer = GetNewChunk();
    if (TempBuffer.text.empty())
        return;
    if (Send(TempBuffer) >= 0) {
        TempBuffer = {};
        fRefusals = 0;
        return;
    }
    // Refused: kept whole for the next call, unless it can plainly never leave.
    if (++fRefusals >= kMaxSendRefusals) {
        // After 250 refusals in a row (5 s at one try per 20 ms tick), the datagram is dropped and
        // the count restarts for the next one.
        M.Error("TServerCommunicator.OnCanS:datagramme abandonne apres refus repetes ",
                PeerText(TempBuffer.to), static_cast<int64_t>(TempBuffer.text.size()));
        TempBuffer = {};
        fRefusals = 0;
    }
}

void TServerCommunicator::ServerOnTimer()
{
    // Skips OnCanS when nothing is waiting.
    if (!TempBuffer.text.empty() || !fSendBuffer.empty())
        OnCanS();
}
