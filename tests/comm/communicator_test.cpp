// The communicator on loopback: probe, framing, reassembly, fragmentation and pacing.
#include "comm_fixture.h"

namespace {

TEST(SplitIntoDatagrams, WholeOrFragmentsOfExactly20000)
{
    // An empty message still makes one datagram, made of the id and a ';'.
    EXPECT_EQ((std::vector<std::string>{"ID;"}), SplitIntoDatagrams("ID", ""));
    const std::string big(40000, 'x');
    const auto two = SplitIntoDatagrams("ID", big);
    ASSERT_EQ(2u, two.size());
    // Fragment numbers start at 1. Each 20000-byte slice follows "partiel;index;count;ID;".
    EXPECT_EQ("partiel;1;2;ID;" + std::string(20000, 'x'), two[0]);
    EXPECT_EQ("partiel;2;2;ID;" + std::string(20000, 'x'), two[1]);
}

TEST_F(CommFixture, ListensAndAnswersTheProbeAtOnce)
{
    EXPECT_TRUE(fComm->IsConnected());
    fPeer.Send("test", Port());
    // The probe never reaches the callback or the queue.
    EXPECT_EQ("ok", fPeer.Receive()); // no tick needed: the probe bypasses the queue
    EXPECT_TRUE(fCalls.empty());
    EXPECT_EQ(0u, fComm->QueuedCount());
}

TEST_F(CommFixture, RequestsSplitAtFirstSemicolon)
{
    // With a ';' after it, "test" becomes an ordinary request passed to the callback, and it is
    // answered through the queue.
    fPeer.Send("test;x", Port());
    fPeer.Send("INFOCLIENT;", Port());
    fPeer.Send("INFOCLIENT", Port());
    fPeer.Send("", Port());
    fPeer.Send("ID;a;b", Port());
    Sync();
    // The bare "INFOCLIENT" with no ';' and the empty datagram never reach the callback, so only
    // three calls are made.
    ASSERT_EQ(3u, fCalls.size());
    EXPECT_EQ("test", fCalls[0].id);
    EXPECT_EQ("x", fCalls[0].msg);
    EXPECT_EQ("127.0.0.1", fCalls[0].ip);
    EXPECT_EQ("INFOCLIENT", fCalls[1].id);
    EXPECT_EQ("", fCalls[1].msg);
    // Only the first ';' separates the id, so later semicolons stay in the message.
    EXPECT_EQ("a;b", fCalls[2].msg);
    EXPECT_EQ((std::vector<std::string>{"test;re:x", "INFOCLIENT;re:", "ID;re:a;b"}), Drain(fPeer));
}

TEST_F(CommFixture, LongRepliesLeaveAsExactFragments)
{
    fReply = [](const std::string&, const std::string& msg) {
        return msg.empty() ? std::string() : std::string(std::stoul(msg), 'r');
    };
    for (const char* size : {"20000", "20001", "40000", ""})
        fPeer.Send(std::string("INFOCLIENT;") + size, Port());
    Sync();
    const std::string r(20000, 'r');
    // A 20000-byte reply still fits in one datagram. 20001 bytes split into 20000 and 1, 40000
    // into two full fragments, and an empty reply gives "INFOCLIENT;".
    EXPECT_EQ((std::vector<std::string>{"INFOCLIENT;" + r, "partiel;1;2;INFOCLIENT;" + r,
                                        "partiel;2;2;INFOCLIENT;r", "partiel;1;2;INFOCLIENT;" + r,
                                        "partiel;2;2;INFOCLIENT;" + r, "INFOCLIENT;"}),
              Drain(fPeer));
}

TEST_F(CommFixture, FragmentsJoinInOrderOnly)
{
    fPeer.Send("partiel;1;2;UPDATECLIENT;abc", Port());
    fPeer.Send("partiel;2;2;UPDATECLIENT;def", Port());
    Sync();
    ASSERT_EQ(1u, fCalls.size());
    EXPECT_EQ("UPDATECLIENT", fCalls[0].id);
    EXPECT_EQ("abcdef", fCalls[0].msg);
    // A completed request leaves no reassembly entry behind.
    EXPECT_EQ(0u, fComm->ReassemblyCount());

    fCalls.clear();
    Drain(fPeer);
    fPeer.Send("partiel;2;2;UPDATECLIENT;def", Port());
    // Fragment 1 restarts the entry and drops the stored fragment 2, so the request never
    // completes and one entry remains.
    fPeer.Send("partiel;1;2;UPDATECLIENT;abc", Port()); // restarts: slot 2 is empty again
    Sync();
    EXPECT_TRUE(fCalls.empty());
    EXPECT_EQ(1u, fComm->ReassemblyCount());
}

TEST_F(CommFixture, BadIndexesAreRefusedAndOtherSlotsKept)
{
    // With a count of 3, the indexes 0, 4 and the zero-padded "02" are each refused with an alert.
    // Slices 1, 2 and 3 still join, and the ';' inside "b;" is kept.
    for (const char* d : {"partiel;1;3;X;a", "partiel;0;3;X;zz", "partiel;4;3;X;zz", "partiel;02;3;X;zz",
                          "partiel;2;3;X;b;", "partiel;3;3;X;c"})
        fPeer.Send(d, Port());
    Sync();
    ASSERT_EQ(1u, fCalls.size());
    EXPECT_EQ("X", fCalls[0].id);
    EXPECT_EQ("ab;c", fCalls[0].msg);
    EXPECT_EQ(3u, fTrace.Alerts().size());
    EXPECT_EQ("TServerCommunicator.OnRe:index de fragment incorrect  0 127.0.0.1:" +
                  std::to_string(fPeer.fSocket.localPort()),
              fTrace.Alerts()[0]);
}

TEST_F(CommFixture, EmptySliceLeavesTheRequestIncompleteUntilRestarted)
{
    // An empty slice counts as missing, so the request stays open until fragment 1 restarts it.
    fPeer.Send("partiel;1;2;X;a", Port());
    fPeer.Send("partiel;2;2;X;", Port());
    Sync();
    EXPECT_TRUE(fCalls.empty());
    fPeer.Send("partiel;1;2;X;p", Port());
    fPeer.Send("partiel;2;2;X;q", Port());
    Sync();
    ASSERT_EQ(1u, fCalls.size());
    EXPECT_EQ("pq", fCalls[0].msg);
}

TEST_F(CommFixture, CountZeroCompletesEmptyAndGetsNoReply)
{
    // Index 1 is above a count of 0, so nothing is passed on, queued or kept.
    fPeer.Send("partiel;1;0;X;abc", Port());
    Sync();
    EXPECT_TRUE(fCalls.empty());
    EXPECT_EQ(0u, fComm->QueuedCount());
    EXPECT_EQ(0u, fComm->ReassemblyCount());
    EXPECT_EQ(1u, fTrace.Alerts().size()); // index 1 is above a count of 0
}

TEST_F(CommFixture, PlainRequestBetweenFragmentsIsAnsweredAndTheHalfJoinedOneLost)
{
    fPeer.Send("partiel;1;2;A;x", Port());
    // A plain request from the same sender is answered at once and discards the half-joined A, so
    // fragment 2 of A arriving later completes nothing.
    fPeer.Send("B;y", Port());
    fPeer.Send("partiel;2;2;A;z", Port());
    Sync();
    ASSERT_EQ(1u, fCalls.size());
    EXPECT_EQ("B", fCalls[0].id);
    EXPECT_EQ((std::vector<std::string>{"B;re:y"}), Drain(fPeer));
}

// Reassembly is kept per sender, so interleaved fragments from two peers each join correctly.
TEST_F(CommFixture, TwoSendersInterleaveAndEachGetsItsOwnReply)
{
    Peer other;
    fPeer.Send("partiel;1;2;A;a1", Port());
    other.Send("partiel;1;2;B;b1", Port());
    fPeer.Send("partiel;2;2;A;a2", Port());
    other.Send("partiel;2;2;B;b2", Port());
    Sync();
    ASSERT_EQ(2u, fCalls.size());
    EXPECT_EQ("a1a2", fCalls[0].msg);
    EXPECT_EQ("b1b2", fCalls[1].msg);
    // Both replies are queued before either leaves; each goes to its own requester.
    fComm->ServerOnTimer();
    fComm->ServerOnTimer();
    EXPECT_EQ("A;re:a1a2", fPeer.Receive());
    EXPECT_EQ("B;re:b1b2", other.Receive());
    EXPECT_EQ(std::nullopt, fPeer.Receive(50));
}

TEST_F(CommFixture, HugeOrNonNumericCountsAllocateNothing)
{
    // Counts above 256, non-numeric or negative counts, an empty count, a bare "partiel" and an
    // overflowing number are each refused with one alert, and no memory is reserved for them.
    for (const char* d : {"partiel;1;99999;X;a", "partiel;1;257;X;a", "partiel;1;abc;X;a",
                          "partiel;1;-1;X;a", "partiel;1;;X;a", "partiel", "partiel;2;9999999999999;X;a"})
        fPeer.Send(d, Port());
    Sync();
    EXPECT_EQ(0u, fComm->ReassemblyCount());
    EXPECT_EQ(0u, fComm->ReassemblyBytes());
    EXPECT_EQ(7u, fTrace.Alerts().size());
    EXPECT_EQ(0u, fTrace.Alerts()[0].find("TServerCommunicator.OnRe:nombre de fragments refuse  99999"));
    fPeer.Send("partiel;1;256;X;a", Port()); // the cap itself is accepted
    Sync();
    EXPECT_EQ(1u, fComm->ReassemblyCount());
}

TEST_F(CommFixture, IdleHalfJoinedRequestsAreDropped)
{
    fPeer.Send("partiel;1;2;X;a", Port());
    Sync();
    EXPECT_EQ(1u, fComm->ReassemblyCount());
    // The clock is the fixture's fNow, and each Sync lets the communicator check for idle entries.
    // An entry idle for exactly 60000 ms survives, while 60001 ms drops it.
    fNow += 60000;
    Sync();
    EXPECT_EQ(1u, fComm->ReassemblyCount());
    fNow += 1;
    Sync();
    EXPECT_EQ(0u, fComm->ReassemblyCount());
    EXPECT_EQ(0u, fComm->ReassemblyBytes());
}

TEST_F(CommFixture, ReassemblyMemoryIsCappedOldestOtherSenderFirst)
{
    // With a cap of 50000 bytes, A and B each hold 20000, so B's second slice would bring the
    // total to 60000. A, the oldest entry of another sender, is evicted, and B keeps 40000.
    fComm->SetReassemblyCap(50000);
    Peer other;
    fPeer.Send("partiel;1;3;A;" + std::string(20000, 'a'), Port());
    fNow += 10;
    other.Send("partiel;1;3;B;" + std::string(20000, 'b'), Port());
    fNow += 10;
    other.Send("partiel;2;3;B;" + std::string(20000, 'b'), Port()); // needs A's room
    Sync();
    EXPECT_EQ(1u, fComm->ReassemblyCount());
    EXPECT_LE(fComm->ReassemblyBytes(), 50000u);
    // B's third slice would again pass the cap, and with no other sender left, B's own entry is
    // dropped.
    other.Send("partiel;3;3;B;" + std::string(20000, 'b'), Port()); // no one left to evict
    Sync();
    EXPECT_EQ(0u, fComm->ReassemblyCount());
    EXPECT_EQ(0u, fComm->ReassemblyBytes());
    EXPECT_TRUE(fCalls.empty());
}

TEST_F(CommFixture, OneDatagramPerTickInQueueOrder)
{
    fReply = [](const std::string&, const std::string& msg) {
        return msg == "long" ? std::string(45000, 'L') : msg;
    };
    fPeer.Send("A;1", Port());
    fPeer.Send("B;long", Port());
    fPeer.Send("C;3", Port());
    Sync();
    // The 45000-byte reply becomes three fragments of 20000, 20000 and 5000, so the queue holds 1
    // + 3 + 1 = 5 datagrams.
    EXPECT_EQ(5u, fComm->QueuedCount());
    std::vector<std::string> heads;
    for (int tick = 0; tick < 5; ++tick) {
        fComm->ServerOnTimer();
        auto d = fPeer.Receive(500);
        ASSERT_TRUE(d) << "tick " << tick;
        // Fourteen characters is exactly the length of a fragment header such as "partiel;1;3;B;".
        heads.push_back(d->substr(0, 14));
        EXPECT_EQ(std::nullopt, fPeer.Receive(20)) << "two datagrams on one tick";
    }
    EXPECT_EQ((std::vector<std::string>{"A;1", "partiel;1;3;B;", "partiel;2;3;B;", "partiel;3;3;B;", "C;3"}),
              heads);
    fComm->ServerOnTimer(); // nothing left: nothing sent
    EXPECT_EQ(std::nullopt, fPeer.Receive(20));
}

TEST_F(CommFixture, RefusedDatagramStaysAtTheHeadUntilItLeaves)
{
    fPeer.Send("A;1", Port());
    fPeer.Send("B;2", Port());
    Sync();
    int refusals = 2;
    std::vector<std::string> sent;
    // The sender replaces the socket write, and returning -1 counts as a refusal.
    fComm->SetSender([&](const TOutgoing& d) -> int64_t {
        if (refusals-- > 0)
            return -1;
        sent.push_back(d.text);
        return static_cast<int64_t>(d.text.size());
    });
    for (int tick = 0; tick < 5; ++tick)
        fComm->ServerOnTimer();
    // Two refusals keep A at the head. A leaves on the third tick and B on the fourth, and short
    // refusals raise no alert.
    EXPECT_EQ((std::vector<std::string>{"A;re:1", "B;re:2"}), sent);
    EXPECT_TRUE(fTrace.Alerts().empty());
}

TEST_F(CommFixture, DatagramThatCanNeverLeaveIsDroppedAfterRepeatedRefusals)
{
    fPeer.Send("A;1", Port());
    fPeer.Send("B;2", Port());
    Sync();
    std::vector<std::string> sent;
    fComm->SetSender([&](const TOutgoing& d) -> int64_t {
        if (d.text[0] == 'A')
            return -1;
        sent.push_back(d.text);
        return 1;
    });
    // A is refused on every tick, and up to kMaxSendRefusals - 1 refusals, nothing behind it
    // leaves.
    for (int tick = 0; tick < kMaxSendRefusals - 1; ++tick)
        fComm->ServerOnTimer();
    EXPECT_TRUE(sent.empty());
    fComm->ServerOnTimer();
    fComm->ServerOnTimer();
    // Within the next two ticks, A is dropped with one alert and B goes out.
    EXPECT_EQ((std::vector<std::string>{"B;re:2"}), sent);
    ASSERT_EQ(1u, fTrace.Alerts().size());
}

TEST_F(CommFixture, ListensAgainWhenTheSocketCloses)
{
    const quint16 port = Port();
    fServerSocket.close();
    EXPECT_FALSE(fComm->IsConnected());
    // CheckConnexion binds the closed socket again.
    fComm->CheckConnexion();
    EXPECT_TRUE(fComm->IsConnected());
    EXPECT_NE(0, port);
}

TEST_F(CommFixture, WithoutCallbackTheEmptyReplyIsStillSent)
{
    fComm.reset();
    Start(false);
    fPeer.Send("INFOCLIENT;1", Port());
    std::optional<std::string> got;
    // Ticks repeat until the reply arrives, because the request is first handled while Receive
    // pumps events.
    for (int i = 0; i < 100 && !got; ++i) {
        fComm->ServerOnTimer();
        got = fPeer.Receive(20);
    }
    // Without a callback, each request raises the alert below and still gets an answer of its id
    // with an empty text.
    EXPECT_EQ("INFOCLIENT;", got);
    EXPECT_EQ((std::vector<std::string>{"TServerCommunicator.OnRe:fOnReceiveCallback est necessaire"}),
              fTrace.Alerts());
}

} // namespace
