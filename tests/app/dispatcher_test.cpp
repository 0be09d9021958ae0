// Start-up and the request dispatcher: identifiers, memo lines, limits.
#include "form_fixture.h"

#include "comm/lcommunicator_unit.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUdpSocket>

namespace {

// Comparing only the first p.size() characters means a shorter s never matches, because compare
// then sees the two lengths differ.
bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
bool EndsWith(const std::string& s, const std::string& p)
{
    // The size check comes first so that s.size() - p.size() cannot wrap around when s is shorter
    // than p.
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

TEST_F(FormTest, WindowCaptionsLayoutAndStates)
{
    Start();
    EXPECT_EQ("Quorvel", fForm->windowTitle().toStdString());
    EXPECT_EQ(QSize(702, 344), fForm->size());
    // Each row holds a button's expected caption, geometry and enabled and hidden flags. The last
    // two rows show that LoadFromDB_Button is both hidden and disabled, and that Button3 is
    // visible but disabled.
    const struct { QPushButton* b; const char* caption; QRect geometry; bool enabled; bool hidden; } buttons[] = {
        {fForm->Button1, "Clear", {549, 67, 52, 23}, true, false},
        {fForm->Button2, "Check Base", {549, 156, 89, 23}, true, false},
        {fForm->Button3, "Integre chronopost", {549, 222, 134, 23}, false, false},
        {fForm->Button4, "Desintegre Chronopost", {549, 254, 141, 23}, true, false},
        {fForm->Button5, "Minorer Cote Ivoire", {549, 289, 156, 23}, true, false},
        {fForm->ListeClients_Button, "Liste Clients", {553, 186, 115, 23}, true, false},
        {fForm->LoadFromDB_Button, "Load From DB", {603, 15, 52, 23}, false, true},
    };
    for (const auto& c : buttons) {
        EXPECT_EQ(c.caption, c.b->text().toStdString());
        EXPECT_EQ(c.geometry, c.b->geometry()) << c.caption;
        EXPECT_EQ(c.enabled, c.b->isEnabled()) << c.caption;
        EXPECT_EQ(c.hidden, c.b->isHidden()) << c.caption;
    }
    EXPECT_EQ(QRect(8, 7, 533, 290), fForm->Clients_Memo->geometry());
    EXPECT_EQ(QRect(15, 304, 527, 19), fForm->ProgressBar1->geometry());
    EXPECT_TRUE(fForm->Label1->isHidden());
    EXPECT_TRUE(StartsWith(fForm->Label3->text().toStdString(), "date du lancement : "));
    // The fixture's default settings ask for port 0, so the socket is bound to whatever free port
    // the system picks.
    EXPECT_TRUE(fForm->ClientsUDP->state() == QAbstractSocket::BoundState);
}

TEST_F(FormTest, TestRequestsGrowOneLineUpTo100Characters)
{
    Start();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ("ok", Ask("test", "", "127.0.0.1"));
    std::vector<std::string> lines = MemoLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(StartsWith(lines[0], "TEST - "));
    // After ten requests the line ends with nine dashes: the first request writes the line and
    // each later one adds one dash.
    EXPECT_TRUE(EndsWith(lines[0], " - IP 127.0.0.1 ---------")) << lines[0];
    // Dropping the nine dashes gives the length of a line that has none, so size - base below is
    // the dash count of any line, given that every line has the same prefix.
    const size_t base = lines[0].size() - 9;
    for (int i = 0; i < 200; ++i)
        Ask("test", "", "127.0.0.1");
    // A line grows until it reaches 100 characters; the next request starts a new one.
    lines = MemoLines();
    size_t dashes = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_TRUE(StartsWith(lines[k], "TEST - ")) << lines[k];
        if (k + 1 < lines.size())
            EXPECT_EQ(100u, lines[k].size()) << k;
        dashes += lines[k].size() - base;
    }
    // 10 + 200 = 210 requests, and each request either starts a line or adds one dash, so dashes
    // plus lines must come to 210.
    EXPECT_EQ(210u, dashes + lines.size()) << "one line start or one dash per request";
    // The Clear button empties the memo, so the next request starts a fresh line with no dashes.
    fForm->Button1Click();
    EXPECT_TRUE(MemoLines().empty());
    Ask("test", "", "127.0.0.1");
    EXPECT_EQ(1u, MemoLines().size());
    EXPECT_TRUE(EndsWith(MemoLines()[0], " - IP 127.0.0.1 "));
}

TEST_F(FormTest, RequestAndReplyLinesAndUnknownIdentifiers)
{
    Start();
    // CANCELRESERVATION answers empty but still writes a request line and a reply line.
    EXPECT_EQ("", Ask("CANCELRESERVATION", "1234"));
    // Identifiers are case-sensitive: lower-case grilleclients is unknown. It answers empty, and
    // it is the only request here that raises an alert.
    EXPECT_EQ("", Ask("grilleclients", "x"));
    // The reply is the message followed by ';' and the CopieMailSituation address from
    // Parametres.ini.
    EXPECT_EQ("a@b.fr;c@d.fr;copie@pharma.fr", Ask("INFOCLIENTMAILFORSITUATION", "a@b.fr;c@d.fr"));
    const auto lines = MemoLines();
    // Each of the three requests writes a request line and a reply line.
    ASSERT_EQ(6u, lines.size());
    EXPECT_TRUE(StartsWith(lines[0], "-- ")) << lines[0];
    EXPECT_TRUE(EndsWith(lines[0], " -- ID CANCELRESERVATION MSG 1234"));
    EXPECT_TRUE(EndsWith(lines[1], " -- Reponse : "));
    EXPECT_TRUE(EndsWith(lines[3], " -- Reponse : "));
    EXPECT_TRUE(EndsWith(lines[5], " -- Reponse : a@b.fr;c@d.fr;copie@pharma.fr"));
    EXPECT_EQ((std::vector<std::string>{"Quorvel_Server.onReceiveClients : Id non reconnu : grilleclients"}),
              fTrace.Alerts());
}

TEST_F(FormTest, ReplyLinesCarryAtMost200Characters)
{
    Start();
    // 200 - 16 = 184 'a's, so the first reply is exactly 200 characters long and shown whole.
    const std::string exact(200 - std::string(";copie@pharma.fr").size(), 'a');
    Ask("INFOCLIENTMAILFORSITUATION", exact);
    Ask("INFOCLIENTMAILFORSITUATION", exact + "b");
    const auto lines = MemoLines();
    EXPECT_TRUE(EndsWith(lines[1], " -- Reponse : " + exact + ";copie@pharma.fr"));
    // The second reply has 201 characters. The memo shows only its first 200, which drops the
    // final 'r', under the label "Debut de Reponse".
    EXPECT_TRUE(EndsWith(lines[3], " -- Debut de Reponse : " + exact + "b;copie@pharma.f"));
}

TEST_F(FormTest, MemoKeepsTheLast2000Lines)
{
    Start();
    for (int i = 0; i < 1000; ++i)
        Ask("LISTECLIENTS", std::to_string(i));
    // Each request adds two lines, so 1000 requests fill the memo to exactly 2000 lines.
    EXPECT_EQ(2000u, MemoLines().size());
    Ask("LISTECLIENTS", "last");
    const auto lines = MemoLines();
    ASSERT_EQ(2000u, lines.size());
    EXPECT_TRUE(EndsWith(lines[0], " -- ID LISTECLIENTS MSG 1"));
    EXPECT_TRUE(EndsWith(lines[1998], " MSG last"));
}

TEST_F(FormTest, LimitTMemoSizeRemovesOldestFirst)
{
    Start();
    for (int i = 0; i < 5; ++i)
        fForm->AddMemoLine(QString::number(i));
    // A limit above the current count removes nothing.
    LimitTMemoSize(fForm->Clients_Memo, 7);
    EXPECT_EQ(5u, MemoLines().size());
    LimitTMemoSize(fForm->Clients_Memo, 2);
    EXPECT_EQ((std::vector<std::string>{"3", "4"}), MemoLines());
}

TEST_F(FormTest, PortTakesItsLow16Bits)
{
    Start("<quorvel><clients/></quorvel>", "[general]\r\nClientsServerPort=70000\r\n");
    // 70000 - 65536 = 4464: only the low 16 bits of the configured port are used.
    EXPECT_EQ(4464, fForm->ClientsUDP->localPort());
    EXPECT_EQ("", fForm->fCopieMailSituation);
    // With no CopieMailSituation key the copy address is empty, so an empty request is answered
    // with just the separator.
    EXPECT_EQ(";", Ask("INFOCLIENTMAILFORSITUATION", ""));
}

TEST_F(FormTest, CloseAndTimerSaveEvenWhenNothingChanged)
{
    Start("<quorvel>  <clients/></quorvel>");
    const std::string before = TempWorkDir::ReadFile("Data/Clients.xml");
    // The timer save rewrites the file from memory, so the two extra spaces in the input disappear
    // and the file differs even though no record changed.
    fForm->Timer2Timer();
    const std::string saved = TempWorkDir::ReadFile("Data/Clients.xml");
    EXPECT_NE(before, saved);
    std::ofstream("Data/Clients.xml") << "overwritten";
    fForm->close();
    // Closing the window saves again and restores the content that the test overwrote.
    EXPECT_EQ(saved, TempWorkDir::ReadFile("Data/Clients.xml"));
    EXPECT_EQ(60000, fForm->Timer2->interval());
    EXPECT_TRUE(fForm->Timer2->isActive());
}

TEST_F(FormTest, MissingCustomerFileStopsStartUpAndWritesNothing)
{
    std::filesystem::create_directory("Data");
    TClients_Form form;
    // Without Data/Clients.xml, FormCreate fails, gives an error naming the missing path, and
    // creates no communicator.
    EXPECT_FALSE(form.FormCreate());
    EXPECT_NE(std::string::npos, form.StartupError().find("./Data/Clients.xml"));
    EXPECT_EQ(nullptr, form.ClientsComm.get());
    form.close();
    // A close after a failed start writes neither the customer file nor a trace file.
    EXPECT_FALSE(std::filesystem::exists("Data/Clients.xml"));
    EXPECT_FALSE(std::filesystem::exists("trace.txt"));
}

TEST(GetUpdateListIdx, RegistersEachAddressOnce)
{
    TraceCapture trace;
    TGridUpdateQueues queues("");
    // GetUpdateListIdx appends a queue for an address it has not seen and returns its index. An
    // address it has seen gets its existing index, so the count stays at 2.
    EXPECT_EQ(0, GetUpdateListIdx("10.0.0.1", queues));
    EXPECT_EQ(1, GetUpdateListIdx("10.0.0.2", queues));
    EXPECT_EQ(0, GetUpdateListIdx("10.0.0.1", queues));
    EXPECT_EQ(2, queues.GetCount());
}

} // namespace
