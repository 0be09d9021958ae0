// Client grid and its incremental updates: one queue of pending grid changes per
// requesting address.
#include "app/Quorvel_Server_unit.h"

#include "common/ldebug_unit.h"
#include "common/lstring_manager_unit.h"
#include "store/lxmldbmanager_unit.h"

#include <QProgressBar>

std::string TClients_Form::GridRow(const std::string& code, int32_t townWidth, int32_t countryWidth)
{
    const std::string p = "clients.client-code=" + code;
    const std::string societe = ClientsXMLDBMgr->GET(p + ".societe", -1);
    const std::string contact = ClientsXMLDBMgr->GET(p + ".contact", -1);
    const std::string ville = ClientsXMLDBMgr->GET(p + ".adresses.adresse.tag=facturation..ville", -1);
    const std::string pays = ClientsXMLDBMgr->GET(p + ".adresses.adresse.tag=facturation..pays", -1);
    return code + ";" + SM.TruncateString(SM.ReducePharmacyName(societe), CONST_MAX_SOCIETE_NAME_SIZE, "..") + ";" +
           SM.TruncateString(SM.ReduceContactName(contact), CONST_MAX_CONTACT_NAME_SIZE, "..") + ";" +
           SM.TruncateString(ville, townWidth, "..") + ";" + SM.TruncateString(pays, countryWidth, "..");
}

void TClients_Form::QueueForEveryGrid(const std::string& entry)
{
    for (int32_t i = 0; i < GrilleClientsUpdates->GetCount(); ++i)
        GrilleClientsUpdates->GetItem(i)->ValStringList.push_back(entry);
}

std::string TClients_Form::BuildGrilleclients(const std::string& theSrcIP)
{
    DM.DeclareBegin("TClients_Form.BuildGrilleclients");
    std::string result;
    const std::string codes = ClientsXMLDBMgr->GET("clients.client.code", -1);
    const int32_t n = SM.FieldCount(codes, ';');
    ProgressBar1->setMaximum(n);
    std::vector<std::string> list;
    SM.FieldsToStringList(codes, ';', &list, 1);
    int32_t i = 0;
    for (const auto& code : list) {
        ShowProgress(++i);
        result += GridRow(code, CONST_MAX_VILLE_NAME_SIZE, CONST_MAX_PAYS_NAME_SIZE);
        result += ';';
    }
    result = SM.RemoveCharsFromEnd(result, 1);
    GetUpdateListIdx(theSrcIP, *GrilleClientsUpdates);
    DM.DeclareEnd("TClients_Form.BuildGrilleclients");
    return result;
}

std::string TClients_Form::UpdateGrilleClients(const std::string& theSrcIP)
{
    DM.DeclareBegin("TClients_Form.UpdateGrilleClients");
    const int32_t i = GetUpdateListIdx(theSrcIP, *GrilleClientsUpdates);
    TPairStringStringList* queue = GrilleClientsUpdates->GetItem(i);
    const std::string result = SM.StringListToFields(queue->ValStringList, ';');
    queue->ValStringList.clear();
    DM.DeclareEnd("TClients_Form.UpdateGrilleClients");
    return result;
}

void TClients_Form::UpdateMinoration(const std::string& aClientCode, const std::string& aMinoration)
{
    QueueForEveryGrid(aClientCode + ";minoration;" + aMinoration);
}
