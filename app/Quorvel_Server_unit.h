// The operator window TClients_Form: owner of everything that lives for the whole run
// (customer file store, communicator, tables, grid update queues, reserved codes), its
// start-up, the periodic save, the request dispatcher, and the request services (one
// file per family under services/). Everything runs on the Qt event loop.
#pragma once

#include "common/ltypes_unit.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QUdpSocket;
class TMyDatabase;
class TServerCommunicator;
class TXMLDBManager;

inline const char* const CONST_APP_NAME = "Quorvel Server";
inline const char* const CONST_PARAMETRE_FILENAME = "./Data/Parametres.ini";
inline const char* const CONST_CLIENTS_XML_FILENAME = "./Data/Clients.xml";
inline const char* const CONST_DOUBLONS_DB_FILENAME = "./Data/Doublons.db";
inline const char* const CONST_CHRONOPOSTDB_FILENAME = "./Data/IMPORTATION/Chronopost.db";

// Size limits of the customer records, where the services apply them.
inline constexpr int32_t CONST_MAX_SOCIETE_NAME_SIZE = 25;
inline constexpr int32_t CONST_MAX_CONTACT_NAME_SIZE = 25;
inline constexpr int32_t CONST_MAX_VILLE_NAME_SIZE = 15;
inline constexpr int32_t CONST_MAX_PAYS_NAME_SIZE = 15;
inline constexpr int32_t CONST_MAX_TELEPHONE_NUMERO_SIZE = 25;
inline constexpr int32_t CONST_MAX_TELEPHONE_TAG_SIZE = 25;
inline constexpr int32_t CONST_MAX_ADRESSE_TAG_SIZE = 25;
inline constexpr int32_t CONST_MAX_CLIENT_SEARCHPATTERN_SIZE = 22;
inline constexpr int32_t CONST_MAX_SOCIETE_NAME_SIZE_FOR_COMPTA_REPORTS = 45;
inline constexpr int32_t CONST_MAX_CONTACT_NAME_SIZE_FOR_COMPTA_REPORTS = 45;
inline constexpr int32_t CONST_MAX_MAIL_NAME_SIZE = 35;

// Settings of the window: the memo keeps this many lines after each request, and a
// reply line shows at most this many bytes of the reply.
inline constexpr int32_t kMemoMaxLines = 2000;
inline constexpr size_t kReplyLineMax = 200;

using TGridUpdateQueues = TMyList<TPairStringStringList>;

class TClients_Form : public QWidget {
    Q_OBJECT
public:
    explicit TClients_Form(QWidget* parent = nullptr);
    ~TClients_Form() override;

    // The start-up, in its fixed order. False when the customer file cannot be opened:
    // nothing is then served, and StartupError() names the file and the problem.
    bool FormCreate();
    const std::string& StartupError() const { return fStartupError; }
    // Saves the customer file (every 60 seconds).
    void Timer2Timer();
    // Saves the customer file as the window closes.
    void FormClose();
    // "Clear": empties the request trace.
    void Button1Click();

    // The dispatcher's work for one request: memo lines, the service, the reply.
    std::string Dispatch(const std::string& theID, const std::string& theMsg, const std::string& theSourceIP);

    // ---- Request services ----
    std::string BuildGrilleclients(const std::string& theSrcIP);
    std::string UpdateGrilleClients(const std::string& theSrcIP);
    void UpdateMinoration(const std::string& aClientCode, const std::string& aMinoration);
    std::string BuildClientInfo(const std::string& aClientNum);
    std::string BuildClientInfoPourImpression(const std::string& aClientNum);
    std::string BuildClientMail(const std::string& aClientNum);
    std::string BuildMultiClientsAdressesMail(const std::string& aCltLst);
    std::string CreateNewClientCode();
    void CancelClientCodeReservation(const std::string& aClientCode);
    std::string DeleteClient(const std::string& aClientCode);
    std::string GrilleclientsPourSuiviPaiements(const std::string& theSrcIP);
    std::string GrilleclientsPays(const std::string& theSrcIP);
    std::string BuildListeClients();
    std::string BuildMinorationList();

    // Appends one line to the request trace.
    void AddMemoLine(const QString& line);
    // The current local date and time as the request trace writes them.
    static QString NowText();

    // ---- The window's parts ----
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* ListeClients_Button = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* LoadFromDB_Button = nullptr;
    QPushButton* Button2 = nullptr;
    QPlainTextEdit* Clients_Memo = nullptr;
    QUdpSocket* ClientsUDP = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer2 = nullptr;

    // ---- What the window owns for the whole run ----
    std::vector<std::string> fCodesClientReserves;
    std::unique_ptr<TMyDatabase> ClientsDB;
    std::unique_ptr<TMyDatabase> DoublonsDB;
    std::unique_ptr<TMyDatabase> ChronopostDB;
    std::unique_ptr<TMyDatabase> UpsDB;
    std::unique_ptr<TXMLDBManager> ClientsXMLDBMgr;
    std::unique_ptr<TServerCommunicator> ClientsComm;
    std::unique_ptr<TGridUpdateQueues> GrilleClientsUpdates;
    // The copy address of the situation mails (key CopieMailSituation of "general").
    std::string fCopieMailSituation;

signals:
    // The window has closed and the customer file is saved: the process may end.
    void Closed();

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    // Moves the progress bar to row i (of its maximum) and paints it when it changes.
    void ShowProgress(int32_t i);
    // One row per client code of the file, in file order, with the progress bar
    // following: each row followed by ';', the last ';' removed.
    std::string RowsOfEveryClient(const std::function<std::string(const std::string& code)>& row);
    // Appends entry to every grid update queue, in order.
    void QueueForEveryGrid(const std::string& entry);
    // The grid row of a record: code; company; contact; town; country.
    std::string GridRow(const std::string& code, int32_t townWidth, int32_t countryWidth);

    std::string fStartupError;
};

// The one operator window.
extern TClients_Form* Clients_Form;

// The server's receive callback: hands each request to Clients_Form.
std::string onReceiveClients(const std::string& theID, const std::string& theMsg, const std::string& theSourceIP);

// Removes lines from the top of theMemo, oldest first, until at most theMaxSize remain.
void LimitTMemoSize(QPlainTextEdit* theMemo, int32_t theMaxSize);

// Index of theSrcIP's queue in theUpdate, created empty at the end when there is none.
int32_t GetUpdateListIdx(const std::string& theSrcIP, TGridUpdateQueues& theUpdate);
