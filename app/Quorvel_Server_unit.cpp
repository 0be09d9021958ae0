// The operator window: layout, start-up, periodic save and the request dispatcher.
#include "app/Quorvel_Server_unit.h"

#include "comm/lcommunicator_unit.h"
#include "common/ldatabase_unit.h"
#include "common/ldebug_unit.h"
#include "common/lini_manager_unit.h"
#include "common/lstring_manager_unit.h"
#include "common/ltrace_unit.h"
#include "store/lxmldbmanager_unit.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <functional>
#include <map>

// Set by main to the one operator window and cleared again by its destructor; onReceiveClients
// serves nothing while it is null.
TClients_Form* Clients_Form = nullptr;

namespace {
// The parent takes ownership of the button, so no caller deletes it; the geometry is in absolute
// pixels, which the window's fixed size keeps valid.
QPushButton* MakeButton(QWidget* parent, const char* caption, int x, int y, int w, int h)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setGeometry(x, y, w, h);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, int x, int y, int w, int h)
{
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// Decodes the bytes as UTF-8 using their explicit length, so a zero byte inside the string does
// not cut the text short.
QString FromBytes(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
} // namespace

TClients_Form::TClients_Form(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("Quorvel");
    setGeometry(44, 228, 702, 344);
    // The size is fixed because every child below is placed at absolute pixel positions.
    setFixedSize(702, 344);

    Clients_Memo = new QPlainTextEdit(this);
    Clients_Memo->setGeometry(8, 7, 533, 290);
    Clients_Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Clients_Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Clients_Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    LoadFromDB_Button = MakeButton(this, "Load From DB", 603, 15, 52, 23);
    LoadFromDB_Button->setEnabled(false);
    LoadFromDB_Button->hide();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(15, 304, 527, 19);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    Button2 = MakeButton(this, "Check Base", 549, 156, 89, 23);
    Label1 = MakeLabel(this, "Convert utf8 sans bom (notepad++)", 501, 15, 222, 14);
    Label1->setEnabled(false);
    Label1->hide();
    Label2 = MakeLabel(this, "transformer , en ;", 497, 33, 106, 14);
    Label2->setEnabled(false);
    Label2->hide();
    Button1 = MakeButton(this, "Clear", 549, 67, 52, 23);
    Button3 = MakeButton(this, "Integre chronopost", 549, 222, 134, 23);
    Button3->setEnabled(false);
    Button4 = MakeButton(this, "Desintegre Chronopost", 549, 254, 141, 23);
    Button5 = MakeButton(this, "Minorer Cote Ivoire", 549, 289, 156, 23);
    Label3 = MakeLabel(this, "Label3", 32, 326, 40, 14);
    ListeClients_Button = MakeButton(this, "Liste Clients", 553, 186, 115, 23);

    // Owned by the window and bound to no port here; FormCreate hands it to the communicator
    // together with the configured port.
    ClientsUDP = new QUdpSocket(this);

    // Only the interval is set here: the timer starts at the end of a successful FormCreate, so
    // nothing is saved when the customer file failed to load.
    Timer2 = new QTimer(this);
    Timer2->setInterval(60000);
    connect(Timer2, &QTimer::timeout, this, &TClients_Form::Timer2Timer);

    connect(Button1, &QPushButton::clicked, this, &TClients_Form::Button1Click);
}

TClients_Form::~TClients_Form()
{
    // The communicator goes first: no request may reach a half-destroyed window.
    ClientsComm.reset();
    // Clears the global only while it still points at this window, so destroying any other
    // instance leaves it alone.
    if (Clients_Form == this)
        Clients_Form = nullptr;
}

bool TClients_Form::FormCreate()
{
    DM = TDebugManager(CONST_APP_NAME, "127.0.0.1", 1111);
    const TIniManager ini(CONST_PARAMETRE_FILENAME);
    DM.DeclareBegin("TClients_Form.FormCreate");
    Label3->setText("date du lancement : " + NowText());
    Label3->adjustSize();

    // The customer file is opened first: on failure the function returns before the communicator
    // exists, so no request is ever dispatched, and DeclareEnd still pairs with the DeclareBegin
    // above.
    ClientsXMLDBMgr = std::make_unique<TXMLDBManager>(CONST_CLIENTS_XML_FILENAME);
    if (!ClientsXMLDBMgr->Loaded()) {
        fStartupError = "Impossible d'ouvrir le fichier clients " + ClientsXMLDBMgr->LoadError();
        ClientsXMLDBMgr.reset();
        DM.DeclareEnd("TClients_Form.FormCreate");
        return false;
    }
    DoublonsDB = std::make_unique<TMyDatabase>(CONST_DOUBLONS_DB_FILENAME);

    // The ini value is converted to quint16 modulo 65536, so a configured 70000 would become port
    // 4464.
    const quint16 port = static_cast<quint16>(ini.GetInt("general", "ClientsServerPort"));
    fCopieMailSituation = ini.Get("general", "CopieMailSituation");
    ClientsComm = std::make_unique<TServerCommunicator>(ClientsUDP, port, onReceiveClients);
    GrilleClientsUpdates = std::make_unique<TGridUpdateQueues>("");
    fCodesClientReserves.clear();
    Timer2->start();
    show();
    repaint();
    DM.DeclareEnd("TClients_Form.FormCreate");
    return true;
}

void TClients_Form::Timer2Timer()
{
    // The null check matters because FormCreate resets the store when loading fails.
    if (ClientsXMLDBMgr)
        ClientsXMLDBMgr->Save();
}

void TClients_Form::FormClose()
{
    if (ClientsXMLDBMgr)
        ClientsXMLDBMgr->Save();
}

void TClients_Form::closeEvent(QCloseEvent* event)
{
    // Saves before emitting Closed, which main connects to quit, so the event loop ends only after
    // the file is written.
    FormClose();
    event->accept();
    emit Closed();
}

void TClients_Form::Button1Click() { Clients_Memo->clear(); }

QString TClients_Form::NowText()
{
    const QLocale locale = QLocale::system();
    // The long time format without its time-zone part.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // In Qt's format letters 't' is the time zone; removing them and trimming turns a format such
    // as "HH:mm:ss t" into "HH:mm:ss".
    timeFormat.remove(QChar('t')).remove(QChar('T'));
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + " " +
           locale.toString(now.time(), timeFormat.trimmed());
}

void TClients_Form::AddMemoLine(const QString& line) { Clients_Memo->appendPlainText(line); }

void TClients_Form::ShowProgress(int32_t i)
{
    // setValue repaints at once whenever the bar's drawing changes. The bar is a few
    // hundred pixels wide, so it is only moved when it gains about a pixel (and at the
    // end): a grid of thousands of rows does not pay for thousands of identical bars.
    const int32_t n = ProgressBar1->maximum();
    // With the bar's 527-pixel width and a maximum of 9999, step is 9999 / 527 = 18, so the bar
    // moves at rows 0, 18, 36 and so on, and at 9999. The inner max guards against a zero width,
    // and the outer max covers a maximum smaller than the width.
    const int32_t step = std::max<int32_t>(1, n / std::max(1, ProgressBar1->width()));
    if (i % step == 0 || i >= n)
        ProgressBar1->setValue(i);
}

// ---- Dispatcher -------------------------------------------------------------------

namespace {
// (window, message, sender's address) -> reply.
using TService = std::function<std::string(TClients_Form&, const std::string&, const std::string&)>;

// The request identifiers (compared exactly) and the service that answers each.
const std::map<std::string, TService>& Services()
{
    using F = TClients_Form;
    using S = const std::string&;
    // A function-local static, so the table is built once, on the first request; each lambda
    // adapts one member to the common signature and ignores the arguments it does not use.
    static const std::map<std::string, TService> table = {
        {"GRILLECLIENTS", [](F& f, S, S ip) { return f.BuildGrilleclients(ip); }},
        {"UPDATEGRILLECLIENTS", [](F& f, S, S ip) { return f.UpdateGrilleClients(ip); }},
        {"GRILLECLIENTSPOURSUIVIPAIEMENTS", [](F& f, S, S ip) { return f.GrilleclientsPourSuiviPaiements(ip); }},
        {"GRILLECLIENTSPAYS", [](F& f, S, S ip) { return f.GrilleclientsPays(ip); }},
        {"RECHERCHECLIENT", [](F&, S, S) { return std::string(); }}, // the client search comes later
        {"INFOCLIENT", [](F& f, S msg, S) { return f.BuildClientInfo(msg); }},
        {"INFOCLIENTPOURIMPRESSION", [](F& f, S msg, S) { return f.BuildClientInfoPourImpression(msg); }},
        {"INFOCLIENTMAIL", [](F& f, S msg, S) { return f.BuildClientMail(msg); }},
        {"INFOCLIENTMAILFORSITUATION", [](F& f, S msg, S) { return msg + ";" + f.fCopieMailSituation; }},
        {"UPDATECLIENT", [](F&, S, S) { return std::string(); }}, // the client update comes later
        {"DELETECLIENT", [](F& f, S msg, S) { return f.DeleteClient(msg); }},
        {"NEWCLIENTCODE", [](F& f, S, S) { return f.CreateNewClientCode(); }},
        {"CANCELRESERVATION",
         [](F& f, S msg, S) {
             // CancelClientCodeReservation returns nothing, so this request is answered with an
             // empty reply.
             f.CancelClientCodeReservation(msg);
             return std::string();
         }},
        {"LISTECLIENTS", [](F& f, S, S) { return f.BuildListeClients(); }},
        {"MINORATIONLIST", [](F& f, S, S) { return f.BuildMinorationList(); }},
        {"MULTICLIENTSADDRESSESMAIL", [](F& f, S msg, S) { return f.BuildMultiClientsAdressesMail(msg); }},
        {"test", [](F&, S, S) { return std::string("ok"); }},
    };
    return table;
}
} // namespace

std::string TClients_Form::Dispatch(const std::string& theID, const std::string& theMsg,
                                    const std::string& theSourceIP)
{
    DM.DeclareBegin("onReceiveClients " + theID);
    std::string reply;
    const QString now = NowText();
    // Repeated test requests share one memo line. While the last line starts with "TEST" and stays
    // under 100 bytes, each test only adds a "-" to it; otherwise a new TEST line with the time
    // and sender is started.
    if (theID == "test") {
        QTextDocument* doc = Clients_Memo->document();
        const bool hasLine = !doc->isEmpty();
        const QString last = hasLine ? doc->lastBlock().text() : QString();
        if (hasLine && SM.BeginsBy(last.toStdString(), "TEST") && last.toUtf8().size() < 100) {
            QTextCursor c(doc);
            c.movePosition(QTextCursor::End);
            c.insertText("-");
        } else {
            AddMemoLine("TEST - " + now + " - IP " + FromBytes(theSourceIP) + " ");
        }
    } else {
        AddMemoLine("-- " + now + " -- ID " + FromBytes(theID) + " MSG " + FromBytes(theMsg));
    }
    // Painted at once, so the request line is visible while a long service runs on the same
    // thread.
    Clients_Memo->repaint();

    // An unknown identifier reaches no service: M.Error reports it and the reply stays empty.
    const auto service = Services().find(theID);
    if (service != Services().end())
        reply = service->second(*this, theMsg, theSourceIP);
    else
        M.Error("Quorvel_Server.onReceiveClients : Id non reconnu :", theID);

    // Test replies are not logged, and a reply longer than kReplyLineMax is logged only by its
    // first 200 bytes.
    if (theID != "test") {
        if (reply.size() > kReplyLineMax)
            AddMemoLine("-- " + NowText() + " -- Debut de Reponse : " + FromBytes(reply.substr(0, kReplyLineMax)));
        else
            AddMemoLine("-- " + NowText() + " -- Reponse : " + FromBytes(reply));
    }
    // Trimming after every request keeps the memo at no more than kMemoMaxLines (2000) lines.
    LimitTMemoSize(Clients_Memo, kMemoMaxLines);
    DM.DeclareEnd("onReceiveClients " + theID);
    return reply;
}

std::string onReceiveClients(const std::string& theID, const std::string& theMsg, const std::string& theSourceIP)
{
    // Gives an empty reply when no window is registered, for instance before main sets
    // Clients_Form or after the window's destructor has cleared it.
    if (!Clients_Form)
        return "";
    return Clients_Form->Dispatch(theID, theMsg, theSourceIP);
}

void LimitTMemoSize(QPlainTextEdit* theMemo, int32_t theMaxSize)
{
    QTextDocument* doc = theMemo->document();
    // Example: 2003 blocks with a limit of 2000 give an excess of 3.
    const int32_t excess = doc->blockCount() - theMaxSize;
    if (excess <= 0 || doc->isEmpty())
        return;
    QTextCursor c(doc);
    c.movePosition(QTextCursor::Start);
    // From the start, moving 3 blocks forward with the anchor kept selects blocks 0 to 2 with
    // their line breaks, so removing them leaves exactly 2000 blocks.
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, excess);
    c.removeSelectedText();
}

int32_t GetUpdateListIdx(const std::string& theSrcIP, TGridUpdateQueues& theUpdate)
{
    // Linear search by sender address; a sender never gets two queues, because a new queue is
    // added only when none matches.
    for (int32_t i = 0; i < theUpdate.GetCount(); ++i)
        if (theUpdate.GetItem(i)->ValStr == theSrcIP)
            return i;
    auto pair = std::make_unique<TPairStringStringList>();
    pair->ValStr = theSrcIP;
    // The new queue starts empty and goes at the end; the index that Add returns is the caller's
    // index.
    return theUpdate.Add(std::move(pair));
}
