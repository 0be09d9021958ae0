// Client grid and its incremental updates: one queue of pending grid changes per
// requesting address.
#include "app/Quorvel_Server_unit.h"

#include "common/ldebug_unit.h"
#include "common/lstring_manager_unit.h"
#include "store/lxmldbmanager_unit.h"

#include <QProgressBar>

// Builds one row of five ';'-separated fields: the code, the reduced company name, the reduced
// contact name, the billing town and the billing country. Each text field is truncated with "..".
// The company and contact widths are fixed; the town and country widths come from the caller.
std::string TClients_Form::GridRow(const std::string& code, int32_t townWidth, int32_t countryWidth)
{
    const std::string p = "clients.client-code=" + code;
    const std::string societe = ClientsXMLDBMgr->GET(p + ".societe", -1);
    const std::string contact = ClientsXMLDBMgr->GET(p + ".contact", -1);
    // The path selects the address whose tag is "facturation".
    const std::string ville = ClientsXMLDBMgr->GET(p + ".adresses.adresse.tag=facturation..ville", -1);
    const std::string pays = ClientsXMLDBMgr->GET(p + ".adresses.adresse.tag=facturation..pays", -1);
    return code + ";" + SM.TruncateString(SM.ReducePharmacyName(societe), CONST_MAX_SOCIETE_NAME_SIZE, "..") + ";" +
           SM.TruncateString(SM.ReduceContactName(contact), CONST_MAX_CONTACT_NAME_SIZE, "..") + ";" +
           SM.TruncateString(ville, townWidth, "..") + ";" + SM.TruncateString(pays, countryWidth, "..");
}

void TClients_Form::QueueForEveryGrid(const std::string& entry)
{
    // The entry is appended to the queue of each known address and is sent with that address's
    // next UpdateGrilleClients reply.
    for (int32_t i = 0; i < GrilleClientsUpdates->GetCount(); ++i)
        GrilleClientsUpdates->GetItem(i)->ValStringList.push_back(entry);
}

std::string TClients_Form::RowsOfEveryClient(const std::function<std::string(const std::string& code)>& row)
{
    std::vector<std::string> codes;
    SM.FieldsToStringList(ClientsXMLDBMgr->GET("clients.client.code", -1), ';', &codes, 1);
    // The bar's maximum is the number of codes, and ShowProgress receives 1 to n.
    ProgressBar1->setMaximum(static_cast<int>(codes.size()));
    std::string result;
    int32_t i = 0;
    for (const auto& code : codes) {
        ShowProgress(++i);
        result += row(code);
        result += ';';
    }
    // Each row is followed by ';' and the final one is removed, so rows R1 and R2 give "R1;R2".
    return SM.RemoveCharsFromEnd(result, 1);
}

std::string TClients_Form::BuildGrilleclients(const std::string& theSrcIP)
{
    DM.DeclareBegin("TClients_Form.BuildGrilleclients");
    const std::string result = RowsOfEveryClient(
        [this](const std::string& code) { return GridRow(code, CONST_MAX_VILLE_NAME_SIZE, CONST_MAX_PAYS_NAME_SIZE); });
    GetUpdateListIdx(theSrcIP, *GrilleClientsUpdates);
    DM.DeclareEnd("TClients_Form.BuildGrilleclients");
    return result;
}

std::string TClients_Form::UpdateGrilleClients(const std::string& theSrcIP)
{
    DM.DeclareBegin("TClients_Form.UpdateGrilleClients");
    const int32_t i = GetUpdateListIdx(theSrcIP, *GrilleClientsUpdates);
    // The queue is sent once and then emptied. For example the entries "0042;del" and
    // "0007;minoration;5" give "0042;del;0007;minoration;5", and the next call returns nothing
    // until new entries arrive.
    TPairStringStringList* queue = GrilleClientsUpdates->GetItem(i);
    const std::string result = SM.StringListToFields(queue->ValStringList, ';');
    queue->ValStringList.clear();
    DM.DeclareEnd("TClients_Form.UpdateGrilleClients");
    return result;
}

void TClients_Form::UpdateMinoration(const std::string& aClientCode, const std::string& aMinoration)
{
    // The queued entry has the form code;minoration;value, for example "0042;minoration;5".
    QueueForEveryGrid(aClientCode + ";minoration;" + aMinoration);
}
